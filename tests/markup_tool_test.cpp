// SPDX-License-Identifier: MIT
// vorlanta-markup as a user runs it: the real executable, its output, its messages, its status.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "codegen/glow_templates.h"
#include "core/narrow_codec.h"
#include "temp_folder.h"

namespace vorlanta::testing {
namespace {

// These tests start the real vorlanta-markup executable in a child process and compare its exit
// status, standard output and standard error with exact texts. Most are tables of rows run through
// one test body: good inputs, refusals, colour forms and lists of inputs, with Framed building the
// expected markup. The rest cover cases that need files, shell redirections, very large inputs or
// the manual pages, the last of which are checked against the tool's own help. The statuses follow
// one scheme throughout: 0 for success, 1 for an input or output that fails, 2 for a wrong command
// line.
const std::string kTool = VORLANTA_MARKUP_TOOL;

ChildResult RunTool(const std::vector<std::string>& arguments, const std::string& input = {}) {
  // Arguments go over as a list, so blanks, line breaks and bytes that are not UTF-8 need no
  // quoting. The input is what the child reads as standard input.
  return RunChild(kTool, arguments, input);
}

// The frame around a converted input, with the colour and strength as the markup writes them.
std::string Framed(const std::string& colour, const std::string& strength,
                   const std::string& body) {
  // Colour and strength are texts and go in unchanged, so a row can expect "-1" or " 10" exactly.
  // Framed("255", "3", "x") gives the head template, then 255, strength=3)" width=287>, x and the
  // tail. The WorkedExample row spells the whole markup out and so does not depend on this helper.
  return std::string(glow::kHeadTemplate) + colour + ", strength=" + strength + ")\" width=287>" +
         body + std::string(glow::kTailTemplate);
}

// One run that must succeed. The name becomes part of the test's name, so it may hold only letters
// and digits and must be unique within the table.
struct Case {
  const char* name;
  std::vector<std::string> arguments;
  std::string input;  // UTF-8
  std::string expected;
};

// A failing row shows its name and its command line.
std::string CommandLine(const std::vector<std::string>& arguments) {
  // For messages only: the quotes show where an argument begins and ends, as in ' 10', but nothing
  // is escaped for a shell.
  std::string line = "vorlanta-markup";
  for (const std::string& argument : arguments) line += " '" + argument + "'";
  return line;
}

// GoogleTest finds this by the type's namespace and calls it for failing rows; otherwise it would
// print the struct as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name << ": " << CommandLine(c.arguments);
}

class MarkupToolTest : public ::testing::TestWithParam<Case> {};

// One body for all the rows. Standard error must be empty as well, so a warning beside the right
// markup fails too. Where a row's colour is given as #123456, the bytes are turned round to
// 0x563412, which is 86 * 65536 + 52 * 256 + 18 = 5649426.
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
    Case{"DashIsStandardInput", {"-"}, "x", Framed("65280", "1", "x")},
    Case{"DashAmongOtherInputs", {"/dev/null", "-", "/dev/null"}, "x", Framed("65280", "1", "x")},
    Case{"DashTwiceReadsStandardInputOnce", {"-", "--strength", "2", "-"}, "x",
         Framed("65280", "2", "x")},
    Case{"DashAfterTheEndOfOptions", {"--", "-"}, "x", Framed("65280", "1", "x")},
    Case{"ByteOrderMarkIsDropped", {}, "\xEF\xBB\xBF发光 a\n", Framed("65280", "1", "发光&nbsp;a</P>")},
    Case{"ByteOrderMarkAloneIsAnEmptyText", {}, "\xEF\xBB\xBF", Framed("65280", "1", "")},
    Case{"ByteOrderMarkDroppedOnce", {}, "\xEF\xBB\xBF\xEF\xBB\xBFx",
         Framed("65280", "1", "\xEF\xBB\xBFx")},
    Case{"ByteOrderMarkInsideTheTextStays", {}, "a\xEF\xBB\xBF b",
         Framed("65280", "1", "a\xEF\xBB\xBF&nbsp;b")},
    Case{"ByteOrderMarkDroppedInTheNarrowForm", {"--narrow"}, "\xEF\xBB\xBF" "a",
         Framed("65280", "1", "a")}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });
// clang-format on

TEST(MarkupToolNarrow, EmitsTheGb18030BytesTheWindowWrites) {
  // The input mixes characters of two and four narrow bytes with a space and a line feed. The
  // "&nbsp;" and "</P>" that replace the last two are plain ASCII and the same in both encodings.
  const ChildResult result = RunTool({"--narrow"}, "发光 😀\n𠀀");
  EXPECT_EQ(result.status, 0) << result.err;
  // 发光 in GBK, then U+1F600 and U+20000 in their four-byte GB18030 forms.
  EXPECT_EQ(result.out,
            Framed("65280", "1", "\xB7\xA2\xB9\xE2&nbsp;\x94\x39\xFC\x36</P>\x95\x32\x82\x36"));
  // Converting the narrow output back must give the UTF-8 output byte for byte, so the option
  // changes the encoding and nothing else.
  EXPECT_EQ(narrow::ToUtf8(result.out), RunTool({}, "发光 😀\n𠀀").out)
      << "the same markup in UTF-8";
}

TEST(MarkupToolFile, ReadsANamedFileAsItIs) {
  const TempFolder folder("markup-input");
  const std::filesystem::path path = folder.path() / "input.txt";
  // The stream is a temporary that is closed at the end of this statement, so the file is complete
  // before the tool opens it. Binary mode keeps the line feed as it is.
  std::ofstream(path, std::ios::binary) << "文件 one\ntwo";
  const ChildResult result = RunTool({path.string(), "--strength", "2"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, Framed("65280", "2", "文件&nbsp;one</P>two"));
}

TEST(MarkupToolFile, LargeInputComesOutWhole) {
  // Whole lines are added until 4 MiB are reached. A line has 17 bytes in UTF-8, so this makes
  // 246724 lines or 4194308 bytes, and the division below comes out even.
  std::string input;
  while (input.size() < (4u << 20)) input += "发光 text line\n";
  const ChildResult result = RunTool({"--narrow"}, input);
  EXPECT_EQ(result.status, 0) << result.err;
  const std::size_t lines = input.size() / std::string("发光 text line\n").size();
  // In the narrow form a converted line has 28 bytes: 4 for the two characters, 6 for each
  // "&nbsp;", 4 for each word and 4 for "</P>". The output is thus the empty frame plus 246724 *
  // 28 bytes.
  const std::string line = narrow::FromUtf8("发光&nbsp;text&nbsp;line</P>");
  EXPECT_EQ(result.out.size(), Framed("65280", "1", "").size() + lines * line.size());
  // 23 is the length of "<TBODY></TBODY></TABLE>", so this is the last line with the tail behind
  // it. Together with the size it shows that the end was not lost, without printing megabytes on a
  // failure.
  EXPECT_EQ(result.out.substr(result.out.size() - line.size() - 23),
            line + "<TBODY></TBODY></TABLE>");
}

TEST(MarkupToolHelp, PrintsTheUsageWithStatusZero) {
  const ChildResult result = RunTool({"--help"});
  EXPECT_EQ(result.status, 0);
  // Searching backwards from position 0 can match only at the very start, so the result 0 means
  // "begins with".
  EXPECT_EQ(result.out.rfind("Usage: vorlanta-markup", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("\"a\\nb\" and \"a\\r\\nb\" both give \"a</P>b\""), std::string::npos);
  EXPECT_NE(result.out.find("--modern"), std::string::npos);
  EXPECT_EQ(result.err, "");
  // Help wins over the other arguments wherever it stands, as long as these are valid. The colour
  // has to be a real one, since a wrong command line is refused even beside --help, and the
  // missing file must not be opened.
  for (const std::vector<std::string>& same : std::vector<std::vector<std::string>>{
           {"-h"}, {"--colour", "red", "-h"}, {"-h", "/nonexistent/input.txt"}}) {
    const ChildResult short_form = RunTool(same);
    EXPECT_EQ(short_form.status, 0) << same.front();
    EXPECT_EQ(short_form.out, result.out) << "the same help, without reading an input";
    EXPECT_EQ(short_form.err, "");
  }
}

TEST(MarkupToolHelp, PrintsTheProjectsVersionWithStatusZero) {
  const ChildResult result = RunTool({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            std::string("vorlanta-markup (Vorlanta) ") + VORLANTA_PROJECT_VERSION + "\n");
  EXPECT_EQ(result.err, "");
  // The missing file comes first on the command line and still is not opened: the version is
  // printed before any input is looked at.
  EXPECT_EQ(RunTool({"/nonexistent/input.txt", "--version"}).out, result.out);
}

TEST(MarkupToolModern, WrapsTheClassicMarkupInTheHaloBlock) {
  // The classic run with the same options and input is the reference; the modern form must hold it
  // unchanged.
  const ChildResult classic = RunTool({"--colour", "#FF0000", "--strength", "3"}, "Glow 发光\n");
  const ChildResult modern =
      RunTool({"--modern", "--colour", "#FF0000", "--strength", "3"}, "Glow 发光\n");
  ASSERT_EQ(modern.status, 0) << modern.err;
  // The style wants the CSS spelling #FF0000, whereas the table inside carries the same colour as
  // the number 255.
  const std::string opening = "<DIV style=\"text-shadow: 1.2px 0 1.8px #FF0000, ";
  EXPECT_EQ(modern.out.rfind(opening, 0), 0u) << modern.out;
  const std::size_t table = modern.out.find("<TABLE");
  // From the table on, the output must be the classic markup and the closing tag, with nothing
  // between or after them.
  EXPECT_EQ(modern.out.substr(table), classic.out + "</DIV>");
  // Both options together: the narrow modern form is the UTF-8 modern form converted as a whole.
  EXPECT_EQ(RunTool({"--modern", "--narrow"}, "x").out,
            narrow::FromUtf8(RunTool({"--modern"}, "x").out));
}

// Input past the part that the generator holds back goes out as it is made, in bounded memory: a
// refusal after it says that the markup written is cut short there.
TEST(MarkupToolStream, ALateRefusalSaysTheMarkupIsCutShort) {
  // 12 MiB of spaces, then a byte that can begin no character. The spaces are valid, so the fault
  // comes to light only at offset 12582912, after part of the markup has gone out.
  const std::string input = std::string(12 << 20, ' ') + "\xFF";
  const ChildResult result = RunTool({}, input);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("byte 0xFF at byte offset " + std::to_string(12 << 20) +
                            " begins no valid character; the markup written before it is cut "
                            "short there"),
            std::string::npos)
      << result.err;
  // Unlike in the refusals below, standard output is not empty here. What was written cannot be
  // taken back, so the status and the message are the only signs that it is incomplete.
  EXPECT_EQ(result.out.rfind("<TABLE", 0), 0u);
}

// One run that must fail. Status 2 stands for a wrong command line, 1 for an input that cannot be
// opened, read or converted. As above, the name must be a valid and unique part of a test name.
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
  // The inputs in this table are faulty early enough for the tool to hold its markup back, so not
  // even the opening of the table may appear.
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(r.message), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("Usage: vorlanta-markup"), std::string::npos)
      << "a refusal says what is wrong, not the whole usage";
  // The message starts with the program's name, which tells the user who is speaking when the tool
  // runs in a pipeline.
  EXPECT_EQ(result.err.rfind("vorlanta-markup: ", 0), 0u) << result.err;
  const std::size_t first_line_end = result.err.find('\n');
  // Stops the test here if there is no line break, since the text after it could not be cut out
  // then.
  ASSERT_NE(first_line_end, std::string::npos) << result.err;
  const std::string after = result.err.substr(first_line_end + 1);
  // Only a wrong command line is followed by the hint to --help; for a faulty input the help would
  // be of no use. Comparing the whole rest also proves that the message is a single line: the
  // option "--bad", line break, "line" has to appear as "--bad?line".
  if (r.status == 2) {
    EXPECT_EQ(after, "Try 'vorlanta-markup --help' for more information.\n")
        << "one line, then the hint";
  } else {
    EXPECT_EQ(after, "") << "one line";
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Refusals, MarkupToolRefusalTest, ::testing::Values(
    Refusal{"UnknownOption", {"--glow"}, "", 2, "unknown option --glow"},
    Refusal{"ColourWithoutValue", {"--colour"}, "", 2, "--colour needs a value"},
    Refusal{"ColourNotANumberNorAName", {"--colour", "greenish"}, "", 2, "not \"greenish\""},
    Refusal{"ColourHexOfFourDigits", {"--colour", "#FFFF"}, "", 2, "not \"#FFFF\""},
    Refusal{"ColourAliasWithoutValue", {"--color"}, "", 2, "--color needs a value"},
    Refusal{"ColourAliasNamesItself", {"--color=bleu"}, "", 2,
            "--color wants a decimal colour value, #RRGGBB, #RGB, 0xRRGGBB or a CSS colour name, "
            "not \"bleu\""},
    Refusal{"ColourTooLarge", {"--colour", "4294967296"}, "", 2, "not \"4294967296\""},
    Refusal{"StrengthWithoutValue", {"--strength"}, "", 2, "--strength needs a value"},
    Refusal{"StrengthNotUtf8", {"--strength", "\xFF"}, "", 2, "--strength text is not valid UTF-8"},
    Refusal{"NarrowTakesNoValue", {"--narrow=yes"}, "", 2, "--narrow takes no value"},
    Refusal{"UnknownShortOption", {"-x"}, "", 2, "unknown option -x"},
    Refusal{"UnknownOptionStaysOneLine", {"--bad\nline"}, "", 2, "unknown option --bad?line"},
    Refusal{"HelpTakesNoValue", {"--help=all"}, "", 2, "option --help takes no value"},
    Refusal{"VersionTakesNoValue", {"--version=2"}, "", 2, "option --version takes no value"},
    Refusal{"AWrongCommandLineWinsOverHelp", {"--help", "--glow"}, "", 2, "unknown option --glow"},
    Refusal{"SecondFileMissing", {"/dev/null", "/nonexistent/vorlanta-input.txt"}, "", 1,
            "cannot open \"/nonexistent/vorlanta-input.txt\": No such file or directory"},
    Refusal{"FileMissingAfterStandardInput", {"-", "/nonexistent/vorlanta-input.txt"}, "发光", 1,
            "cannot open \"/nonexistent/vorlanta-input.txt\": No such file or directory"},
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
            "written"},
    Refusal{"ANamedInputIsNamed", {"/dev/zero"}, "", 1,
            "vorlanta-markup: \"/dev/zero\": the input holds a zero byte at byte offset 0"},
    Refusal{"StandardInputAmongFilesIsNamed", {"/dev/null", "-"}, "ab\xFF", 1,
            "vorlanta-markup: standard input: the input is not valid UTF-8: byte 0xFF at byte "
            "offset 2 begins no valid character; nothing was written"},
    Refusal{"AHalfByteOrderMarkIsNoText", {}, "\xEF\xBBx", 1, "byte 0xEF at byte offset 0"},
    Refusal{"OffsetsCountTheByteOrderMark", {}, "\xEF\xBB\xBF" "ab\xFF", 1,
            "byte 0xFF at byte offset 5"}),
    [](const ::testing::TestParamInfo<Refusal>& row) { return std::string(row.param.name); });
// clang-format on

// Every form of the colour that --colour and --color take, and the colour value that the markup
// then carries: HTML order for #RGB, #RRGGBB and 0xRRGGBB, as for the CSS names, and the colour
// value itself (red in the low byte) for a decimal number.
struct ColourForm {
  // The same digits mean different colours by their form: "#FF0000" is red and gives 255, whereas
  // the decimal "255" is already the value. "#123" stands for #112233, so the value is 0x332211 =
  // 3351057. Decimals from 2147483648 up come out negative, as 4278190080 - 4294967296 =
  // -16777216. "0255" is read as decimal, not as octal.
  const char* argument;
  const char* colour_value;  // as the markup writes it
};

// Shows the argument as typed; the default would print the struct's bytes, which are only
// pointers.
void PrintTo(const ColourForm& form, std::ostream* out) { *out << '"' << form.argument << '"'; }

class MarkupToolColourTest : public ::testing::TestWithParam<ColourForm> {};

TEST_P(MarkupToolColourTest, GivesTheColourValueInTheMarkup) {
  const ColourForm& form = GetParam();
  // Both spellings of the option, with the value as a separate argument and after "=", must give
  // the same markup. The value "-1" is the hard one: as a separate argument it must not be taken
  // for an option.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--colour", form.argument},
                                             {"--color", form.argument},
                                             {std::string("--colour=") + form.argument},
                                             {std::string("--color=") + form.argument}}) {
    // The input is a single Chinese character with neither blank nor line break, so it passes
    // through unchanged and only the colour differs between rows.
    const ChildResult result = RunTool(arguments, "光");
    EXPECT_EQ(result.status, 0) << arguments.front() << ": " << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, Framed(form.colour_value, "1", "光")) << arguments.front();
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Forms, MarkupToolColourTest, ::testing::Values(
    ColourForm{"#F00", "255"},                  ColourForm{"#0f0", "65280"},
    ColourForm{"#00F", "16711680"},             ColourForm{"#123", "3351057"},  // #112233
    ColourForm{"#FF0000", "255"},               ColourForm{"#ffffff", "16777215"},
    ColourForm{"0xFF0000", "255"},              ColourForm{"0x0000FF", "16711680"},
    ColourForm{"0X00ff00", "65280"},            ColourForm{"0x123456", "5649426"},
    ColourForm{"0x000000", "0"},                ColourForm{"red", "255"},
    ColourForm{"RED", "255"},                   ColourForm{"Navy", "8388608"},  // #000080
    ColourForm{"orange", "42495"},              // #FFA500
    ColourForm{"rebeccapurple", "10040166"},    // #663399
    ColourForm{"LightGoldenrodYellow", "13826810"},  // #FAFAD2
    ColourForm{"grey", "8421504"},              ColourForm{"gray", "8421504"},
    ColourForm{"white", "16777215"},            ColourForm{"black", "0"},
    ColourForm{"255", "255"},                   ColourForm{"0", "0"},
    ColourForm{"65280", "65280"},               ColourForm{"-1", "-1"},
    ColourForm{"4294967295", "-1"},             ColourForm{"4278190080", "-16777216"},
    ColourForm{"-2147483648", "-2147483648"},   ColourForm{"0255", "255"}));
// clang-format on

// What --colour refuses: one line that quotes the value, the hint, status 2 and no markup.
class MarkupToolBadColourTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MarkupToolBadColourTest, IsRefusedWithTheValueQuoted) {
  const std::string value = GetParam();
  // The input is valid, so the colour alone can be the reason for the refusal.
  const ChildResult result = RunTool({"--colour", value}, "x");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  // The value must come back in the message exactly as it was given, with its blanks and its
  // Chinese characters.
  const std::string line =
      "vorlanta-markup: --colour wants a decimal colour value, #RRGGBB, #RGB, 0xRRGGBB or a CSS "
      "colour name, not \"" +
      value + "\"\n";
  EXPECT_EQ(result.err, line + "Try 'vorlanta-markup --help' for more information.\n");
}

// Near misses: hexadecimal forms with a wrong number of digits or with a sign among them, decimals
// one step outside the accepted range of -2147483648 to 4294967295, names with a blank, and CSS
// colour words that are no named colour. GoogleTest numbers these rows itself, because values such
// as "#" could not serve as test names.
INSTANTIATE_TEST_SUITE_P(Values, MarkupToolBadColourTest,
                         ::testing::Values("", "#", "#FFFF", "#12345", "#1234567", "#GG0000",
                                           "#-12345", "# F00", "0x", "0xFF00", "0x00FF0000",
                                           "0xGG0000", "0x+12345", "0x-FF000", "0xFFFFFFF",
                                           "4294967296", "-2147483649", "1e3", "+255", "red ",
                                           " red", "rebecca purple", "transparent", "currentColor",
                                           "红色", "bleu"));

// A folder of input files, removed with everything in it.
class InputFolder {
 public:
  // The process number in the name keeps test processes that run at the same time out of each
  // other's folders. Within one process the name is the same each time, so two of these objects
  // must not exist together.
  InputFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("vorlanta-markup-inputs-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  // A copy would delete the folder when it goes, while the other object still counts on it.
  InputFolder(const InputFolder&) = delete;
  InputFolder& operator=(const InputFolder&) = delete;
  // Runs at the end of the test that owns the folder, after the tool has ended, so no input
  // disappears while it is being read.
  ~InputFolder() { std::filesystem::remove_all(path_); }

  // Writes the file input-N and gives its path.
  std::string Write(std::size_t n, const std::string& bytes) const {
    const std::filesystem::path file = path_ / ("input-" + std::to_string(n));
    // The temporary stream is closed here, before the path is handed out. An older file of the
    // same number is replaced, not extended.
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

// Several inputs, files and standard input, read in order as one text; a refusal names the input
// that holds the byte ("input-N" for the Nth file) and the byte's offset in it.
const std::string kStandardInput = "-";

// Exactly one of body and refusal decides what is checked: with an empty refusal the run must
// succeed and print the body in its frame. An input equal to "-" always means standard input, so a
// file holding just that text cannot be described here.
struct InputsCase {
  const char* name;
  std::vector<std::string> inputs;  // each a file's bytes, or kStandardInput
  std::string standard_input;
  std::string body;     // the converted text, when the markup is printed
  std::string refusal;  // else: what standard error says
};

void PrintTo(const InputsCase& c, std::ostream* out) { *out << c.name; }

class MarkupToolInputsTest : public ::testing::TestWithParam<InputsCase> {};

// The inputs are joined as bytes, not as separate texts. "a\xE5\x8F" and "\x91" "b" together hold
// one character cut in two and give "a发b", and a CR that ends one file joins the LF that begins
// the next. When a character is begun in one file and broken in the next, the refusal names the
// file and offset where it began.
TEST_P(MarkupToolInputsTest, ReadsThemInOrderAsOneText) {
  const InputsCase& c = GetParam();
  const InputFolder folder;
  std::vector<std::string> arguments;
  for (std::size_t n = 0; n < c.inputs.size(); ++n) {
    // The number is the position in the list, and standard input uses one up as well: for a file,
    // "-" and a file, the names are input-0 and input-2. The refusals in the table count on this.
    arguments.push_back(c.inputs[n] == kStandardInput ? kStandardInput
                                                      : folder.Write(n, c.inputs[n]));
  }
  const ChildResult result = RunTool(arguments, c.standard_input);
  if (c.refusal.empty()) {
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, Framed("65280", "1", c.body));
  } else {
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // The rows give the message only up to the offset; the common end is added here. It also makes
    // the offset exact, as "offset 2" could otherwise match the beginning of "offset 25".
    EXPECT_NE(result.err.find(c.refusal + " begins no valid character; nothing was written\n"),
              std::string::npos)
        << result.err;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Inputs, MarkupToolInputsTest, ::testing::Values(
    InputsCase{"StandardInputInTheMiddle", {"文件 one\n", kStandardInput, "two 二"}, "标准\r\n",
               "文件&nbsp;one</P>标准</P>two&nbsp;二", ""},
    InputsCase{"StandardInputFirstAndLast", {kStandardInput, "a", kStandardInput}, "x", "xa", ""},
    InputsCase{"ACharacterAcrossTwoFiles", {"a\xE5\x8F", "\x91" "b"}, "", "a发b", ""},
    InputsCase{"ACrLfAcrossTwoFiles", {"a\r", "\nb"}, "", "a</P>b", ""},
    InputsCase{"ACrAtTheEndOfTheLastFile", {"a", "b\r"}, "", "ab\r", ""},
    InputsCase{"EveryInputsByteOrderMarkIsDropped",
               {"\xEF\xBB\xBF" "one ", kStandardInput, "\xEF\xBB\xBF" "two"}, "\xEF\xBB\xBF" "mid ",
               "one&nbsp;mid&nbsp;two", ""},
    InputsCase{"EmptyFilesAddNothing", {"", "😀", ""}, "", "😀", ""},
    InputsCase{"AFileOfAByteOrderMarkAlone", {"\xEF\xBB\xBF", "x"}, "", "x", ""},
    InputsCase{"AFileOfHalfAByteOrderMark", {"\xEF\xBB", "x"}, "", "",
               "input-0\": the input is not valid UTF-8: byte 0xEF at byte offset 0"},
    InputsCase{"TheOffsetIsTheBytesInItsFile", {"发光\n", "ab\xFF"}, "", "",
               "input-1\": the input is not valid UTF-8: byte 0xFF at byte offset 2"},
    InputsCase{"TheOffsetCountsTheDroppedMark", {"x", "\xEF\xBB\xBF" "ab\xFF"}, "", "",
               "input-1\": the input is not valid UTF-8: byte 0xFF at byte offset 5"},
    InputsCase{"ACharacterBegunInOneFileAndBrokenInTheNext", {"x\xE5", "A"}, "", "",
               "input-0\": the input is not valid UTF-8: byte 0xE5 at byte offset 1"},
    InputsCase{"ACharacterCutShortAtTheEnd", {"a", "b\xE5\x8F", ""}, "", "",
               "input-1\": the input is not valid UTF-8: byte 0xE5 at byte offset 1"},
    InputsCase{"StandardInputIsNamed", {"a", kStandardInput}, "\xC0\xAF", "",
               ": standard input: the input is not valid UTF-8: byte 0xC0 at byte offset 0"},
    InputsCase{"AFileAloneIsNamed", {"ab\xFF"}, "", "",
               "input-0\": the input is not valid UTF-8: byte 0xFF at byte offset 2"}));
// clang-format on

TEST(MarkupToolInputs, AByteOrderMarkThatComesInPiecesIsDroppedToo) {
  // Standard input from a pipe whose writer pauses inside the mark, so that reads may end there.
  const ChildResult result = RunChild(
      "/bin/sh",
      {"-c", R"({ printf '\357'; sleep 0.2; printf '\273'; sleep 0.2; printf '\277a'; } | "$0")",
       kTool});
  // The three printf calls send the bytes EF, BB and BF of the mark, written in octal, with the
  // "a" behind the last. The tool must neither refuse the first byte as a cut character nor pass
  // it on as text, but wait for the rest.
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, Framed("65280", "1", "a"));
}

// Runs the generator through the shell, its standard output or input sent where `redirection`
// says.
ChildResult RunToolRedirected(const std::string& redirection,
                              const std::vector<std::string>& arguments,
                              const std::string& input = {}) {
  // The shell takes the word after the script as $0, here the tool, and the following ones as
  // "$@", so the arguments reach the tool without being parsed again. Only the redirection is
  // shell text. With exec the tool takes the shell's place, and the status seen is its own.
  std::vector<std::string> words{"-c", "exec \"$0\" \"$@\" " + redirection, kTool};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return RunChild("/bin/sh", words, input);
}

// A write that fails says why and ends with status 1, whatever was being written.
TEST(MarkupToolErrors, AFullDiskIsNamedAndFails) {
  // One kind of output that has to fail on a full disk.
  struct Write {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
  };
  // Most of these outputs are short and may sit in a buffer until the end, so the failure can show
  // as late as the last flush. The 12 MiB row fails while the tool is still converting.
  const Write writes[] = {
      {"markup", {}, "发光 Glow"},
      {"narrow markup", {"--narrow"}, "发光 Glow"},
      {"the help", {"--help"}, ""},
      {"the help, short", {"-h"}, ""},
      {"the version", {"--version"}, ""},
      {"markup past the part held back", {}, std::string(12 << 20, ' ')},
  };
  for (const Write& write : writes) {
    // On Linux /dev/full can be opened, but every write to it fails for lack of space.
    const ChildResult result = RunToolRedirected(">/dev/full", write.arguments, write.input);
    EXPECT_EQ(result.status, 1) << write.name;
    EXPECT_EQ(result.err,
              "vorlanta-markup: cannot write to standard output: No space left on device\n")
        << write.name;
  }
}

TEST(MarkupToolErrors, AReadErrorNamesItsCause) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{}, {"-"}, {"/dev/null", "-"}}) {
    // The shell opens the root folder as standard input. Opening it for reading succeeds and the
    // first read fails, so the tool meets a read error and not a missing file.
    const ChildResult result = RunToolRedirected("</", arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // The message is the same whether standard input is read by default, through "-" or after
    // another input, and it must not pass for an empty text with status 0.
    EXPECT_EQ(result.err, "vorlanta-markup: cannot read standard input: Is a directory\n");
  }
}

// The manual pages as man shows them: formatted by groff, which must not warn.
std::string RenderedManualPage(const std::string& name) {
  const std::string page = std::string(VORLANTA_MAN_PAGES) + "/" + name;
  // The page's path is handed over as $0 and needs no quoting in the script. The -ww option turns
  // all warnings on, and the options behind -P switch off colour, bold and underlining in the
  // terminal output, so that the text can be searched as plain characters.
  const ChildResult result = RunChild(
      "/bin/sh", {"-c", "LC_ALL=C.UTF-8 exec groff -k -man -ww -Tutf8 -P-cbou \"$0\"", page});
  EXPECT_EQ(result.status, 0) << name << ": " << result.err;
  // groff can warn and still end with status 0, so the status alone would not reveal a warning.
  EXPECT_EQ(result.err, "") << name << ": groff warns";
  return result.out;
}

// The options that a text names: words that begin with one or two hyphens and a letter.
std::set<std::string> OptionsNamed(const std::string& text) {
  // The first group wants the start or a character that is neither a hyphen nor part of a word, so
  // the hyphen in "built-in" names no option. The second is the option itself: from "--colour=red"
  // it takes "--colour". Capital letters end a match. Being static, the expression is compiled
  // once.
  static const std::regex kOption(R"((^|[^-\w])(--?[a-z][a-z-]*))");
  std::set<std::string> options;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption);
       it != std::sregex_iterator(); ++it) {
    // Group 2 leaves out the character before the option, and the set keeps an option once however
    // often it is named.
    options.insert((*it)[2]);
  }
  return options;
}

// The options that the help lists: its lines that begin with an option, up to its description.
std::set<std::string> OptionsOfTheHelp() {
  const std::string help = RunTool({"--help"}).out;
  std::set<std::string> options;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    // Lines that list an option begin with two blanks and a hyphen; headings, examples and
    // continued descriptions are passed over.
    if (!line.starts_with("  -")) continue;
    // The search starts behind the indentation, so it finds the next gap of two blanks, where the
    // description begins. Options mentioned in a description are thus not counted as listed. A
    // line without such a gap is used whole.
    const std::set<std::string> named = OptionsNamed(line.substr(0, line.find("  ", 2)));
    options.insert(named.begin(), named.end());
  }
  return options;
}

TEST(MarkupToolManual, ThePageDescribesEveryOptionOfTheHelpAndNoOther) {
  const std::set<std::string> help = OptionsOfTheHelp();
  // Guards the comparison itself: if the help were laid out differently and nothing were
  // recognised, the first loop below would have nothing to check and would pass.
  ASSERT_TRUE(help.contains("--colour") && help.contains("-h") && help.contains("--version"))
      << ::testing::PrintToString(help);
  const std::string page = RenderedManualPage("vorlanta-markup.1");
  // With the line breaks on both sides only a heading that stands alone on its line matches, not
  // the word within a sentence.
  const std::size_t begin = page.find("\nOPTIONS\n");
  const std::size_t end = page.find("\nEXIT STATUS\n");
  // Both headings must be there before the section is cut out, because substr throws when it
  // starts at npos.
  ASSERT_NE(begin, std::string::npos) << page;
  ASSERT_NE(end, std::string::npos) << page;
  const std::set<std::string> described = OptionsNamed(page.substr(begin, end - begin));
  // The two loops differ in scope: an option of the help must be described in the OPTIONS section
  // itself, whereas an option named anywhere on the page, examples included, must exist in the
  // help.
  for (const std::string& option : help) {
    EXPECT_TRUE(described.contains(option)) << option << " is missing from the manual page";
  }
  for (const std::string& option : OptionsNamed(page)) {
    EXPECT_TRUE(help.contains(option)) << option << " is in the manual page but not in --help";
  }
  EXPECT_NE(page.find("vorlanta-markup [OPTION]... [FILE]..."), std::string::npos)
      << "the synopsis of the usage line";
}

TEST(MarkupToolManual, TheWindowProgramsPageNamesItsPageFile) {
  const std::string page = RenderedManualPage("vorlanta.1");
  // The rendered page has to begin with its title line, so a stray blank line or message before it
  // fails as well.
  EXPECT_EQ(page.rfind("VORLANTA(1)", 0), 0u) << page;
  // The name must match the page file that the window program writes into its run directory;
  // renaming the file means changing the manual page too.
  EXPECT_NE(page.find("演示.htm"), std::string::npos);
  EXPECT_NE(page.find("vorlanta-markup(1)"), std::string::npos);
}

}  // namespace
}  // namespace vorlanta::testing
