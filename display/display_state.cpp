/*
 * The one definition of the display window's state that the header declares.
 */
#include "display/display_state.h"

DisplayState frmDisplay;
