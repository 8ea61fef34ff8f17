// SPDX-License-Identifier: MIT
#include "show_preview.h"

#include "app/window_properties.h"
#include "core/run_directory.h"
#include "core/text_operations.h"
#include "core/write_to_file.h"
#include "forms/program_state.h"
#include "html_view.h"
#include "notice_page.h"

namespace vorlanta {
namespace {

constexpr std::string_view kPageName = "\xD1\xDD\xCA\xBE.htm";  // 演示.htm
constexpr char kSeparator[] = {kPathSeparator, '\0'};

HtmlViewControl* PreviewView() {
  return dynamic_cast<HtmlViewControl*>(FindControl(kMainWindow, ids::超文本浏览框1));
}

}  // namespace

Text PreviewPagePath() {
  return JoinTexts(GetRunDirectory(), std::string_view(kSeparator), kPageName);
}

// A page that could not be written is not shown stale: the preview says why instead.
// The view shows the page from the bytes just written, so another program writing the same file
// meanwhile (a second copy of Vorlanta in the same folder) does not change what this one shows.
void ShowPreview() {
  const Text path = PreviewPagePath();
  const Text code = ReadText(ids::编辑框6);
  const WriteOutcome outcome = WriteFileReplacing(path, code.view());
  HtmlViewControl* view = PreviewView();
  if (view == nullptr) return;
  if (outcome.written()) {
    view->ShowPage(path, code);
  } else {
    view->ShowNotice(WriteFailureNotice(path, outcome));
  }
}

void ShowPreviewOnCreated() { ShowPreview(); }

}  // namespace vorlanta
