/*
 * Converts a whole UTF-8 text to markup in one call: WithWindowLineBreaks first evens out the line
 * breaks, then MarkupFromUtf8 takes the result into the narrow code page, has BuildGlowMarkup fill
 * the templates, and turns the markup back into UTF-8 unless narrow output is asked for.
 */
#include "markup_from_utf8.h"

#include <algorithm>

#include "codegen/glow_markup.h"
#include "codegen/glow_templates.h"
#include "core/narrow_codec.h"

namespace vorlanta::cli {

std::string WithWindowLineBreaks(std::string_view text) {
  const std::size_t line_feeds =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  std::string out;
  // An upper bound: each LF adds at most one CR, so the appends below never reallocate.
  out.reserve(text.size() + line_feeds);
  std::size_t from = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', from)) {
    // Looks at the input, not at out: "a\nb\r\nc" gains a CR only before its first LF.
    const bool after_cr = lf > 0 && text[lf - 1] == '\r';
    out.append(text.substr(from, lf - from));
    out.append(after_cr ? "\n" : "\r\n");
    from = lf + 1;
  }
  out.append(text.substr(from));
  return out;
}

std::string MarkupFromUtf8(std::string_view input, const MarkupOptions& options) {
  const Text narrow_input(narrow::FromUtf8(WithWindowLineBreaks(input)));
  const Text strength(narrow::FromUtf8(options.strength));
  const Text head(glow::kHeadTemplate);
  const Text middle(glow::kMiddleTemplate);
  const Text tail(glow::kTailTemplate);
  const Text markup =
      BuildGlowMarkup({narrow_input, middle, strength, options.colour, head, tail,
                       options.modern ? MarkupForm::kModern : MarkupForm::kClassic});
  if (options.narrow) return std::string(markup.view());
  return narrow::ToUtf8(markup.view());
}

}  // namespace vorlanta::cli
