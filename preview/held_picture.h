// SPDX-License-Identifier: MIT
#pragma once
// The picture of the page shown, laid over the view while the next page loads: the engine shows
// a page that is still being parsed as a blank area once it has waited a moment for it, and a
// large page takes seconds. The picture goes as soon as the new page has drawn its first frame.

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace vorlanta {

class HeldPicture : public QObject {
  Q_OBJECT
 public:
  // Over this view, in its parent; a child of the view.
  explicit HeldPicture(QWebEngineView* view);
  // The picture goes with its holder: it paints the holder's pixmap.
  ~HeldPicture() override;
  HeldPicture(const HeldPicture&) = delete;
  HeldPicture& operator=(const HeldPicture&) = delete;

  // Lays the picture of what the view shows now over it, unless one is laid there already (that
  // of the page before the load under way).
  void Hold();
  // The picture goes once the page has drawn a frame of what it shows now; at the latest after a
  // few seconds, should the page not say.
  void ReleaseWhenDrawn(QWebEnginePage* page);
  // The picture goes at once.
  void Drop();

 private:
  void AskWhetherDrawn(QWebEnginePage* page, quint64 release);

  QWebEngineView* view_;
  QPointer<QWidget> picture_;  // paints `pixmap_`, over the view
  QPixmap pixmap_;
  QTimer at_the_latest_;
  quint64 releases_ = 0;  // releases asked for: only the last one's answer counts
};

}  // namespace vorlanta
