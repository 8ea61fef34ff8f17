// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "core/file_descriptor.h"

// Starts a program with its three standard streams on pipes and exchanges bytes with it until it
// closes its outputs. RunChild spawns the child, gives up the child's pipe ends, then lets one
// thread write the input, another read standard error and the calling thread read standard output.
// Both threads are joined before waitpid collects the exit status.
extern char** environ;

namespace vorlanta::testing {
namespace {

// A new pipe; the test cannot go on without one.
Pipe NewPipe() {
  std::optional<Pipe> pipe = OpenPipe();
  if (!pipe) throw std::runtime_error("pipe2 failed");
  return std::move(*pipe);
}

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Zero means that no write end is left open; a failed read also ends here, with the bytes
    // gathered so far.
    if (got <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // the child stopped reading
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& input) {
  // The write then fails with EPIPE instead, which ends WriteAll. The setting holds for the whole
  // process from here on.
  std::signal(SIGPIPE, SIG_IGN);  // a child that exits early must not end the test
  Pipe in = NewPipe();
  Pipe out = NewPipe();
  Pipe err = NewPipe();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read_end.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.write_end.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.write_end.get(), STDERR_FILENO);

  // The strings must stay unchanged until the spawn, because argv points into their storage.
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  // While the parent held a write end of out or err, ReadAll would never see the end of that pipe.
  in.read_end.Reset();
  out.write_end.Reset();
  err.write_end.Reset();

  ChildResult result;
  // Feed and drain at once, so that neither side waits on a full pipe.
  std::thread feeder([&] {
    WriteAll(in.write_end.get(), input);
    // This close is the child's end of input; a child that reads to the end would otherwise wait
    // forever, and the reads below with it.
    in.write_end.Reset();
  });
  std::thread error_reader([&] { result.err = ReadAll(err.read_end.get()); });
  result.out = ReadAll(out.read_end.get());
  error_reader.join();
  feeder.join();

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace vorlanta::testing
