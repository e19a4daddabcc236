/*
 * Holds the single page host and replaces it whole when the page sets a show.
 */
#include "platform/wasm/page_host.h"

platform::wasm::PageHost platform::wasm::Host;

void platform::wasm::SetPageShow(const PageShow& show) {
    // The open file and the random sequence go back to their defaults too.
    Host = PageHost{.show = show, .showSet = true};
}
