#include "show_preview.h"

#include "app/program_state.h"
#include "app/property_access.h"
#include "core/run_directory.h"
#include "core/text_operations.h"
#include "core/write_to_file.h"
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
void ShowPreview() {
  WriteOutcome outcome;
  {
    const Text path = PreviewPagePath();
    const Text code = ReadText(ids::编辑框6);
    const ByteSet bytes = ToBytes(code);
    outcome = WriteFileReplacing(path, {bytes.allocated() ? &bytes : &ByteSet::Empty()});
  }
  HtmlViewControl* view = PreviewView();
  if (view == nullptr) return;
  const Text path = PreviewPagePath();
  if (outcome.written()) {
    view->Navigate(path);
  } else {
    view->ShowNotice(WriteFailureNotice(path, outcome));
  }
}

void ShowPreviewOnCreated() { ShowPreview(); }

}  // namespace vorlanta
