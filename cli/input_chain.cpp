// SPDX-License-Identifier: MIT
#include "input_chain.h"

#include <string_view>
#include <utility>

namespace vorlanta::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

InputChain::InputChain(std::vector<std::string> paths) : paths_(std::move(paths)) {
  if (paths_.empty()) paths_.emplace_back("-");
}

bool InputChain::Named() const noexcept { return paths_.size() > 1 || paths_.front() != "-"; }

bool InputChain::Open() {
  reader_ = std::make_unique<InputReader>(paths_[next_path_++]);
  if (!reader_->Error().empty()) {
    error_ = reader_->Error();
    return false;
  }
  spans_.push_back({reader_->Name(), text_size_, 0, 0});
  at_start_ = true;
  start_.clear();
  return true;
}

// Holds the input's first bytes back until they are known to be a byte-order mark or not.
// False while they still may be one.
bool InputChain::TakeStart(std::string& piece) {
  start_ += piece;
  if (start_.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(start_)) return false;
  at_start_ = false;
  if (start_.starts_with(kByteOrderMark)) {
    spans_.back().dropped = kByteOrderMark.size();
    start_.erase(0, kByteOrderMark.size());
  }
  piece.swap(start_);
  start_.clear();
  return true;
}

bool InputChain::Next(std::string& piece) {
  for (;;) {
    if (!reader_) {
      if (next_path_ == paths_.size() || !Open()) return false;
    }
    if (reader_->Next(piece)) {
      if (at_start_ && !TakeStart(piece)) continue;
    } else if (!reader_->Error().empty()) {
      error_ = reader_->Error();
      return false;
    } else {
      // The end of this input: bytes held back as a possible byte-order mark are text after all.
      piece.swap(start_);
      start_.clear();
      reader_.reset();
    }
    if (piece.empty()) continue;
    spans_.back().length += piece.size();
    text_size_ += piece.size();
    return true;
  }
}

InputChain::Place InputChain::Locate(std::size_t text_offset) const {
  for (const Span& span : spans_) {
    if (text_offset < span.text_start + span.length) {
      return {span.name, span.dropped + (text_offset - span.text_start)};
    }
  }
  // Past the text given so far: the end of the last input.
  if (spans_.empty()) return {"standard input", text_offset};
  const Span& last = spans_.back();
  return {last.name, last.dropped + (text_offset - last.text_start)};
}

}  // namespace vorlanta::cli
