// SPDX-License-Identifier: MIT
#include "html_view.h"

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/narrow_codec.h"
#include "core/run_directory.h"
#include "engine_start.h"
#include "held_picture.h"
#include "no_page_windows.h"
#include "notice_page.h"
#include "own_scripts.h"
#include "page_files.h"
#include "page_scheme.h"
#include "platform/toolkit_text.h"
#include "silent_page.h"

namespace vorlanta {
namespace {

using platform::ToToolkitText;

// Text sizes from smallest to largest, as zoom factors.
constexpr double kTextSizes[] = {0.7, 0.85, 1.0, 1.15, 1.3};

// A script of ours, run in a world of its own in every page and frame as soon as its document
// exists.
QWebEngineScript OwnScript(const QString& name, const QString& source) {
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setRunsOnSubFrames(true);
  return script;
}

// Draws the glow filter, which today's engines ignore, from the page's own style attributes.
QWebEngineScript GlowScript() {
  return OwnScript(QStringLiteral("vorlanta-glow"), GlowScriptSource());
}

// Keeps the page out of layout until it has been parsed and the glow drawn.
QWebEngineScript HoldScript() {
  return OwnScript(QStringLiteral("vorlanta-hold"), HoldScriptSource());
}

// Shows a page file in place of the page shown, where that gives what a load gives.
QWebEngineScript InPlaceScript() {
  return OwnScript(QStringLiteral("vorlanta-in-place"), InPlaceScriptSource());
}

// Keeps the page's own colour, date and file pickers and lists from opening over the window.
QWebEngineScript NoPickersScript() {
  return OwnScript(QStringLiteral("vorlanta-no-pickers"), NoPickersScriptSource());
}

// The view's own private profile: nothing is kept on disk and nothing is cached, so each
// navigation to the same file shows what the file holds now. Its page files come through the
// page scheme, served by the view's own page server, which the profile owns from here on.
QWebEngineProfile* MakePreviewProfile(PageFiles* files) {
  auto* made = new QWebEngineProfile();
  made->setHttpCacheType(QWebEngineProfile::NoCache);
  made->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  made->scripts()->insert(GlowScript());
  made->scripts()->insert(HoldScript());
  made->scripts()->insert(NoPickersScript());
  made->scripts()->insert(InPlaceScript());
  files->setParent(made);
  made->installUrlSchemeHandler(kPageScheme, files);
  return made;
}

bool HasScheme(const QString& address) {
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return scheme.match(address).hasMatch();
}

// A narrow path as the file system names it, made absolute against the current folder. The run
// directory keeps the bytes the file system gave it, also where they are no valid UTF-8.
QByteArray NativeAbsolutePath(const Text& path) {
  const std::string native = ToNativePath(path.view());
  if (!native.empty() && native.front() == '/') return QByteArray::fromStdString(native);
  const std::unique_ptr<char, decltype(&std::free)> here(getcwd(nullptr, 0), &std::free);
  QByteArray folder = here ? QByteArray(here.get()) : QByteArrayLiteral("/");
  if (!folder.endsWith('/')) folder += '/';
  return folder + QByteArray::fromStdString(native);
}

}  // namespace

QUrl AddressToUrl(const Text& address, const Text& help_file) {
  if (!help_file.empty()) {
    return QUrl(QStringLiteral("its:%1::%2").arg(ToToolkitText(help_file), ToToolkitText(address)));
  }
  const QString text = ToToolkitText(address);
  if (!HasScheme(text)) return PageUrl(NativeAbsolutePath(address));
  const QUrl url(text);
  return url.isLocalFile() ? PageUrl(url.toLocalFile()) : url;
}

HtmlViewControl::HtmlViewControl(WindowId window, const ControlRecord& record, QWidget* host)
    : Control(window, record, host),
      view_(new QWebEngineView(host)),
      files_(new PageFiles()),
      profile_(MakePreviewProfile(files_)) {
  const auto& properties = record.As<HtmlViewProperties>();
  host->setAutoFillBackground(true);
  QPalette palette = host->palette();
  palette.setColor(QPalette::Window, Qt::white);
  host->setPalette(palette);
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  host->setFocusProxy(view_);

  view_->setContextMenuPolicy(Qt::NoContextMenu);  // its entries lead to dialogs
  new NoPageWindows(view_);
  held_ = new HeldPicture(view_);
  MakePage();
  if (!properties.address.empty()) Navigate(Text(properties.address));
}

// The pages go before their profile: the view and every page it still holds, then the profile
// with its page server.
HtmlViewControl::~HtmlViewControl() {
  delete view_;
  delete profile_;
}

void HtmlViewControl::MakePage() {
  const auto& properties = record().As<HtmlViewProperties>();
  GuardedPage* page =
      properties.silent ? new SilentPage(profile_, view_) : new GuardedPage(profile_, view_);
  page->setBackgroundColor(Qt::white);
  // A page whose process has died is replaced once the engine has finished with it, so that the
  // next navigation gets a new process with the glow script in it.
  connect(page, &QWebEnginePage::renderProcessTerminated, this, [this, page] {
    if (page == page_) QTimer::singleShot(0, this, &HtmlViewControl::ReplacePage);
  });
  // What the view showed stays on screen while the next page loads, until that page has drawn.
  connect(page, &QWebEnginePage::loadStarted, held_, &HeldPicture::Hold);
  connect(page, &GuardedPage::shown, this, [this, page] {
    if (page == page_) held_->ReleaseWhenDrawn(page);
  });
  connect(page, &GuardedPage::shown, this, &HtmlViewControl::shown);
  connect(page, &GuardedPage::sending, this, [this](const QUrl& url, const QByteArray& bytes) {
    files_->HoldPage(PageFileNativePath(url), bytes);
  });
  // A new page is blank until it has loaded: the one before stays on screen meanwhile.
  if (page_ != nullptr) held_->Hold();
  view_->setPage(page);
  if (page_ != nullptr) page_->deleteLater();
  page_ = page;
  ApplySettings(properties);
}

// The new page shows again what the old one was asked to show last (the newest code, also when
// it was asked for while the old page was dying). When that ends the new process too, a notice
// says so; when even the notice cannot be shown, the engine cannot run pages any more, and the
// preview says in words that the program must be started again. No loop: each new request may
// cost at most three processes.
void HtmlViewControl::ReplacePage() {
  if (stopped_) return;
  MakePage();
  ++deaths_;
  if (deaths_ == 1) {
    // Once the new page has settled in the view and the old one is gone.
    QTimer::singleShot(0, this, [this] {
      if (show_again_ && !stopped_) show_again_();
    });
  } else if (deaths_ == 2) {
    page_->ShowHtml(PageStoppedNotice());
  } else {
    ShowStopped();
  }
}

void HtmlViewControl::ShowStopped() {
  stopped_ = true;
  held_->Drop();
  auto* notice = new QLabel(platform::ToToolkitText(EngineStoppedText()), view_->parentWidget());
  notice->setWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->setMargin(12);
  notice->setStyleSheet(QStringLiteral("background: white; color: #b00020;"));
  view_->hide();
  view_->parentWidget()->layout()->addWidget(notice);
}

void HtmlViewControl::Request(std::function<void()> show) {
  deaths_ = 0;
  show_again_ = std::move(show);
  if (!stopped_) show_again_();
}

// Offline mode has no counterpart here: the view always loads what it is sent to.
void HtmlViewControl::ApplySettings(const HtmlViewProperties& properties) {
  QWebEngineSettings* settings = view_->page()->settings();
  // The page files are written in the narrow code page and declare none; the page scheme
  // declares it for them, and this is the fallback for anything else.
  settings->setDefaultTextEncoding(QString::fromLatin1(narrow::kCodePageName));
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  const auto size = static_cast<std::size_t>(std::clamp(properties.font_size, 0, 4));
  view_->page()->setZoomFactor(kTextSizes[size]);
}

void HtmlViewControl::Navigate(const Text& address, const Text& help_file, const Text& frame) {
  const QUrl url = AddressToUrl(address, help_file);
  if (IsPageUrl(url)) files_->AllowFolderOf(PageFileNativePath(url));
  if (frame.empty()) {
    Request([this, url] { page_->Open(url); });
    return;
  }
  // A named frame of the page loads the address; without such a frame the page itself does.
  const QString script =
      QStringLiteral(
          "(function(name, url) {"
          "  var target = window.frames[name];"
          "  if (target) { target.location.href = url; } else { location.href = url; }"
          "})(%1, %2);")
          .arg(QStringLiteral("decodeURIComponent('%1')")
                   .arg(QString::fromLatin1(QUrl::toPercentEncoding(ToToolkitText(frame)))),
               QStringLiteral("decodeURIComponent('%1')")
                   .arg(QString::fromLatin1(QUrl::toPercentEncoding(url.toString()))));
  page_->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

// A page process keeps most of the memory that a large page took after the page is gone (1.4 GB
// after 16 MB of input), and gives it back only when it ends: after a large page, a page far
// smaller gets a new page, and with it a new process.
void HtmlViewControl::LeaveLargePageBehind(qsizetype next_bytes) {
  constexpr qsizetype kLargePage = 8 << 20;
  if (shown_bytes_ >= kLargePage && next_bytes <= shown_bytes_ / 4 && !stopped_) MakePage();
  shown_bytes_ = next_bytes;
}

void HtmlViewControl::ShowPage(const Text& path, const Text& bytes) {
  if (bytes.size() > kLargestPageShown) {
    ShowNotice(PageTooLargeNotice(path, bytes.size(), kLargestPageShown));
    return;
  }
  const QUrl url = AddressToUrl(path);
  const QByteArray held(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const qsizetype shown = shown_bytes_;
  LeaveLargePageBehind(held.size());
  Request([this, url, held, shown] { page_->Show(url, held, shown); });
}

void HtmlViewControl::ShowNotice(const QString& html) {
  LeaveLargePageBehind(html.size());
  Request([this, html] { page_->ShowHtml(html); });
}

std::unique_ptr<Control> MakeHtmlView(WindowId window, const ControlRecord& record,
                                      QWidget* parent) {
  // Without its helper process the engine would end the program; the view is not made instead.
  if (!EngineCanStart()) return nullptr;
  return std::make_unique<HtmlViewControl>(window, record, new QWidget(parent));
}

}  // namespace vorlanta
