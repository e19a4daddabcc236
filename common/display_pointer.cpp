/*
 * Holds the one pointer state and hands all of it to the back end after each change to its shape
 * or visibility.
 */
#include "common/display_pointer.h"

platform::PointerState DisplayPointer;

void SetPointerShape(platform::Pointer shape) {
    DisplayPointer.shape = shape;
    platform::SetDisplayPointer(DisplayPointer);
}

void SetPointerShown(bool shown) {
    DisplayPointer.shown = shown;
    platform::ShowDisplayPointer(DisplayPointer);
}
