// SPDX-License-Identifier: MIT
#pragma once
// The HTML view: an embedded web view that loads a page by its path or address.

#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstddef>
#include <functional>
#include <memory>

#include "core/text.h"
#include "forms/control.h"
#include "guarded_page.h"
#include "held_picture.h"
#include "page_files.h"

namespace vorlanta {

// The largest page file that the preview tries to show; a larger one is written all the same, and
// a notice says that the preview cannot show it. A page process has room for some 4 GB of a
// page's document, and a page of prose in glow markup takes some 40 bytes of it for each byte of
// the page: 95 MB of such a page showed in a page process of its own (after some 40 s), 101 MB
// ended the page process each time it was tried, and 89 MB ended one that still held the 77 MB
// page before it. The limit leaves room for what a page process still holds of the page before,
// and for markup heavier than prose.
inline constexpr std::size_t kLargestPageShown = 64 << 20;

class HtmlViewControl : public Control {
  Q_OBJECT
 public:
  HtmlViewControl(WindowId window, const ControlRecord& record, QWidget* host);
  ~HtmlViewControl() override;
  HtmlViewControl(const HtmlViewControl&) = delete;
  HtmlViewControl& operator=(const HtmlViewControl&) = delete;

  // Starts loading the address and returns at once. A plain local path is an address; with a help
  // file the address names a page inside it; a frame names the frame to load into.
  void Navigate(const Text& address, const Text& help_file = {}, const Text& frame = {});

  // Goes to the page file at the path, shown from these bytes (what was just written to it).
  void ShowPage(const Text& path, const Text& bytes);

  // Shows a page of the program's own (a notice of what went wrong) in place of a page file.
  void ShowNotice(const QString& html);

  [[nodiscard]] QWebEngineView* view() const noexcept { return view_; }
  // The view's page now: made anew when its process dies.
  [[nodiscard]] GuardedPage* page() const noexcept { return page_; }

 signals:
  // The page asked for last is shown, by whichever page the view has now (see GuardedPage).
  void shown(bool ok);

 private:
  void MakePage();
  void ReplacePage();
  void ShowStopped();
  // A new thing to show: shown now, and again once should the page's process die meanwhile.
  void Request(std::function<void()> show);
  void ApplySettings(const HtmlViewProperties& properties);
  void LeaveLargePageBehind(qsizetype next_bytes);

  QWebEngineView* view_;
  // The view's own page state: its page server (which the profile owns) and its private
  // profile, which outlives every page of the view.
  PageFiles* files_;
  QWebEngineProfile* profile_;
  GuardedPage* page_ = nullptr;  // the view's page, a child of the view
  HeldPicture* held_ = nullptr;  // over the view while a page loads, a child of the view
  std::function<void()> show_again_;
  int deaths_ = 0;             // page processes lost since the last request
  bool stopped_ = false;       // the engine runs no pages any more: the preview says so for good
  qsizetype shown_bytes_ = 0;  // the size of the page file shown last
};

// An empty result when the web engine cannot start on this machine.
std::unique_ptr<Control> MakeHtmlView(WindowId window, const ControlRecord& record,
                                      QWidget* parent);

// The address the view goes to for a narrow address, help file and frame-less navigation.
QUrl AddressToUrl(const Text& address, const Text& help_file = {});

}  // namespace vorlanta
