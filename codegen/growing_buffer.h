#pragma once
// An output buffer that grows by doubling; Finish() copies its bytes into an exact-size Text.

#include <cstddef>
#include <string_view>

#include "text.h"

namespace vorlanta {

class GrowingBuffer {
 public:
  explicit GrowingBuffer(std::size_t expected_bytes);

  void Append(std::string_view bytes) {
    if (bytes.size() > capacity_ - length_) Grow(bytes.size());
    AppendUnchecked(bytes);
  }
  [[nodiscard]] Text Finish() const;

 private:
  void Grow(std::size_t more);
  void AppendUnchecked(std::string_view bytes) noexcept;

  Block block_;
  std::size_t capacity_;
  std::size_t length_ = 0;
};

}  // namespace vorlanta
