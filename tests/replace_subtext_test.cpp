// SPDX-License-Identifier: MIT
#include "core/replace_subtext.h"
#include "core/narrow_codec.h"
#include "fuzz/replace_subtext_reference.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>

namespace vorlanta {
namespace {

// Checks ReplaceSubtext byte for byte in two ways: against a table of cases with fixed answers,
// and against a separate reference function on random texts. A table row goes through
// GivesTheExpectedBytes, which turns its optional fields into options, runs the replacement and
// compares the bytes; PrintTo renders the row for a failure. Two single tests cover a text without
// a match and a result six times as long as its source. The random test draws everything from one
// seeded generator, so the order of its draws decides the texts of all later rounds.
struct Case {
  const char* name;
  std::string source;
  std::string search;
  // No value stands for an omitted replacement and reaches the options as an empty view, so
  // "a-b-c" without "-" gives "abc".
  std::optional<std::string> replacement;
  // Counts bytes from 1: start 3 on "aaaa" keeps the first two bytes and gives "aaxx". Values
  // below 1 mean the beginning, and a start past the end leaves the text as it is.
  std::optional<std::int32_t> start;
  // Limits the replacements from the left: 2 on "aaa" gives "xxa", 0 changes nothing, and a
  // negative value sets no limit.
  std::optional<std::int32_t> count;
  bool case_sensitive;
  std::string expected;
};

// A failing case shows its name and its texts, the narrow ones as readable UTF-8.
void PrintTo(const Case& c, std::ostream* out) {
  const auto shown = [](const std::string& bytes) { return "\"" + narrow::ToUtf8(bytes) + "\""; };
  *out << c.name << ": " << shown(c.source) << " with " << shown(c.search) << " -> "
       << (c.replacement ? shown(*c.replacement) : std::string("(omitted)")) << " gives "
       << shown(c.expected);
}

class ReplaceSubtextTable : public ::testing::TestWithParam<Case> {};

TEST_P(ReplaceSubtextTable, GivesTheExpectedBytes) {
  const Case& c = GetParam();
  const Text source(c.source);
  const Text search(c.search);
  // The options hold only a view of the replacement, so the row's string has to outlive the call;
  // `c` refers to the stored parameter, which does.
  const ReplaceOptions options{
      .replacement = c.replacement ? std::string_view(*c.replacement) : std::string_view(),
      .start = c.start,
      .count = c.count,
      .case_sensitive = c.case_sensitive};
  const Text result = ReplaceSubtext(source, search, options);
  EXPECT_EQ(std::string(result.view()), c.expected)
      << "as text: \"" << narrow::ToUtf8(result.view()) << "\"";
  // The addresses are compared only for a result that reports an allocation; one without it, as an
  // empty text may be, is not held to having a buffer of its own.
  if (result.allocated()) {
    EXPECT_NE(result.data(), source.data());
  }
}

const std::string kShi = "\xCA\xC7";             // 是
// Shares just the byte 0xCA with kShi: at offset 2 the search compares CA C7 with CA BE and must
// fail on the second byte.
const std::string kYanShi = "\xD1\xDD\xCA\xBE";  // 演示: its second character begins with 0xCA

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceSubtextTable,
    ::testing::Values(
        //   name                                  source                 search   replacement     start count  case   expected
        Case{"spaces",                              "a  b",                " ",     "&nbsp;",       {},   {},    true,  "a&nbsp;&nbsp;b"},
        Case{"no_overlap",                          "aaa",                 "aa",    "b",            {},   {},    true,  "ba"},
        Case{"inserted_text_not_rescanned",         "11",                  "1",     "10",           {},   {},    true,  "1010"},
        Case{"empty_source",                        "",                    "a",     "b",            {},   {},    true,  ""},
        Case{"empty_search_copies",                 "abc",                 "",      "x",            {},   {},    true,  "abc"},
        Case{"omitted_replacement_deletes",         "a-b-c",               "-",     std::nullopt,   {},   {},    true,  "abc"},
        Case{"start_beyond_end",                    "abc",                 "a",     "x",            4,    {},    true,  "abc"},
        Case{"start_at_last_byte",                  "aba",                 "a",     "x",            3,    {},    true,  "abx"},
        Case{"start_copies_prefix",                 "aaaa",                "a",     "x",            3,    {},    true,  "aaxx"},
        Case{"start_below_one_is_beginning",        "aa",                  "a",     "x",            -5,   {},    true,  "xx"},
        Case{"count_zero",                          "aaa",                 "a",     "x",            {},   0,     true,  "aaa"},
        Case{"count_one",                           "aaa",                 "a",     "x",            {},   1,     true,  "xaa"},
        Case{"count_two",                           "aaa",                 "a",     "x",            {},   2,     true,  "xxa"},
        Case{"count_negative_unlimited",            "aaa",                 "a",     "x",            {},   -1,    true,  "xxx"},
        Case{"case_insensitive_letters",            "AbC abc",             "abc",   "-",            {},   {},    false, "- -"},
        Case{"case_sensitive_letters",              "AbC abc",             "abc",   "-",            {},   {},    true,  "AbC -"},
        Case{"case_insensitive_only_ascii_letters", "[{",                  "{",     "x",            {},   {},    false, "[x"},
        Case{"crlf_only",                           "a\r\nb\rc\nd\n\re",     "\r\n",  "</P>",         {},   {},    true,  "a</P>b\rc\nd\n\re"},
        Case{"consecutive_crlf",                    "a\r\n\r\nb\r\n",      "\r\n",  "</P>",         {},   {},    true,  "a</P></P>b</P>"},
        Case{"no_match_inside_two_byte_character",  kYanShi,               kShi,    "X",            {},   {},    true,  kYanShi},
        Case{"trail_byte_never_starts_a_match",     "\x81" "a",            "a",     "x",            {},   {},    true,  "\x81" "a"},
        Case{"trail_byte_ascii_then_real_match",    "\x81" "aa",           "a",     "x",            {},   {},    true,  "\x81" "ax"},
        Case{"two_byte_search_matches",             kShi + " " + kShi,     kShi,    "Y",            {},   {},    true,  "Y Y"},
        Case{"space_beside_cjk",                    kShi + " " + kShi,     " ",     "&nbsp;",       {},   {},    true,  kShi + "&nbsp;" + kShi},
        Case{"lone_lead_byte_at_end",               "ab\xC8",              "b",     "x",            {},   {},    true,  "ax\xC8"},
        Case{"search_longer_than_source",           "ab",                  "abc",   "x",            {},   {},    true,  "ab"},
        Case{"whole_source_replaced_by_nothing",    "aa",                  "a",     "",             {},   {},    true,  ""}),
    [](const ::testing::TestParamInfo<Case>& param_info) {
      // The row's name becomes the last part of the test's name, so GoogleTest needs it unique and
      // made of ASCII letters, digits and underscores.
      return std::string(param_info.param.name);
    });
// clang-format on

TEST(ReplaceSubtext, UnchangedResultIsStillANewCopy) {
  const Text source("no match here");
  const Text result = ReplaceSubtext(source, Text("zzz"), {.replacement = "y"});
  EXPECT_EQ(result, source);
  // Equal contents would also pass if the result shared the source's buffer; only the address
  // tells a copy from that.
  EXPECT_NE(result.data(), source.data());
}

TEST(ReplaceSubtext, GrowsPastItsFirstGuess) {
  const std::string spaces(10000, ' ');
  const Text result = ReplaceAll(Text(spaces), Text(" "), Text("&nbsp;"));
  // Each of the 10000 spaces becomes the six bytes of "&nbsp;", hence 60000.
  ASSERT_EQ(result.size(), 60000U);
  EXPECT_EQ(result.view().substr(0, 12), "&nbsp;&nbsp;");
}

}  // namespace
}  // namespace vorlanta

namespace vorlanta {
namespace {

// Random texts, searches and options; the reference, written apart, says what they must give.
TEST(ReplaceSubtext, AgreesWithThePlainReferenceOnLongMixedTexts) {
  // The fixed seed repeats the same rounds on each run, so a reported round can be reached again.
  // Another standard library may draw other lengths, since the distribution's algorithm is not
  // prescribed.
  std::mt19937 random(20261220);
  // High bytes stand beside ASCII letters so that an 'a' may land after 0x81 and belong to a
  // two-byte character. The single-byte search below draws with a literal 16, which has to follow
  // the number of entries here.
  const char alphabet[] = {' ',    ' ',    '\r',   '\n',   'a',    'A',    '1', 'x',
                           '\x81', '\xCA', '\xC7', '\x5C', '\xFE', '\x80', 'b', '&'};
  // The length runs from 0 to `most` inclusive, so empty sources, searches and replacements turn
  // up too.
  const auto text_of = [&](std::size_t most) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, most)(random), 'x');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string source = text_of(200);
    // A third of the rounds search for one byte, which long sources often contain; the others take
    // up to three bytes, possibly none.
    const std::string search =
        round % 3 == 0 ? std::string(1, alphabet[random() % 16]) : text_of(3);
    const std::string replacement = text_of(round % 5 == 0 ? 40 : 8);
    // The remainders of the round number decide which options meet. Round 12 has a one-byte
    // search, a start, a count and case sensitivity; round 5 has a replacement of up to 40 bytes,
    // neither start nor count, and ignores case. A drawn start of 0 falls below the first
    // position.
    const std::optional<std::int32_t> start =
        round % 4 == 0 ? std::optional<std::int32_t>(static_cast<std::int32_t>(random() % 30))
                       : std::nullopt;
    const std::optional<std::int32_t> count =
        round % 6 == 0 ? std::optional<std::int32_t>(static_cast<std::int32_t>(random() % 4))
                       : std::nullopt;
    const bool case_sensitive = round % 2 == 0;
    const Text result = ReplaceSubtext(Text(source), Text(search),
                                       {.replacement = replacement,
                                        .start = start,
                                        .count = count,
                                        .case_sensitive = case_sensitive});
    // Ends the test at the first difference, with the round number to find it by.
    ASSERT_EQ(std::string(result.view()),
              reference::ReplaceSubtext(source, search, replacement, start, count, case_sensitive))
        << "round " << round;
  }
}

}  // namespace
}  // namespace vorlanta
