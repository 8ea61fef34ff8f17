// SPDX-License-Identifier: MIT
#include "input_conversion.h"

#include <cstdint>
#include <cstring>

#include "core/byte_scan.h"
#include "input_conversion_wide.h"

namespace vorlanta::glow {
namespace {

using namespace byte_scan;

constexpr std::size_t kWord = 8;
// What a conversion may store past its end.
constexpr std::size_t kOverstore = 48;

// What a byte becomes when it stands at a character boundary and is not the CR of a CR LF: up to
// eight bytes, stored in one move, of which `length` count.
struct Output {
  std::uint64_t bytes[256];
  unsigned char length[256];
};

constexpr std::uint64_t Pack(std::string_view text) {
  std::uint64_t packed = 0;
  for (std::size_t i = text.size(); i-- > 0;) {
    packed = packed << 8 | static_cast<unsigned char>(text[i]);
  }
  return packed;
}

constexpr std::string_view kParagraphEnd = "</P>";
constexpr std::string_view kSpace = "&nbsp;";
constexpr std::uint64_t kParagraphEndBytes = Pack(kParagraphEnd);

constexpr Output MakeOutput() {
  Output output{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    output.bytes[byte] = byte;
    output.length[byte] = 1;
  }
  output.bytes[static_cast<unsigned char>(' ')] = Pack(kSpace);
  output.length[static_cast<unsigned char>(' ')] = static_cast<unsigned char>(kSpace.size());
  return output;
}
constexpr Output kOutput = MakeOutput();

const std::uint64_t kSpaces = Broadcast(' ');
const std::uint64_t kReturns = Broadcast('\r');

// Stores eight bytes and moves the cursor on by the `length` of them that count.
inline char* Put(char* out, std::uint64_t bytes, unsigned length) noexcept {
  Store(out, bytes);
  return out + length;
}

// Where the conversion stands between two bytes: inside a two-byte character (the next byte is
// its second, taken as it is), or after the CR of a CR LF (the next byte is its LF, already
// written).
struct State {
  bool second = false;
  bool line_feed = false;
};

// One byte, `next` being the byte after it (0 at the end), without a branch on the data.
inline char* Step(unsigned char byte, unsigned char next, State& state, char* out) noexcept {
  const bool line_break = byte == '\r' && next == '\n';
  std::uint64_t bytes = line_break ? kParagraphEndBytes : kOutput.bytes[byte];
  unsigned length = line_break ? static_cast<unsigned>(kParagraphEnd.size()) : kOutput.length[byte];
  bytes = state.second ? byte : bytes;
  length = state.second ? 1 : length;
  length = state.line_feed ? 0 : length;
  const bool starts = !state.second && !state.line_feed;
  state.second = starts && byte >= 0x80;
  state.line_feed = starts && line_break;
  return Put(out, bytes, length);
}

}  // namespace

std::size_t ConvertedRoom(std::string_view input, Instructions instructions) noexcept {
  const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
  std::size_t counted = 0;
  std::size_t growth = 0;
  if (instructions == Instructions::kAvx2) growth = wide::Growth(bytes, input.size(), counted);
  for (std::size_t pos = counted; pos < input.size(); ++pos) {
    growth += bytes[pos] == ' '    ? kSpace.size() - 1
              : bytes[pos] == '\r' ? kParagraphEnd.size() - 2
                                   : 0;
  }
  return input.size() + growth + kOverstore;
}

// Where the processor has wide vectors, 64 bytes at a time (see input_conversion_wide.h). Else,
// and for what is left, eight bytes at a time where a word allows it: one of plain bytes goes
// over as it is, one of bytes of 0x80 and above that begins at a character boundary is four whole
// characters, and one without either such bytes or a CR is a byte for byte lookup. Any other word
// goes byte by byte through the steps above, which know where the characters begin.
char* WriteConverted(std::string_view input, char* out, Instructions instructions) noexcept {
  static const bool avx2 = wide::Available();
  const auto* const source = reinterpret_cast<const unsigned char*>(input.data());
  const std::size_t size = input.size();
  State state;
  std::size_t pos = 0;
  if (avx2 && instructions == Instructions::kAvx2) {
    wide::Carry carry;
    pos = wide::ConvertBlocks(source, size, out, carry);
    state = {carry.second, carry.line_feed};
  }
  for (; pos + kWord <= size; pos += kWord) {
    const unsigned char* const at = source + pos;
    const std::uint64_t word = Load(at);
    if (!state.second && !state.line_feed) {
      const std::uint64_t high = HighBytes(word);
      const std::uint64_t returns = EqualBytes(word, kReturns);
      if (high == kHighBits || (high | returns | EqualBytes(word, kSpaces)) == 0) {
        out = Put(out, word, kWord);
        continue;
      }
      if ((high | returns) == 0) {
        for (std::size_t i = 0; i < kWord; ++i) {
          out = Put(out, kOutput.bytes[at[i]], kOutput.length[at[i]]);
        }
        continue;
      }
    }
    for (std::size_t i = 0; i + 1 < kWord; ++i) out = Step(at[i], at[i + 1], state, out);
    out = Step(at[kWord - 1], pos + kWord < size ? at[kWord] : 0, state, out);
  }
  for (; pos < size; ++pos)
    out = Step(source[pos], pos + 1 < size ? source[pos + 1] : 0, state, out);
  return out;
}

}  // namespace vorlanta::glow
