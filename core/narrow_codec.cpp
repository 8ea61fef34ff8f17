// SPDX-License-Identifier: MIT
#include "narrow_codec.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlanta::narrow {
namespace {

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr char kNarrowReplacement = '?';

// What the converter is handed at one time, in UTF-16 code units, its own form.
constexpr std::size_t kPieceUnits = 4096;

// One converter for the life of the thread. ICU's converter holds the whole of GB18030: every
// Unicode scalar value has a narrow form, the private-use characters included, and comes back
// from it unchanged. It stops at the first byte or character it cannot convert, and the code
// around it decides what stands in its place.
class Converter {
 public:
  Converter() {
    UErrorCode status = U_ZERO_ERROR;
    handle_ = ucnv_open(kCodePageName, &status);
    if (U_FAILURE(status)) {
      throw std::runtime_error(std::string("ICU has no converter for ") + kCodePageName);
    }
    ucnv_setToUCallBack(handle_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(handle_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { ucnv_close(handle_); }

  [[nodiscard]] UConverter* get() const noexcept { return handle_; }

 private:
  UConverter* handle_ = nullptr;
};

UConverter* TheConverter() {
  thread_local const Converter converter;
  return converter.get();
}

bool IsAscii(unsigned char byte) { return byte < 0x80; }

// GB18030's four-byte sequences count through four byte ranges: 0x81-0xFE, 0x30-0x39, 0x81-0xFE,
// 0x30-0x39. The characters of the Basic Multilingual Plane that have no two-byte form take the
// first 39420 of them; the other planes follow on from 0x90308130 in order, U+10000 first.
constexpr std::uint32_t kBmpFourByteCount = 39420;
constexpr std::uint32_t kFirstPlaneSequence = 189000;  // the linear number of 0x90308130

bool IsFourByteStart(const unsigned char* at, const unsigned char* end) {
  return end - at >= 4 && at[0] >= 0x81 && at[0] <= 0xFE && at[1] >= 0x30 && at[1] <= 0x39 &&
         at[2] >= 0x81 && at[2] <= 0xFE && at[3] >= 0x30 && at[3] <= 0x39;
}

std::uint32_t LinearNumber(const unsigned char* at) {
  return (((at[0] - 0x81U) * 10 + (at[1] - 0x30U)) * 126 + (at[2] - 0x81U)) * 10 + (at[3] - 0x30U);
}

char* PutFourBytes(char* out, std::uint32_t linear) {
  out[3] = static_cast<char>(0x30 + linear % 10);
  linear /= 10;
  out[2] = static_cast<char>(0x81 + linear % 126);
  linear /= 126;
  out[1] = static_cast<char>(0x30 + linear % 10);
  out[0] = static_cast<char>(0x81 + linear / 10);
  return out + 4;
}

// The narrow forms of the Basic Multilingual Plane, read once from the converter, so that a text
// is looked up character by character instead of going through the converter in small calls. A
// pair is kept only when the converter maps it both ways, so the tables give exactly what the
// converter gives. The other planes follow the fixed arithmetic above. What the tables do not
// hold (broken bytes, sequences that name no character) still goes through the converter.
class CodeTables {
 public:
  CodeTables()
      : two_byte_unit_(kLeads * kTrails, 0),
        four_byte_unit_(kBmpFourByteCount, 0),
        code_(0x10000, 0) {
    std::vector<UChar> units;
    for (char32_t unit = 0x80; unit < 0x10000; ++unit) {
      if (!U16_IS_SURROGATE(unit)) units.push_back(static_cast<UChar>(unit));
    }
    std::vector<char> bytes(4 * units.size());
    std::vector<int32_t> offsets(bytes.size());
    const std::size_t written = FromUnicode(units, bytes, offsets);

    // Each character with the bytes it came out as.
    std::vector<UChar> candidates;
    std::vector<char> codes;
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < written;) {
      std::size_t length = 1;
      while (at + length < written && offsets[at + length] == offsets[at]) ++length;
      if (length == 2 || length == 4) {
        candidates.push_back(units[static_cast<std::size_t>(offsets[at])]);
        starts.push_back(codes.size());
        codes.insert(codes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
      }
      at += length;
    }
    starts.push_back(codes.size());

    // Read back: a pair is kept when its bytes give that one character again.
    std::vector<UChar> back(candidates.size() + 1);
    std::vector<int32_t> back_offsets(back.size());
    const std::size_t read = ToUnicode(codes, back, back_offsets);
    std::size_t candidate = 0;
    for (std::size_t i = 0; i < read; ++i) {
      const auto offset = static_cast<std::size_t>(back_offsets[i]);
      while (candidate < candidates.size() && starts[candidate] < offset) ++candidate;
      if (candidate == candidates.size() || starts[candidate] != offset) continue;
      const bool alone = i + 1 == read || back_offsets[i + 1] != back_offsets[i];
      if (alone && back[i] == candidates[candidate]) {
        Keep(back[i], reinterpret_cast<const unsigned char*>(codes.data() + offset),
             starts[candidate + 1] - offset);
      }
    }
  }

  // The character of the two bytes, or 0 when they are none the tables hold.
  [[nodiscard]] UChar TwoByteUnit(unsigned char lead, unsigned char trail) const {
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return 0;
    return two_byte_unit_[Index(lead, trail)];
  }
  // The character of a four-byte sequence by its linear number, or 0.
  [[nodiscard]] char32_t FourByteCharacter(std::uint32_t linear) const {
    if (linear < kBmpFourByteCount) return four_byte_unit_[linear];
    const std::uint32_t beyond = linear - kFirstPlaneSequence;
    return linear >= kFirstPlaneSequence && beyond <= 0x10FFFF - 0x10000 ? 0x10000 + beyond : 0;
  }
  // The narrow bytes of a character: two (lead byte high) below 0x10000, four above; 0 when the
  // tables do not hold it.
  [[nodiscard]] std::uint32_t Code(char32_t code_point) const {
    return code_point < 0x10000 ? code_[code_point] : 0;
  }

 private:
  static constexpr std::size_t kLeads = 0xFE - 0x81 + 1;
  static constexpr std::size_t kTrails = 0xFE - 0x40 + 1;
  static std::size_t Index(unsigned char lead, unsigned char trail) {
    return (lead - 0x81U) * kTrails + (trail - 0x40U);
  }

  void Keep(UChar unit, const unsigned char* code, std::size_t length) {
    if (length == 2 && code[1] >= 0x40) {
      two_byte_unit_[Index(code[0], code[1])] = unit;
      code_[unit] = static_cast<std::uint32_t>(code[0] << 8 | code[1]);
    } else if (length == 4 && IsFourByteStart(code, code + 4) &&
               LinearNumber(code) < kBmpFourByteCount) {
      four_byte_unit_[LinearNumber(code)] = unit;
      code_[unit] = std::uint32_t{code[0]} << 24 | std::uint32_t{code[1]} << 16 |
                    std::uint32_t{code[2]} << 8 | std::uint32_t{code[3]};
    }
  }

  // The converter over a whole table at once; each output unit's offset names its source.
  static std::size_t FromUnicode(const std::vector<UChar>& units, std::vector<char>& bytes,
                                 std::vector<int32_t>& offsets) {
    UConverter* converter = TheConverter();
    ucnv_resetFromUnicode(converter);
    char* target = bytes.data();
    const UChar* source = units.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source,
                     units.data() + units.size(), offsets.data(), true, &status);
    return static_cast<std::size_t>(target - bytes.data());
  }
  static std::size_t ToUnicode(const std::vector<char>& bytes, std::vector<UChar>& units,
                               std::vector<int32_t>& offsets) {
    UConverter* converter = TheConverter();
    ucnv_resetToUnicode(converter);
    UChar* target = units.data();
    const char* source = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter, &target, units.data() + units.size(), &source,
                   bytes.data() + bytes.size(), offsets.data(), true, &status);
    return static_cast<std::size_t>(target - units.data());
  }

  std::vector<UChar> two_byte_unit_;
  std::vector<UChar> four_byte_unit_;
  std::vector<std::uint32_t> code_;
};

const CodeTables& Tables() {
  static const CodeTables tables;
  return tables;
}

// The output, gathered in a small buffer and handed to the string in large appends.
class Sink {
 public:
  explicit Sink(std::string& out) : out_(out) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() = default;

  // Room for `bytes` more bytes at Put().
  char* Room(std::size_t bytes) {
    if (static_cast<std::size_t>(buffer_.data() + buffer_.size() - put_) < bytes) Flush();
    return put_;
  }
  void Advance(char* to) { put_ = to; }
  void Append(std::string_view bytes) {
    if (bytes.size() > buffer_.size() / 2) {
      Flush();
      out_.append(bytes);
    } else {
      char* at = Room(bytes.size());
      put_ = bytes.copy(at, bytes.size()) + at;
    }
  }
  // Everything put so far is in the string.
  void Flush() {
    out_.append(buffer_.data(), put_);
    put_ = buffer_.data();
  }

 private:
  std::string& out_;
  std::array<char, 16384> buffer_;
  char* put_ = buffer_.data();
};

char* PutUtf8(char* out, char32_t code_point) {
  if (code_point < 0x80) {
    *out++ = static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    *out++ = static_cast<char>(0xC0 | (code_point >> 6));
    *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (code_point >> 12));
    *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (code_point >> 18));
    *out++ = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return out;
}

// Whole characters only: a surrogate pair gives four bytes, any other unit at most three.
void PutUtf16AsUtf8(Sink& sink, const UChar* units, std::size_t count) {
  for (std::size_t i = 0; i < count;) {
    char32_t code_point = units[i++];
    if (U16_IS_LEAD(code_point) && i < count && U16_IS_TRAIL(units[i])) {
      code_point = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(code_point, units[i++]));
    }
    sink.Advance(PutUtf8(sink.Room(4), code_point));
  }
}

// Where the narrow character that begins at `from` ends, by its first two bytes alone: GB18030
// has one-byte (below 0x80), four-byte (a second byte from 0x30 to 0x39) and two-byte characters.
// The converter itself checks them; this only finds a place to cut between characters.
const unsigned char* NarrowCharacterEnd(const unsigned char* from, const unsigned char* end) {
  if (IsAscii(*from) || end - from < 2) return from + 1;
  const std::ptrdiff_t length = from[1] >= 0x30 && from[1] <= 0x39 ? 4 : 2;
  return end - from < length ? end : from + length;
}

// The characters from `from` on that are neither ASCII nor in the tables, up to a piece of at
// most kPieceUnits bytes (which gives no more code units than that).
const unsigned char* SlowNarrowPieceEnd(const unsigned char* from, const unsigned char* end) {
  const CodeTables& tables = Tables();
  const unsigned char* piece_end = from;
  while (piece_end < end && !IsAscii(*piece_end) &&
         static_cast<std::size_t>(piece_end - from) + 4 <= kPieceUnits) {
    if (piece_end + 1 < end && tables.TwoByteUnit(piece_end[0], piece_end[1]) != 0) break;
    if (IsFourByteStart(piece_end, end) && tables.FourByteCharacter(LinearNumber(piece_end)) != 0) {
      break;
    }
    piece_end = NarrowCharacterEnd(piece_end, end);
  }
  return piece_end;
}

// Converts [from, piece_end) through the converter into `units`, `count` of them. Returns where
// it stopped: piece_end, or the first byte of a sequence that is no narrow character.
const unsigned char* ConvertNarrowPiece(const unsigned char* from, const unsigned char* piece_end,
                                        std::array<UChar, kPieceUnits>& units, std::size_t& count) {
  UConverter* converter = TheConverter();
  ucnv_resetToUnicode(converter);
  UChar* target = units.data();
  const auto* source = reinterpret_cast<const char*>(from);
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(converter, &target, units.data() + units.size(), &source,
                 reinterpret_cast<const char*>(piece_end), nullptr, true, &status);
  if (U_FAILURE(status)) {
    char invalid[32];
    int8_t invalid_length = sizeof invalid;
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidChars(converter, invalid, &invalid_length, &ignored);
    source -= invalid_length;
  }
  count = static_cast<std::size_t>(target - units.data());
  return reinterpret_cast<const unsigned char*>(source);
}

// Where the ASCII run that begins at `at` ends; sixteen bytes at a time where it can.
const unsigned char* AsciiRunEnd(const unsigned char* at, const unsigned char* end) {
#if defined(__SSE2__)
  while (end - at >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    if (_mm_movemask_epi8(bytes) != 0) break;
    at += 16;
  }
#else
  while (end - at >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    if ((word & 0x8080808080808080ULL) != 0) break;
    at += 8;
  }
#endif
  while (at < end && IsAscii(*at)) ++at;
  return at;
}

// The same for UTF-16 code units below 0x80.
const char16_t* AsciiRunEnd(const char16_t* at, const char16_t* end) {
#if defined(__SSE2__)
  while (end - at >= 16) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 8));
    const __m128i above = _mm_and_si128(_mm_or_si128(first, second), _mm_set1_epi16(-0x80));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128())) != 0xFFFF) break;
    at += 16;
  }
#endif
  while (at < end && *at < 0x80) ++at;
  return at;
}

// Decodes narrow bytes for `out`, which takes ASCII runs (Ascii), single characters (Character),
// what the converter gave for a piece (Units) and the stand-in for a byte that begins no
// character (Replacement). Each byte that begins no narrow character gives one stand-in, and the
// decoding goes on at the byte after it, so that a broken character takes no good one with it.
template <class Out>
void DecodeNarrow(std::string_view narrow, Out& out) {
  const CodeTables& tables = Tables();
  const auto* at = reinterpret_cast<const unsigned char*>(narrow.data());
  const unsigned char* const end = at + narrow.size();
  while (at < end) {
    if (IsAscii(*at)) {
      const unsigned char* run_end = AsciiRunEnd(at, end);
      out.Ascii(at, static_cast<std::size_t>(run_end - at));
      at = run_end;
      continue;
    }
    if (end - at >= 2) {
      if (const UChar unit = tables.TwoByteUnit(at[0], at[1]); unit != 0) {
        out.Character(unit);
        at += 2;
        continue;
      }
    }
    if (IsFourByteStart(at, end)) {
      if (const char32_t character = tables.FourByteCharacter(LinearNumber(at)); character != 0) {
        out.Character(character);
        at += 4;
        continue;
      }
    }
    const unsigned char* piece_end = SlowNarrowPieceEnd(at, end);
    if (piece_end == at) piece_end = NarrowCharacterEnd(at, end);
    std::array<UChar, kPieceUnits> units;
    std::size_t count = 0;
    const unsigned char* stopped = ConvertNarrowPiece(at, piece_end, units, count);
    out.Units(units.data(), count);
    if (stopped < piece_end) {
      out.Replacement();
      ++stopped;
    }
    at = stopped;
  }
}

class Utf8Out {
 public:
  explicit Utf8Out(Sink& sink) : sink_(sink) {}
  void Ascii(const unsigned char* bytes, std::size_t count) {
    sink_.Append(std::string_view(reinterpret_cast<const char*>(bytes), count));
  }
  void Character(char32_t code_point) { sink_.Advance(PutUtf8(sink_.Room(4), code_point)); }
  void Units(const UChar* units, std::size_t count) { PutUtf16AsUtf8(sink_, units, count); }
  void Replacement() { sink_.Append(kUtf8Replacement); }

 private:
  Sink& sink_;
};

class Utf16Out {
 public:
  explicit Utf16Out(char16_t* out) : put_(out) {}
  void Ascii(const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) put_[i] = bytes[i];
    put_ += count;
  }
  void Character(char32_t code_point) {
    if (code_point < 0x10000) {
      *put_++ = static_cast<char16_t>(code_point);
    } else {
      *put_++ = static_cast<char16_t>(U16_LEAD(code_point));
      *put_++ = static_cast<char16_t>(U16_TRAIL(code_point));
    }
  }
  void Units(const UChar* units, std::size_t count) {
    std::copy(units, units + count, put_);
    put_ += count;
  }
  void Replacement() { *put_++ = u'\uFFFD'; }
  [[nodiscard]] char16_t* put() const noexcept { return put_; }

 private:
  char16_t* put_;
};

// Appends the narrow form of `count` code units, all of them whole scalar values; one that the
// converter had no mapping for would come out as '?'.
void PutNarrow(Sink& sink, const UChar* units, std::size_t count) {
  std::array<char, 4 * kPieceUnits> bytes;  // four bytes a code unit at most
  UConverter* converter = TheConverter();
  const UChar* source = units;
  const UChar* const source_end = units + count;
  while (source < source_end) {
    ucnv_resetFromUnicode(converter);
    char* target = bytes.data();
    const UChar* const before = source;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source, source_end, nullptr,
                     true, &status);
    sink.Append(std::string_view(bytes.data(), static_cast<std::size_t>(target - bytes.data())));
    if (U_FAILURE(status)) {
      sink.Append(std::string_view(&kNarrowReplacement, 1));
      if (source == before) ++source;  // whatever failed, the conversion moves on
    }
  }
}

// The bytes of a character as the tables hold them (CodeTables::Code).
void PutCode(Sink& sink, std::uint32_t code) {
  char* put = sink.Room(4);
  if (code > 0xFFFF) {
    put[0] = static_cast<char>(code >> 24);
    put[1] = static_cast<char>((code >> 16) & 0xFF);
    put[2] = static_cast<char>((code >> 8) & 0xFF);
    put[3] = static_cast<char>(code & 0xFF);
    sink.Advance(put + 4);
  } else {
    put[0] = static_cast<char>(code >> 8);
    put[1] = static_cast<char>(code & 0xFF);
    sink.Advance(put + 2);
  }
}

// Decodes, from `from` on, the well-formed characters that are neither ASCII nor in the tables
// into `units` (room for kPieceUnits) and converts them. Returns where it stopped.
const unsigned char* ConvertUtf8Piece(Sink& sink, const unsigned char* from,
                                      const unsigned char* end) {
  const CodeTables& tables = Tables();
  std::array<UChar, kPieceUnits> units;
  std::size_t count = 0;
  const unsigned char* at = from;
  while (at < end && count + 2 <= kPieceUnits) {
    char32_t code_point = 0;
    const unsigned char* next = utf8::CharacterEnd(at, end, code_point);
    if (next == at || code_point < 0x80 || code_point >= 0x10000 || tables.Code(code_point) != 0) {
      break;
    }
    if (code_point >= 0x10000) {
      units[count++] = U16_LEAD(code_point);
      units[count++] = U16_TRAIL(code_point);
    } else {
      units[count++] = static_cast<UChar>(code_point);
    }
    at = next;
  }
  PutNarrow(sink, units.data(), count);
  return at;
}

}  // namespace

std::string ToUtf8(std::string_view narrow) {
  std::string out;
  out.reserve(narrow.size() + narrow.size() / 2 + 16);
  Sink sink(out);
  Utf8Out put(sink);
  DecodeNarrow(narrow, put);
  sink.Flush();
  return out;
}

std::size_t ToUtf16(std::string_view narrow, char16_t* out) {
  Utf16Out put(out);
  DecodeNarrow(narrow, put);
  return static_cast<std::size_t>(put.put() - out);
}

// Each byte that begins no well-formed UTF-8 character gives one '?', and the conversion goes on
// at the byte after it.
std::string FromUtf8(std::string_view utf8) {
  const CodeTables& tables = Tables();
  std::string out;
  out.reserve(utf8.size() + 16);
  Sink sink(out);
  const auto* at = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* const end = at + utf8.size();
  while (at < end) {
    char32_t code_point = 0;
    const unsigned char* next = utf8::CharacterEnd(at, end, code_point);
    if (next == at) {
      sink.Append(std::string_view(&kNarrowReplacement, 1));
      ++at;
      continue;
    }
    if (code_point < 0x80) {
      const unsigned char* run_end = AsciiRunEnd(next, end);
      sink.Append(std::string_view(reinterpret_cast<const char*>(at),
                                   static_cast<std::size_t>(run_end - at)));
      at = run_end;
      continue;
    }
    if (code_point >= 0x10000) {
      sink.Advance(PutFourBytes(sink.Room(4), kFirstPlaneSequence + (code_point - 0x10000)));
      at = next;
      continue;
    }
    if (const std::uint32_t code = tables.Code(code_point); code != 0) {
      PutCode(sink, code);
      at = next;
      continue;
    }
    at = ConvertUtf8Piece(sink, at, end);
  }
  sink.Flush();
  return out;
}

std::string FromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() + 16);
  AppendFromUtf16(utf16, out);
  return out;
}

void AppendFromUtf16(std::u16string_view utf16, std::string& out) {
  const CodeTables& tables = Tables();
  Sink sink(out);
  const char16_t* at = utf16.data();
  const char16_t* const end = at + utf16.size();
  // What one call to the sink takes of an ASCII run, well within its buffer.
  constexpr std::ptrdiff_t kAsciiStep = 4096;
  while (at < end) {
    const char16_t unit = *at;
    if (unit < 0x80) {
      const char16_t* const run_end = AsciiRunEnd(at, end);
      while (at < run_end) {
        const std::ptrdiff_t count = std::min(run_end - at, kAsciiStep);
        char* put = sink.Room(static_cast<std::size_t>(count));
        for (std::ptrdiff_t i = 0; i < count; ++i) put[i] = static_cast<char>(at[i]);
        sink.Advance(put + count);
        at += count;
      }
      continue;
    }
    if (U16_IS_SURROGATE(unit)) {
      if (U16_IS_SURROGATE_LEAD(unit) && end - at >= 2 && U16_IS_TRAIL(at[1])) {
        const auto code_point = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(unit, at[1]));
        sink.Advance(PutFourBytes(sink.Room(4), kFirstPlaneSequence + (code_point - 0x10000)));
        at += 2;
      } else {
        sink.Append(std::string_view(&kNarrowReplacement, 1));
        ++at;
      }
      continue;
    }
    if (const std::uint32_t code = tables.Code(unit); code != 0) {
      PutCode(sink, code);
      ++at;
      continue;
    }
    // Characters the tables do not hold go through the converter, a piece at a time.
    const char16_t* piece_end = at;
    while (piece_end < end && piece_end - at < static_cast<std::ptrdiff_t>(kPieceUnits) &&
           *piece_end >= 0x80 && !U16_IS_SURROGATE(*piece_end) && tables.Code(*piece_end) == 0) {
      ++piece_end;
    }
    PutNarrow(sink, reinterpret_cast<const UChar*>(at), static_cast<std::size_t>(piece_end - at));
    at = piece_end;
  }
  sink.Flush();
}

}  // namespace vorlanta::narrow
