// SPDX-License-Identifier: MIT
#include "notice_page.h"

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/toolkit_text.h"

namespace vorlanta {
namespace {

using platform::ToToolkitText;

// Narrow texts, in the GBK code page.
// 这个页面让预览的页面进程停止了，没能显示。请修改代码后再次预览。
constexpr std::string_view kPageStopped =
    "\xD5\xE2\xB8\xF6\xD2\xB3\xC3\xE6\xC8\xC3\xD4\xA4\xC0\xC0\xB5\xC4\xD2\xB3\xC3\xE6\xBD\xF8\xB3"
    "\xCC"
    "\xCD\xA3\xD6\xB9\xC1\xCB\xA3\xAC\xC3\xBB\xC4\xDC\xCF\xD4\xCA\xBE\xA1\xA3\xC7\xEB\xD0\xDE\xB8"
    "\xC4"
    "\xB4\xFA\xC2\xEB\xBA\xF3\xD4\xD9\xB4\xCE\xD4\xA4\xC0\xC0\xA1\xA3";
constexpr std::string_view kWriteHeading =
    "\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xD4\xA4\xC0\xC0\xD2\xB3\xC3\xE6";  // 无法写入预览页面
constexpr std::string_view kReadHeading =
    "\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1\xD4\xA4\xC0\xC0\xD2\xB3\xC3\xE6";  // 无法读取预览页面
// The labels carry their own colon, so Line sets label and value side by side with nothing between
// them.
constexpr std::string_view kFileLabel = "\xCE\xC4\xBC\xFE\xA3\xBA";      // 文件：
constexpr std::string_view kReasonLabel = "\xD4\xAD\xD2\xF2\xA3\xBA";    // 原因：
constexpr std::string_view kSystemLabel =
    "\xCF\xB5\xCD\xB3\xB5\xC4\xCB\xB5\xC3\xF7\xA3\xBA";  // 系统的说明：
// The closing paragraph of the write, read and size notices; the notice for a stopped page leaves
// it out.
constexpr std::string_view kStale =
    "\xD4\xA4\xC0\xC0\xCF\xD4\xCA\xBE\xB5\xC4\xB2\xBB\xCA\xC7\xB5\xB1\xC7\xB0\xB4\xFA\xC2\xEB\xA1"
    "\xA3\xB4\xB0\xBF\xDA\xC8\xD4\xBF\xC9\xD5\xD5\xB3\xA3\xCA\xB9\xD3\xC3\xA3\xAC\xB8\xB4\xD6\xC6"
    "\xB4\xFA\xC2\xEB\xB2\xBB\xCA\xDC\xD3\xB0\xCF\xEC\xA1\xA3";  // 预览显示的不是当前代码。窗口仍可照常使用，复制代码不受影响。
constexpr std::string_view kEmptyName =
    "\xD2\xB3\xC3\xE6\xCE\xC4\xBC\xFE\xC3\xFB\xCE\xAA\xBF\xD5";  // 页面文件名为空
constexpr std::string_view kNotAFile =
    "\xB8\xC3\xC3\xFB\xB3\xC6\xB4\xA6\xB2\xBB\xCA\xC7\xC6\xD5\xCD\xA8\xCE\xC4\xBC\xFE\xA3\xA8\xCA"
    "\xC7\xCE\xC4\xBC\xFE\xBC\xD0\xA1\xA2\xB9\xDC\xB5\xC0\xA1\xA2\xC9\xE8\xB1\xB8\xBB\xF2\xCC\xD7"
    "\xBD\xD3\xD7\xD6\xA3\xA9";  // 该名称处不是普通文件（是文件夹、管道、设备或套接字）
constexpr std::string_view kReadOnly =
    "\xD2\xB3\xC3\xE6\xCE\xC4\xBC\xFE\xCA\xC7\xD6\xBB\xB6\xC1\xB5\xC4";  // 页面文件是只读的
constexpr std::string_view kInUse =
    "\xD2\xB3\xC3\xE6\xCE\xC4\xBC\xFE\xD5\xFD\xB1\xBB\xC6\xE4\xCB\xFB\xB3\xCC\xD0\xF2\xCB\xF8\xB6"
    "\xA8";  // 页面文件正被其他程序锁定
constexpr std::string_view kFolder =
    "\xCE\xC4\xBC\xFE\xBC\xD0\xB2\xBB\xB4\xE6\xD4\xDA\xBB\xF2\xB2\xBB\xBF\xC9\xD0\xB4\xC8"
    "\xEB";  // 文件夹不存在或不可写入
constexpr std::string_view kWriting =
    "\xD0\xB4\xC8\xEB\xD0\xC2\xC4\xDA\xC8\xDD\xCA\xA7\xB0\xDC";  // 写入新内容失败
constexpr std::string_view kReplacing =
    "\xCE\xDE\xB7\xA8\xD3\xC3\xD0\xC2\xC4\xDA\xC8\xDD\xCC\xE6\xBB\xBB\xD4\xAD\xD3\xD0\xD2\xB3\xC3"
    "\xE6";  // 无法用新内容替换原有页面
// The read notice passes this reason itself; the reasons above are picked by WhatFailed from the
// step that failed.
constexpr std::string_view kReading =
    "\xB6\xC1\xC8\xA1\xD2\xB3\xC3\xE6\xCE\xC4\xBC\xFE\xCA\xA7\xB0\xDC";  // 读取页面文件失败
constexpr std::string_view kStopped =
    "\xD4\xA4\xC0\xC0\xD2\xD1\xCD\xA3\xD6\xB9\xA3\xBA\xCD\xF8\xD2\xB3\xD2\xFD\xC7\xE6\xB5\xC4\xB8"
    "\xA8\xD6\xFA\xBD\xF8\xB3\xCC\xB2\xBB\xBF\xC9\xD3\xC3\xA1\xA3\xC7\xEB\xD6\xD8\xD0\xC2\xC6\xF4"
    "\xB6\xAF\xB3\xCC\xD0\xF2\xA1\xA3";  // 预览已停止：网页引擎的辅助进程不可用。请重新启动程序。

constexpr std::string_view kTooLargeHeading =
    "\xD2\xB3\xC3\xE6\xCC\xAB\xB4\xF3\xA3\xAC\xD4\xA4\xC0\xC0\xCE\xDE\xB7\xA8\xCF\xD4\xCA"
    "\xBE";  // 页面太大，预览无法显示
constexpr std::string_view kSizeLabel = "\xB4\xF3\xD0\xA1\xA3\xBA";  // 大小：
// The space at the start parts the unit from the number: 70000000 bytes read as "70000000 字节".
constexpr std::string_view kBytes = " \xD7\xD6\xBD\xDA";             // " 字节"
// The limit goes between this text and the next, whose spaces set it off: with 64 << 20 the line
// reads "预览最多显示 67108864 字节的页面" and so on.
constexpr std::string_view kAtMost =
    "\xD4\xA4\xC0\xC0\xD7\xEE\xB6\xE0\xCF\xD4\xCA\xBE ";  // "预览最多显示 "
constexpr std::string_view kAtMostEnd =
    " \xD7\xD6\xBD\xDA\xB5\xC4\xD2\xB3\xC3\xE6\xA3\xBB\xD2\xB3\xC3\xE6\xCE\xC4\xBC\xFE\xD2"
    "\xD1\xD5\xD5\xB3\xA3\xD0\xB4\xC8\xEB\xA1\xA3";  // " 字节的页面；页面文件已照常写入。"

// Without a default label, a compiler that checks switches over enumerations can point out a step
// added later but not handled here.
std::string_view WhatFailed(WriteStep step) {
  switch (step) {
    case WriteStep::kName: return kEmptyName;
    case WriteStep::kKind: return kNotAFile;
    case WriteStep::kReadOnly: return kReadOnly;
    case WriteStep::kInUse: return kInUse;
    case WriteStep::kFolder: return kFolder;
    case WriteStep::kWriting: return kWriting;
    case WriteStep::kReplacing: return kReplacing;
    case WriteStep::kNone: break;
  }
  // Reached for kNone, where no step failed: the notice would then carry the reason's label with
  // nothing after it.
  return {};
}

// A value as the page is to hold it, character for character: the HTML parser would read a CR as
// an LF, and white space as one space.
QString Line(std::string_view label, const QString& value) {
  // Escaping has to come first: done after the replacement, it would turn "&#13;" into "&amp;#13;"
  // and the page would show the reference as text. A value of "a<", a CR and "b" becomes
  // "a&lt;&#13;b".
  QString escaped = value.toHtmlEscaped();
  escaped.replace(u'\r', QStringLiteral("&#13;"));
  // Both texts go in with one call to arg, so a path that itself holds "%1" stays as it is;
  // chained calls would search the text already put in. The label is not escaped and must hold no
  // markup.
  return QStringLiteral("<p><b>%1</b><span style=\"white-space:pre-wrap\">%2</span></p>")
      .arg(ToToolkitText(label), escaped);
}

// A page of the program's own: a heading in red, then the body's lines.
QString NoticePage(std::string_view heading, const QString& lines) {
  // The lines go in as markup, so callers escape the values in them first, while the heading is
  // escaped here. A percent sign followed by a digit in the style rules would be taken for a place
  // to fill.
  return QStringLiteral(
             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
             "body{font:13px sans-serif;margin:10px;color:#222}"
             "h1{font-size:15px;color:#b00020;margin:0 0 6px}p{margin:3px 0}"
             "</style></head><body><h1>%1</h1>%2</body></html>")
      .arg(ToToolkitText(heading).toHtmlEscaped(), lines);
}

// A failed file: the heading, the file, the reason, the system's own words where it gave any,
// and what it means for the user.
QString Notice(std::string_view heading, const QString& path, std::string_view reason, int error) {
  QString lines = Line(kFileLabel, path);
  lines += Line(kReasonLabel, ToToolkitText(reason));
  // Zero means that the system gave no reason, and the line is left out. The text of strerror is
  // in the locale's encoding, not in the code page of the constants above, hence the other
  // conversion.
  if (error != 0) lines += Line(kSystemLabel, QString::fromLocal8Bit(std::strerror(error)));
  lines += QStringLiteral("<p>%1</p>").arg(ToToolkitText(kStale).toHtmlEscaped());
  return NoticePage(heading, lines);
}

}  // namespace

QString WriteFailureNotice(const Text& page_path, const WriteOutcome& outcome) {
  // The step gives the reason and the error number the system's words: kFolder with EILSEQ shows
  // the folder reason, then the system's text for EILSEQ.
  return Notice(kWriteHeading, ToToolkitText(page_path), WhatFailed(outcome.step), outcome.error);
}

// PageFiles::Serve calls this for the page itself, with errno copied right after the open failed;
// a page that is not a regular file arrives as EINVAL.
QString ReadFailureNotice(const QString& page_path, int error) {
  return Notice(kReadHeading, page_path, kReading, error);
}

// Builds its lines without Notice, since it adds the size and has no error number to explain. The
// limit comes from the caller, so the text follows whatever limit was applied.
QString PageTooLargeNotice(const Text& page_path, std::size_t bytes, std::size_t largest) {
  QString lines = Line(kFileLabel, ToToolkitText(page_path));
  lines += Line(kSizeLabel, QString::number(bytes) + ToToolkitText(kBytes));
  lines += Line(kReasonLabel,
                ToToolkitText(kAtMost) + QString::number(largest) + ToToolkitText(kAtMostEnd));
  lines += QStringLiteral("<p>%1</p>").arg(ToToolkitText(kStale).toHtmlEscaped());
  return NoticePage(kTooLargeHeading, lines);
}

// The heading holds the whole message, so the body stays empty.
QString PageStoppedNotice() { return NoticePage(kPageStopped, QString()); }

// The view is of a constant, so it stays valid as long as the program runs; the bytes are still
// narrow and the caller converts them.
std::string_view EngineStoppedText() { return kStopped; }

}  // namespace vorlanta
