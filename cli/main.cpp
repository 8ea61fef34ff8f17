// vorlanta-markup: prints the glow markup that Vorlanta's window builds, for a text on standard
// input or in a file, without the window.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "markup_from_utf8.h"
#include "options.h"
#include "read_input.h"
#include "utf8_check.h"

namespace {

constexpr int kDone = 0;
constexpr int kBadInput = 1;
constexpr int kBadArguments = 2;

void Complain(const std::string& message) {
  std::fprintf(stderr, "vorlanta-markup: %s\n", message.c_str());
}

// The window's texts end at a zero byte, so an input holding one could not be given to it.
std::string WhyNotATextForTheWindow(std::string_view input) {
  if (const auto bad = vorlanta::cli::FirstInvalidUtf8Byte(input)) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(input[*bad]));
    return "the input is not valid UTF-8: byte " + std::string(byte) + " at byte offset " +
           std::to_string(*bad) + " begins no valid character";
  }
  if (const std::size_t zero = input.find('\0'); zero != std::string_view::npos) {
    return "the input holds a zero byte at byte offset " + std::to_string(zero) +
           ", which a text of the window cannot hold";
  }
  return {};
}

bool WriteAll(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
         std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace vorlanta::cli;
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ParsedOptions parsed = ParseOptions(arguments);
  if (!parsed.options) {
    Complain(parsed.error);
    std::fputs(UsageText().data(), stderr);
    return kBadArguments;
  }
  const MarkupOptions& options = *parsed.options;
  if (options.help) {
    return WriteAll(UsageText()) ? kDone : kBadInput;
  }

  const InputBytes input = ReadInput(options.input_path);
  if (!input.ok) {
    Complain(input.error);
    return kBadInput;
  }
  if (const std::string refusal = WhyNotATextForTheWindow(input.bytes); !refusal.empty()) {
    Complain(refusal + "; nothing was written");
    return kBadInput;
  }
  if (!WriteAll(MarkupFromUtf8(input.bytes, options))) {
    Complain("cannot write the markup to standard output");
    return kBadInput;
  }
  return kDone;
}
