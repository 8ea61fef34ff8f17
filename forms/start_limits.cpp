// SPDX-License-Identifier: MIT
#include "start_limits.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/text_operations.h"
#include "platform/address_space.h"
#include "platform/message_box.h"
#include "platform/termination_signals.h"
#include "platform/toolkit_notices.h"
#include "program.h"

namespace vorlanta {
namespace {

// 可用的地址空间不足：限制为 N MB，网页引擎至少需要 M MB。请放宽地址空间限制（ulimit -v）后再
// 启动程序。
constexpr std::string_view kHead =
    "\xBF\xC9\xD3\xC3\xB5\xC4\xB5\xD8\xD6\xB7\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3\xA3\xBA\xCF\xDE\xD6"
    "\xC6\xCE\xAA ";
constexpr std::string_view kMiddle =
    " MB\xA3\xAC\xCD\xF8\xD2\xB3\xD2\xFD\xC7\xE6\xD6\xC1\xC9\xD9\xD0\xE8\xD2\xAA ";
constexpr std::string_view kTail =
    " MB\xA1\xA3\xC7\xEB\xB7\xC5\xBF\xED\xB5\xD8\xD6\xB7\xBF\xD5\xBC\xE4\xCF\xDE\xD6\xC6\xA3\xA8"
    "ulimit -v\xA3\xA9\xBA\xF3\xD4\xD9\xC6\xF4\xB6\xAF\xB3\xCC\xD0\xF2\xA1\xA3";

}  // namespace

void RefuseTightAddressSpace() {
  const auto limit = platform::AddressSpaceLimit();
  if (!limit || *limit >= platform::kAddressSpaceTheEngineNeeds) return;
  const std::string megabytes = std::to_string(*limit >> 20);
  const std::string needed = std::to_string(platform::kAddressSpaceTheEngineNeeds >> 20);
  std::fprintf(stderr,
               "vorlanta: the address-space limit (%s MB, ulimit -v) is below the %s MB that the "
               "web engine needs; start the program with a higher limit or none\n",
               megabytes.c_str(), needed.c_str());
  std::fflush(stderr);
  // With less room than this left, the toolkit's X11 platform itself cannot be had, and the line
  // above is all there is.
  constexpr std::uint64_t kRoomForTheBox = std::uint64_t{64} << 20;
  if (*limit < platform::AddressSpaceInUse() + kRoomForTheBox) std::_Exit(255);
  // The toolkit alone, without the web engine, which would not start, and without OpenGL, which
  // a box has no use for: under a limit of a few hundred megabytes the graphics driver that the
  // toolkit's X11 platform (and its offscreen one, where there is an X server) loads for it fails
  // to load or ends the program.
  qputenv("QT_XCB_GL_INTEGRATION", "none");
  qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
  platform::HoldBackNoOpenGlNotice();
  static int argc = 1;
  static char name[] = "vorlanta";
  static char* argv[] = {name, nullptr};
  static const QApplication application(argc, argv);
  platform::OnTerminationSignal([] { platform::AnswerShownBox(); });
  ReportRuntimeError(JoinTexts(kHead, megabytes, kMiddle, needed, kTail), 0);
}

}  // namespace vorlanta
