#include "show_preview.h"

#include "app/program_state.h"
#include "app/property_access.h"
#include "core/run_directory.h"
#include "core/text_operations.h"
#include "core/write_to_file.h"
#include "html_view.h"

namespace vorlanta {
namespace {

constexpr std::string_view kPageName = "\xD1\xDD\xCA\xBE.htm";  // 演示.htm
constexpr char kSeparator[] = {kPathSeparator, '\0'};

void NavigatePreview(const Text& path) {
  if (auto* view = dynamic_cast<HtmlViewControl*>(FindControl(kMainWindow, ids::超文本浏览框1))) {
    view->Navigate(path);
  }
}

}  // namespace

Text PreviewPagePath() {
  return JoinTexts(GetRunDirectory(), std::string_view(kSeparator), kPageName);
}

void ShowPreview() {
  {
    const Text path = PreviewPagePath();
    const Text code = ReadText(ids::编辑框6);
    const ByteSet bytes = ToBytes(code);
    WriteToFile(path, bytes.allocated() ? bytes : ByteSet::Empty());  // a failure shows nothing
  }
  // The path is built anew; the view goes to it whatever the write did.
  NavigatePreview(PreviewPagePath());
}

void ShowPreviewOnCreated() { ShowPreview(); }

}  // namespace vorlanta
