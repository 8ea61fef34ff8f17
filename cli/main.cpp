// SPDX-License-Identifier: MIT
// vorlanta-markup: prints the glow markup that Vorlanta's window builds, for a text on standard
// input or in files, without the window.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/memory.h"
#include "input_chain.h"
#include "markup_stream.h"
#include "options.h"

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

// Writes the bytes to standard output; on failure says why, with the system's reason, and gives
// false.
bool WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      Complain(std::string("cannot write to standard output: ") +
               (put < 0 ? std::strerror(errno) : "it takes no bytes"));
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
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

// Why the stream refused the text, with the byte's offset in the input that holds it (a
// byte-order mark dropped counts); with several inputs, or a named one, that input comes first.
std::string Refusal(const vorlanta::cli::MarkupStream& stream,
                    const vorlanta::cli::InputChain& input) {
  const auto place = input.Locate(stream.RefusedOffset());
  const std::string reason = stream.RefusalAt(place.offset);
  return input.Named() ? place.input + ": " + reason : reason;
}

int Generate(const vorlanta::cli::MarkupOptions& options) {
  using namespace vorlanta::cli;
  InputChain input(options.input_paths);
  MarkupStream stream(options);
  std::string out = stream.Opening();
  std::string piece;
  bool written = false;
  while (input.Next(piece)) {
    if (!stream.Feed(piece, out)) {
      Complain(Refusal(stream, input) + Consequence(written));
      return kBadInput;
    }
    if (out.size() >= kHeldBack) {
      if (!WriteAll(out)) return kBadInput;
      out.clear();
      written = true;
    }
  }
  if (!input.Error().empty()) {
    Complain(input.Error() + (written ? Consequence(true) : std::string()));
    return kBadInput;
  }
  if (!stream.Finish(out)) {
    Complain(Refusal(stream, input) + Consequence(written));
    return kBadInput;
  }
  return WriteAll(out) ? kDone : kBadInput;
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
    std::fputs(UsageHint().data(), stderr);
    return kBadArguments;
  }
  const MarkupOptions& options = *parsed.options;
  if (options.help) return WriteAll(UsageText()) ? kDone : kBadInput;
  if (options.version) return WriteAll(VersionText()) ? kDone : kBadInput;
  return Generate(options);
}
