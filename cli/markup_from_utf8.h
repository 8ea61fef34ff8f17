#pragma once
// The window's glow markup for a UTF-8 text: the text is taken into the narrow code page with the
// window's CR LF line breaks, built by the same builder from the same templates, and given back
// in the narrow code page or in UTF-8.

#include <string>
#include <string_view>

#include "options.h"

namespace vorlanta::cli {

// A lone LF becomes CR LF, as the window's edit boxes hold line breaks; CR LF stays as it is.
std::string WithWindowLineBreaks(std::string_view text);

// `input` and the strength must be valid UTF-8 without zero bytes.
std::string MarkupFromUtf8(std::string_view input, const MarkupOptions& options);

}  // namespace vorlanta::cli
