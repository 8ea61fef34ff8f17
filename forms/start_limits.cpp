// SPDX-License-Identifier: MIT
#include "start_limits.h"

#include <QApplication>

#include <cstdio>
#include <string>

#include "core/text_operations.h"
#include "platform/address_space.h"
#include "platform/message_box.h"

namespace vorlanta {
namespace {

// Compares the process's address-space limit with what the web engine needs and reports a limit
// that is too low. A line goes to standard error first; an error box follows only if the limit
// leaves room for the toolkit, its message joined from the two narrow-encoded pieces below with
// the megabyte figure between them.
constexpr std::string_view kTitle = "\xB4\xED\xCE\xF3";  // 错误
// 可用的地址空间不足：限制为 N MB，网页引擎至少需要 6144 MB。请放宽地址空间限制（ulimit
// -v）后再启动程序。
constexpr std::string_view kHead =
    "\xBF\xC9\xD3\xC3\xB5\xC4\xB5\xD8\xD6\xB7\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3\xA3\xBA\xCF\xDE\xD6"
    "\xC6\xCE\xAA ";
constexpr std::string_view kTail =
    " MB\xA3\xAC\xCD\xF8\xD2\xB3\xD2\xFD\xC7\xE6\xD6\xC1\xC9\xD9\xD0\xE8\xD2\xAA 6144 "
    "MB\xA1\xA3\xC7\xEB\xB7\xC5\xBF\xED\xB5\xD8\xD6\xB7\xBF\xD5\xBC\xE4\xCF\xDE\xD6\xC6\xA3\xA8"
    "ulimit -v\xA3\xA9\xBA\xF3\xD4\xD9\xC6\xF4\xB6\xAF\xB3\xCC\xD0\xF2\xA1\xA3";

// Below this the toolkit itself cannot be trusted to start, and the line on the terminal is all.
constexpr std::uint64_t kEnoughForABox = std::uint64_t{3} << 30;

}  // namespace

bool RefuseTightAddressSpace() {
  const auto limit = platform::AddressSpaceLimit();
  // No limit at all passes, and so does a limit of exactly 6 GB.
  if (!limit || *limit >= platform::kAddressSpaceTheEngineNeeds) return false;
  // The shift drops any part of a megabyte: a limit of 5 GB is reported as 5120, against the 6144
  // needed.
  const std::uint64_t megabytes = *limit >> 20;
  std::fprintf(stderr,
               "vorlanta: the address-space limit (%llu MB, ulimit -v) is below the %llu MB that "
               "the web engine needs; start the program with a higher limit or none\n",
               static_cast<unsigned long long>(megabytes),
               static_cast<unsigned long long>(platform::kAddressSpaceTheEngineNeeds >> 20));
  std::fflush(stderr);
  if (*limit >= kEnoughForABox) {
    // QApplication takes argc by reference and needs it and argv to stay valid for its whole life,
    // hence the statics. The application itself ends with this block.
    static int argc = 1;
    static char name[] = "vorlanta";
    static char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    const std::string number = std::to_string(megabytes);
    platform::ShowErrorBox(Text(kTitle), JoinTexts(kHead, number, kTail));
  }
  return true;
}

}  // namespace vorlanta
