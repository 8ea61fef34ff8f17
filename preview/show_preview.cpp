// SPDX-License-Identifier: MIT
#include "show_preview.h"

#include "app/window_properties.h"
#include "forms/routine_access.h"
#include "html_view.h"
#include "notice_page.h"
#include "page_folder_setting.h"

namespace vorlanta {
namespace {

HtmlViewControl* PreviewView() {
  return FindControlAs<HtmlViewControl>(kMainWindow, ids::超文本浏览框1);
}

// Where the page goes, for the whole run: it remembers which folders it has cleaned.
PagePlace& ThePagePlace() {
  static PagePlace place(setting::kPageInUserFolder);
  return place;
}

}  // namespace

// A page that could not be written is not shown stale: the preview says why instead.
// The view shows the page from the bytes just written, so another program writing the same file
// meanwhile (a second copy of Vorlanta in the same folder) does not change what this one shows.
void ShowPreview() {
  const Text code = ReadText(ids::编辑框6);
  const PagePlace::Written page = ThePagePlace().Write(code.view());
  HtmlViewControl* view = PreviewView();
  if (view == nullptr) return;
  if (page.outcome.written()) {
    view->ShowPage(page.path, code);
  } else {
    view->ShowNotice(WriteFailureNotice(page.path, page.outcome));
  }
}

void ShowPreviewOnCreated() { ShowPreview(); }

}  // namespace vorlanta
