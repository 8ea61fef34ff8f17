// SPDX-License-Identifier: MIT
// The generator's transform as a stream: whatever the pieces the input comes in, the markup is
// the one the window's builder makes for the whole text.
#include "cli/markup_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/narrow_codec.h"
#include "tests/window_markup.h"

namespace vorlanta::cli {
namespace {

// The definition: the text taken into the window with CR LF line breaks, built by the builder.
std::string Reference(const std::string& utf8, const MarkupOptions& options) {
  std::string windowed;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    if (utf8[at] == '\n' && (at == 0 || utf8[at - 1] != '\r')) windowed += '\r';
    windowed += utf8[at];
  }
  const std::string markup = testing::WindowMarkup(
      narrow::FromUtf8(windowed), narrow::FromUtf8(options.strength), options.colour,
      options.modern ? MarkupForm::kModern : MarkupForm::kClassic);
  return options.narrow ? markup : narrow::ToUtf8(markup);
}

std::string Streamed(const std::string& utf8, const MarkupOptions& options,
                     const std::vector<std::size_t>& cuts) {
  MarkupStream stream(options);
  std::string out = stream.Opening();
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    EXPECT_TRUE(stream.Feed(std::string_view(utf8).substr(from, cut - from), out));
    from = cut;
  }
  EXPECT_TRUE(stream.Feed(std::string_view(utf8).substr(from), out));
  EXPECT_TRUE(stream.Finish(out));
  return out;
}

// Texts made of the pieces that matter at a seam: both halves of CR LF, lone CRs and LFs,
// spaces, and characters of two, three and four bytes.
std::string RandomText(std::mt19937& random, std::size_t length) {
  static const char* const kPieces[] = {"\r\n", "\r", "\n", " ",  "a",  "<b>", "é",
                                        "发",   "€",  "😀",  "𠀀", "\t", "&"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::string text;
  while (text.size() < length) text += kPieces[pick(random)];
  return text;
}

TEST(MarkupStream, AnyPiecesGiveTheMarkupOfTheWholeText) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const std::string text = RandomText(random, static_cast<std::size_t>(1 + round % 40));
    MarkupOptions options{.colour = 255, .strength = round % 2 ? "3" : "是"};
    options.narrow = round % 3 == 0;
    options.modern = round % 4 == 0;
    const std::string expected = Reference(text, options);
    EXPECT_EQ(Streamed(text, options, {}), expected) << text;
    // Every single cut, then cuts at random places.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      ASSERT_EQ(Streamed(text, options, {cut}), expected) << text << " cut at " << cut;
    }
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < text.size(); at += 1 + random() % 3) cuts.push_back(at);
    EXPECT_EQ(Streamed(text, options, cuts), expected) << text;
  }
}

TEST(MarkupStream, ARefusalNamesTheOffsetInTheWholeInputWhateverThePieces) {
  struct Case {
    std::string input;
    std::size_t offset;
  };
  const Case cases[] = {{"abc\xFF", 3},
                        {"ab\xE6\x88", 2},
                        {"\xE6\x88 x", 0},
                        {"x\xC0\x80", 1},
                        {std::string("ab\0c", 4), 2},
                        {"\xED\xA0\x80", 0}};
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
      MarkupStream stream(MarkupOptions{.colour = 0, .strength = "1"});
      std::string out;
      const bool fed = stream.Feed(c.input.substr(0, cut), out) &&
                       stream.Feed(c.input.substr(cut), out) && stream.Finish(out);
      EXPECT_FALSE(fed) << cut;
      EXPECT_NE(stream.Refusal().find("byte offset " + std::to_string(c.offset)), std::string::npos)
          << stream.Refusal() << " cut at " << cut;
      EXPECT_EQ(stream.RefusedOffset(), c.offset) << " cut at " << cut;
      EXPECT_NE(
          stream.RefusalAt(c.offset + 100).find("byte offset " + std::to_string(c.offset + 100)),
          std::string::npos)
          << "the same reason, at the offset given";
    }
  }
}

}  // namespace
}  // namespace vorlanta::cli
