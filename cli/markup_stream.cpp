// SPDX-License-Identifier: MIT
#include "markup_stream.h"

#include <cstdio>

#include "codegen/glow_markup.h"
#include "codegen/glow_templates.h"
#include "core/narrow_codec.h"
#include "core/utf8.h"

namespace vorlanta::cli {

MarkupStream::MarkupStream(const MarkupOptions& options) : narrow_(options.narrow) {
  const Text strength(narrow::FromUtf8(options.strength));
  const Text head(glow::kHeadTemplate);
  const Text middle(glow::kMiddleTemplate);
  const Text tail(glow::kTailTemplate);
  const Text no_input;
  const GlowMarkupFrame frame =
      BuildGlowMarkupFrame({no_input, middle, strength, options.colour, head, tail,
                            options.modern ? MarkupForm::kModern : MarkupForm::kClassic});
  opening_ = narrow_ ? std::string(frame.before.view()) : narrow::ToUtf8(frame.before.view());
  closing_ = narrow_ ? std::string(frame.after.view()) : narrow::ToUtf8(frame.after.view());
}

bool MarkupStream::Refuse(std::size_t offset, unsigned char byte, bool zero) {
  refused_offset_ = offset;
  refused_byte_ = byte;
  refused_zero_ = zero;
  refusal_ = RefusalAt(offset);
  return false;
}

std::string MarkupStream::RefusalAt(std::size_t offset) const {
  if (refused_zero_) {
    return "the input holds a zero byte at byte offset " + std::to_string(offset) +
           ", which a text of the window cannot hold";
  }
  char shown[8];
  std::snprintf(shown, sizeof shown, "0x%02X", refused_byte_);
  return "the input is not valid UTF-8: byte " + std::string(shown) + " at byte offset " +
         std::to_string(offset) + " begins no valid character";
}

void MarkupStream::Encode(std::string_view utf8, std::string& out) const {
  if (narrow_) {
    out += narrow::FromUtf8(utf8);
  } else {
    out += utf8;
  }
}

// As the window converts its text: a line break (LF, or CR LF, which its boxes hold) becomes
// "</P>", a space "&nbsp;", and everything else stays; a CR alone stays a CR.
bool MarkupStream::Convert(std::string_view complete, std::string& out) {
  // The first fault wins, whichever kind it is, so any pieces name the same byte.
  const std::size_t zero = complete.find('\0');
  if (const auto bad = utf8::FirstInvalidByte(complete); bad && *bad < zero) {
    return Refuse(consumed_ + *bad, static_cast<unsigned char>(complete[*bad]), false);
  }
  converted_.clear();
  for (std::size_t at = 0; at < complete.size(); ++at) {
    const char c = complete[at];
    if (c == '\0') return Refuse(consumed_ + at, 0, true);
    if (c == '\n' || (c == '\r' && at + 1 < complete.size() && complete[at + 1] == '\n')) {
      converted_ += "</P>";
      if (c == '\r') ++at;
    } else if (c == ' ') {
      converted_ += "&nbsp;";
    } else {
      converted_ += c;
    }
  }
  consumed_ += complete.size();
  Encode(converted_, out);
  return true;
}

bool MarkupStream::Feed(std::string_view piece, std::string& out) {
  waiting_ += piece;
  std::size_t end = utf8::CompleteEnd(waiting_);
  // A CR at the end may be the first half of a line break that the next piece finishes.
  if (end > 0 && end == waiting_.size() && waiting_[end - 1] == '\r') --end;
  const std::string rest = waiting_.substr(end);
  waiting_.resize(end);
  const bool converted = Convert(waiting_, out);
  waiting_ = rest;
  return converted;
}

bool MarkupStream::Finish(std::string& out) {
  if (const std::size_t end = utf8::CompleteEnd(waiting_); end < waiting_.size()) {
    return Refuse(consumed_ + end, static_cast<unsigned char>(waiting_[end]), false);
  }
  if (!Convert(waiting_, out)) return false;
  waiting_.clear();
  out += closing_;
  return true;
}

}  // namespace vorlanta::cli
