// SPDX-License-Identifier: MIT
#include "held_picture.h"

#include <QPainter>
#include <QWebEngineScript>

namespace vorlanta {
namespace {

constexpr int kLongestHeldAfterShownMs = 3000;
constexpr int kAskEveryMs = 8;

// A widget that paints a picture and nothing else, and lets the mouse through.
class Picture : public QWidget {
 public:
  Picture(QWidget* parent, const QPixmap* pixmap) : QWidget(parent), pixmap_(pixmap) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, *pixmap_); }

 private:
  const QPixmap* pixmap_;
};

}  // namespace

HeldPicture::HeldPicture(QWebEngineView* view) : QObject(view), view_(view) {
  at_the_latest_.setSingleShot(true);
  at_the_latest_.setInterval(kLongestHeldAfterShownMs);
  connect(&at_the_latest_, &QTimer::timeout, this, &HeldPicture::Drop);
}

// The view goes before its parent, and the picture lies in that parent: left behind, it would
// paint a pixmap that is gone.
HeldPicture::~HeldPicture() { delete picture_; }

void HeldPicture::Hold() {
  ++releases_;  // a release under way is for a page that is no longer the one coming
  at_the_latest_.stop();
  if (picture_ != nullptr && picture_->isVisible()) return;
  if (!view_->isVisible() || view_->parentWidget() == nullptr) return;
  if (picture_ == nullptr) picture_ = new Picture(view_->parentWidget(), &pixmap_);
  pixmap_ = view_->grab();
  picture_->setGeometry(view_->geometry());
  picture_->show();
  picture_->raise();
}

// Two frames begun: the first of them holds the page as it is now, and has been handed to the
// view by the time the second begins. The page is asked until it says so.
void HeldPicture::ReleaseWhenDrawn(QWebEnginePage* page) {
  if (picture_ == nullptr || !picture_->isVisible()) return;
  const quint64 release = ++releases_;
  at_the_latest_.start();
  page->runJavaScript(
      QStringLiteral("self.vorlantaFramesDrawn = false; requestAnimationFrame(() => "
                     "requestAnimationFrame(() => { self.vorlantaFramesDrawn = true; "
                     "})); 0"),
      QWebEngineScript::ApplicationWorld);
  AskWhetherDrawn(page, release);
}

void HeldPicture::AskWhetherDrawn(QWebEnginePage* page, quint64 release) {
  page->runJavaScript(QStringLiteral("self.vorlantaFramesDrawn === true"),
                      QWebEngineScript::ApplicationWorld,
                      [this, alive = QPointer<HeldPicture>(this),
                       page = QPointer<QWebEnginePage>(page), release](const QVariant& drawn) {
                        if (alive == nullptr || page == nullptr || release != releases_) return;
                        if (drawn.toBool()) {
                          Drop();
                        } else {
                          QTimer::singleShot(kAskEveryMs, this, [this, page, release] {
                            if (page != nullptr && release == releases_)
                              AskWhetherDrawn(page, release);
                          });
                        }
                      });
}

void HeldPicture::Drop() {
  at_the_latest_.stop();
  if (picture_ != nullptr) picture_->hide();
  pixmap_ = QPixmap();
}

}  // namespace vorlanta
