// vorlanta-markup: prints the glow markup that Vorlanta's window builds, for a text on standard
// input or in a file, without the window.

#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/memory.h"
#include "markup_stream.h"
#include "options.h"
#include "read_input.h"

namespace {

constexpr int kDone = 0;
constexpr int kBadInput = 1;
constexpr int kBadArguments = 2;

// Markup held back before the first write: an input refused within its first part writes
// nothing at all. Past it the markup goes out as it is made, in bounded memory.
constexpr std::size_t kHeldBack = std::size_t{64} << 20;

void Complain(const std::string& message) {
  std::fprintf(stderr, "vorlanta-markup: %s\n", message.c_str());
}

bool WriteAll(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
         std::fflush(stdout) == 0;
}

// Memory that cannot be had ends the generator with status 1 and a line in UTF-8, whatever asked.
[[noreturn]] void OutOfMemory() {
  static constexpr char kLine[] = "vorlanta-markup: out of memory\n";
  (void)!::write(STDERR_FILENO, kLine, sizeof kLine - 1);
  ::_exit(kBadInput);
}

void OutOfMemoryWithMessage(std::string_view /*narrow_message*/) { OutOfMemory(); }

// A refusal or a read error after some markup went out: the output is cut short there.
std::string Consequence(bool written) {
  return written ? "; the markup written before it is cut short there" : "; nothing was written";
}

int Generate(const vorlanta::cli::MarkupOptions& options) {
  using namespace vorlanta::cli;
  InputReader input(options.input_path);
  MarkupStream stream(options);
  std::string out = stream.Opening();
  std::string piece;
  bool written = false;
  while (input.Next(piece)) {
    if (!stream.Feed(piece, out)) {
      Complain(stream.Refusal() + Consequence(written));
      return kBadInput;
    }
    if (out.size() >= kHeldBack) {
      if (!WriteAll(out)) {
        Complain("cannot write the markup to standard output");
        return kBadInput;
      }
      out.clear();
      written = true;
    }
  }
  if (!input.Error().empty()) {
    Complain(input.Error() + (written ? Consequence(true) : std::string()));
    return kBadInput;
  }
  if (!stream.Finish(out)) {
    Complain(stream.Refusal() + Consequence(written));
    return kBadInput;
  }
  if (!WriteAll(out)) {
    Complain("cannot write the markup to standard output");
    return kBadInput;
  }
  return kDone;
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace vorlanta::cli;
  vorlanta::KeepLargeBlocksOnTheHeap();
  std::set_new_handler(&OutOfMemory);
  vorlanta::SetAllocationFailureReporter(&OutOfMemoryWithMessage);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ParsedOptions parsed = ParseOptions(arguments);
  if (!parsed.options) {
    Complain(parsed.error);
    std::fputs(UsageText().data(), stderr);
    return kBadArguments;
  }
  const MarkupOptions& options = *parsed.options;
  if (options.help) return WriteAll(UsageText()) ? kDone : kBadInput;
  return Generate(options);
}
