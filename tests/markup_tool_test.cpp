// vorlanta-markup as a user runs it: the real executable, its output, its messages, its status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "codegen/glow_templates.h"
#include "core/narrow_codec.h"
#include "temp_folder.h"

namespace vorlanta::testing {
namespace {

const std::string kTool = VORLANTA_MARKUP_TOOL;

ChildResult RunTool(const std::vector<std::string>& arguments, const std::string& input = {}) {
  return RunChild(kTool, arguments, input);
}

// The frame around a converted input, with the colour and strength as the markup writes them.
std::string Framed(const std::string& colour, const std::string& strength,
                   const std::string& body) {
  return std::string(glow::kHeadTemplate) + colour + ", strength=" + strength + ")\" width=287>" +
         body + std::string(glow::kTailTemplate);
}

struct Case {
  const char* name;
  std::vector<std::string> arguments;
  std::string input;  // UTF-8
  std::string expected;
};

// A failing row shows its name and its command line.
std::string CommandLine(const std::vector<std::string>& arguments) {
  std::string line = "vorlanta-markup";
  for (const std::string& argument : arguments) line += " '" + argument + "'";
  return line;
}

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name << ": " << CommandLine(c.arguments);
}

class MarkupToolTest : public ::testing::TestWithParam<Case> {};

TEST_P(MarkupToolTest, PrintsTheWindowsMarkup) {
  const Case& c = GetParam();
  const ChildResult result = RunTool(c.arguments, c.input);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Inputs, MarkupToolTest, ::testing::Values(
    Case{"WorkedExample", {"--colour", "255", "--strength", "3"}, "Glow text\nsecond line",
         "<TABLE style=\"FILTER: glow(color=255, strength=3)\" width=287>"
         "Glow&nbsp;text</P>second&nbsp;line<TBODY></TBODY></TABLE>"},
    Case{"DefaultsAreTheWindowsStart", {}, "a", Framed("65280", "1", "a")},
    Case{"EmptyInputGivesTheFrameAlone", {}, "", Framed("65280", "1", "")},
    Case{"CrLfAndLfAreBothOneLineBreak", {}, "a\r\nb\nc\n", Framed("65280", "1", "a</P>b</P>c</P>")},
    Case{"LoneCrStaysAsItIs", {}, "a\rb", Framed("65280", "1", "a\rb")},
    Case{"ChineseLatinAndSymbols", {}, "发光 Glow © 3€ <b>&amp;</b>\n第二行：「好」 ",
         Framed("65280", "1",
                "发光&nbsp;Glow&nbsp;©&nbsp;3€&nbsp;<b>&amp;</b></P>第二行：「好」&nbsp;")},
    Case{"FullWidthSpaceAndTabStay", {}, "a\u3000b\tc", Framed("65280", "1", "a\u3000b\tc")},
    Case{"CharactersOutsideGbk", {}, "𠀀 😀", Framed("65280", "1", "𠀀&nbsp;😀")},
    Case{"StrengthGoesInAsGiven", {"--strength", " 10"}, "", Framed("65280", " 10", "")},
    Case{"EmptyStrength", {"--strength="}, "", Framed("65280", "", "")},
    Case{"ChineseStrength", {"--strength", "是"}, "", Framed("65280", "是", "")},
    Case{"HashRedIs255", {"--colour", "#FF0000"}, "", Framed("255", "1", "")},
    Case{"HashBlueIs16711680", {"--colour=#0000ff"}, "", Framed("16711680", "1", "")},
    Case{"HashMixedIsBgr", {"--colour", "#123456"}, "", Framed("5649426", "1", "")},
    Case{"TopBitGivesANegativeColour", {"--colour", "4278190080"}, "", Framed("-16777216", "1", "")},
    Case{"NegativeDecimalColour", {"--colour", "-1"}, "", Framed("-1", "1", "")},
    Case{"DashIsStandardInput", {"-"}, "x", Framed("65280", "1", "x")}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });
// clang-format on

TEST(MarkupToolNarrow, EmitsTheGb18030BytesTheWindowWrites) {
  const ChildResult result = RunTool({"--narrow"}, "发光 😀\n𠀀");
  EXPECT_EQ(result.status, 0) << result.err;
  // 发光 in GBK, then U+1F600 and U+20000 in their four-byte GB18030 forms.
  EXPECT_EQ(result.out,
            Framed("65280", "1", "\xB7\xA2\xB9\xE2&nbsp;\x94\x39\xFC\x36</P>\x95\x32\x82\x36"));
  EXPECT_EQ(narrow::ToUtf8(result.out), RunTool({}, "发光 😀\n𠀀").out)
      << "the same markup in UTF-8";
}

TEST(MarkupToolFile, ReadsANamedFileAsItIs) {
  const TempFolder folder("markup-input");
  const std::filesystem::path path = folder.path() / "input.txt";
  std::ofstream(path, std::ios::binary) << "文件 one\ntwo";
  const ChildResult result = RunTool({path.string(), "--strength", "2"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, Framed("65280", "2", "文件&nbsp;one</P>two"));
}

TEST(MarkupToolFile, LargeInputComesOutWhole) {
  std::string input;
  while (input.size() < (4u << 20)) input += "发光 text line\n";
  const ChildResult result = RunTool({"--narrow"}, input);
  EXPECT_EQ(result.status, 0) << result.err;
  const std::size_t lines = input.size() / std::string("发光 text line\n").size();
  const std::string line = narrow::FromUtf8("发光&nbsp;text&nbsp;line</P>");
  EXPECT_EQ(result.out.size(), Framed("65280", "1", "").size() + lines * line.size());
  EXPECT_EQ(result.out.substr(result.out.size() - line.size() - 23),
            line + "<TBODY></TBODY></TABLE>");
}

TEST(MarkupToolHelp, PrintsTheUsageWithStatusZero) {
  const ChildResult result = RunTool({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.rfind("Usage: vorlanta-markup", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("\"a\\nb\" and \"a\\r\\nb\" both give \"a</P>b\""), std::string::npos);
  EXPECT_NE(result.out.find("--modern"), std::string::npos);
  EXPECT_EQ(result.err, "");
}

TEST(MarkupToolModern, WrapsTheClassicMarkupInTheHaloBlock) {
  const ChildResult classic = RunTool({"--colour", "#FF0000", "--strength", "3"}, "Glow 发光\n");
  const ChildResult modern =
      RunTool({"--modern", "--colour", "#FF0000", "--strength", "3"}, "Glow 发光\n");
  ASSERT_EQ(modern.status, 0) << modern.err;
  const std::string opening = "<DIV style=\"text-shadow: 1.2px 0 1.8px #FF0000, ";
  EXPECT_EQ(modern.out.rfind(opening, 0), 0u) << modern.out;
  const std::size_t table = modern.out.find("<TABLE");
  EXPECT_EQ(modern.out.substr(table), classic.out + "</DIV>");
  EXPECT_EQ(RunTool({"--modern", "--narrow"}, "x").out,
            narrow::FromUtf8(RunTool({"--modern"}, "x").out));
}

// Input past the part that the generator holds back goes out as it is made, in bounded memory: a
// refusal after it says that the markup written is cut short there.
TEST(MarkupToolStream, ALateRefusalSaysTheMarkupIsCutShort) {
  const std::string input = std::string(12 << 20, ' ') + "\xFF";
  const ChildResult result = RunTool({}, input);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("byte 0xFF at byte offset " + std::to_string(12 << 20) +
                            " begins no valid character; the markup written before it is cut "
                            "short there"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.out.rfind("<TABLE", 0), 0u);
}

struct Refusal {
  const char* name;
  std::vector<std::string> arguments;
  std::string input;
  int status;
  std::string message;  // a part of what standard error says
};

void PrintTo(const Refusal& r, std::ostream* out) {
  *out << r.name << ": " << CommandLine(r.arguments);
}

class MarkupToolRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(MarkupToolRefusalTest, SaysWhyWithItsStatusAndPrintsNoMarkup) {
  const Refusal& r = GetParam();
  const ChildResult result = RunTool(r.arguments, r.input);
  EXPECT_EQ(result.status, r.status);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(r.message), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("Usage: vorlanta-markup") != std::string::npos, r.status == 2)
      << "the usage comes with a wrong command line only";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Refusals, MarkupToolRefusalTest, ::testing::Values(
    Refusal{"UnknownOption", {"--glow"}, "", 2, "unknown option --glow"},
    Refusal{"ColourWithoutValue", {"--colour"}, "", 2, "--colour needs a value"},
    Refusal{"ColourNotANumber", {"--colour", "green"}, "", 2, "not \"green\""},
    Refusal{"ColourTooShortHex", {"--colour", "#FFF"}, "", 2, "not \"#FFF\""},
    Refusal{"ColourTooLarge", {"--colour", "4294967296"}, "", 2, "not \"4294967296\""},
    Refusal{"StrengthWithoutValue", {"--strength"}, "", 2, "--strength needs a value"},
    Refusal{"StrengthNotUtf8", {"--strength", "\xFF"}, "", 2, "--strength text is not valid UTF-8"},
    Refusal{"NarrowTakesNoValue", {"--narrow=yes"}, "", 2, "--narrow takes no value"},
    Refusal{"TwoFiles", {"a", "b"}, "", 2, "only one input file"},
    Refusal{"MissingFile", {"/nonexistent/vorlanta-input.txt"}, "", 1,
            "cannot open \"/nonexistent/vorlanta-input.txt\": No such file or directory"},
    Refusal{"FolderAsFile", {"/"}, "", 1, "cannot read \"/\": Is a directory"},
    Refusal{"CutCharacter", {}, "ab\xE5\x8F", 1, "not valid UTF-8: byte 0xE5 at byte offset 2"},
    Refusal{"StrayContinuationByte", {}, "发光\x80", 1, "byte 0x80 at byte offset 6"},
    Refusal{"Gb18030InsteadOfUtf8", {}, "abc\xB7\xA2\xB9\xE2", 1, "byte 0xB7 at byte offset 3"},
    Refusal{"OverlongSlash", {}, "\xC0\xAF", 1, "byte 0xC0 at byte offset 0"},
    Refusal{"Surrogate", {}, "0123456789\xED\xA0\x80", 1, "byte 0xED at byte offset 10"},
    Refusal{"BeyondUnicode", {}, "x\xF4\x90\x80\x80", 1, "byte 0xF4 at byte offset 1"},
    Refusal{"ZeroByte", {}, std::string("a\0b", 3), 1, "zero byte at byte offset 1"},
    Refusal{"AnEndlessInputOfZeros", {"/dev/zero"}, "", 1,
            "zero byte at byte offset 0, which a text of the window cannot hold; nothing was "
            "written"}),
    [](const ::testing::TestParamInfo<Refusal>& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
}  // namespace vorlanta::testing
