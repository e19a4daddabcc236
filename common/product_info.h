// What the product calls itself and where its web page is. Plain macros so the resource
// script (which only has a C preprocessor) can use the same texts as the code.
#pragma once

#define LUMENWEAVE_PRODUCT_NAME "Lumenweave ScreenSaver"
// Short enough that the credit line shows it whole on its second line.
#define LUMENWEAVE_PRODUCT_PAGE "https://lumenweave.example/"
#define LUMENWEAVE_VERSION_TEXT "1.0.0.0"
#define LUMENWEAVE_VERSION_NUMBERS 1, 0, 0, 0

#ifndef RC_INVOKED
// The show's caption, the settings' registry key and the title of the program's messages.
inline constexpr const char* kProductName = LUMENWEAVE_PRODUCT_NAME;
// The product's web page, as shown in the credit line of the show.
inline constexpr const char* kProductPage = LUMENWEAVE_PRODUCT_PAGE;
// The same page opened from the settings dialog's banner; the query tells the site where
// the visitor came from.
inline constexpr const char* kProductPageFromDialog = LUMENWEAVE_PRODUCT_PAGE "?scr";
#endif
