#pragma once
// The results document as program B reads it back from program A's CBOR
// (RunResults::continued), every value as the library's own reading gives
// it, placeholders' subtypes kept. Each object and array is given room for
// the entries its CBOR header counts before they come: the library's
// reader grows them as entries come, and an object's entries (pairs with a
// constant key) are copied, values and all, each time it grows, so a
// truck's tables were copied once more when its ninth key came.

#include <string>

#include "common/json_text.h"

namespace bridge {

// The document of `bytes`; a discarded value when they are no CBOR
// document, or more than one.
ResultsJson readHandedDocument(const std::string& bytes);

}  // namespace bridge
