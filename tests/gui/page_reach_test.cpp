// SPDX-License-Identifier: MIT
// What a pasted page can reach from the preview: no local port, no network, no local file beyond
// its own folder, and nothing that keeps the next preview from showing.
#include <sys/inotify.h>
#include <unistd.h>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUdpSocket>
#include <QWebEnginePage>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/file_descriptor.h"
#include "page_probe.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

namespace fs = std::filesystem;

// Waits until the condition, a script expression, holds in the page: at most 30 s.
bool PageSays(const QString& condition) {
  const QString script = QStringLiteral("String(Boolean(%1))").arg(condition);
  for (int tries = 0; tries < 1200; ++tries) {
    if (RunInPage(script) == QStringLiteral("true")) return true;
    QTest::qWait(25);
  }
  return false;
}

// The page's load event has come: every frame, object, image and style sheet of it has loaded
// or been refused.
const QString kAllPartsSettled = QStringLiteral("document.readyState === 'complete'");

class PageReachTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(listener_.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(stun_.bind(QHostAddress::LocalHost));
  }

  // The markup with PORT and UDP replaced by the listeners' ports.
  [[nodiscard]] Text WithPorts(std::string markup) const {
    for (const auto& [name, port] : {std::pair{std::string("PORT"), listener_.serverPort()},
                                     std::pair{std::string("UDP"), stun_.localPort()}}) {
      for (std::size_t at; (at = markup.find(name)) != std::string::npos;) {
        markup.replace(at, name.size(), std::to_string(port));
      }
    }
    return Narrow(markup);
  }

  [[nodiscard]] bool Reached() {
    QCoreApplication::processEvents();
    return listener_.hasPendingConnections() || listener_.waitForNewConnection(0) ||
           stun_.hasPendingDatagrams();
  }

  QTcpServer listener_;
  QUdpSocket stun_;
};

// Whether one of the loads seen ended refused.
bool RefusedLoad(const QSignalSpy& loads) {
  return std::any_of(loads.begin(), loads.end(),
                     [](const QList<QVariant>& load) { return !load.at(0).toBool(); });
}

// The opening and closing of the files in a folder, as the kernel tells them: the most that
// were open at once from the watch's start to the reading, or -1 when the kernel lost count.
class OpenFilesWatch {
 public:
  explicit OpenFilesWatch(const fs::path& folder)
      : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(watch_.get(), folder.c_str(), IN_OPEN | IN_CLOSE);
  }
  [[nodiscard]] int MostOpenAtOnce() {
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t got; (got = read(watch_.get(), buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if ((event->mask & IN_Q_OVERFLOW) != 0) lost_ = true;
        if ((event->mask & IN_OPEN) != 0) most_ = std::max(most_, ++open_);
        if ((event->mask & IN_CLOSE) != 0) --open_;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return lost_ ? -1 : most_;
  }

 private:
  FileDescriptor watch_;
  int open_ = 0;
  int most_ = 0;
  bool lost_ = false;
};

// A page that names thousands of files beside it shows every one of them, small and large, and
// the program holds only a few of them open at once however many the page names: the
// descriptors it may have stay for the engine's own work.
TEST_F(PageReachTest, APageNamingThousandsOfFilesShowsThemAllWithFewOpenAtOnce) {
  constexpr int kSmall = 2000;
  constexpr int kLarge = 100;
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(QString::fromStdString((folder_ / "0.png").string())));
  // A large one is the same picture with bytes after its end, which an image's reader leaves.
  fs::copy_file(folder_ / "0.png", folder_ / "large-0.png");
  std::ofstream(folder_ / "large-0.png", std::ios::binary | std::ios::app)
      << std::string(300 << 10, '\0');
  std::string page = "<p>图片 images</p>";
  for (int i = 0; i < kSmall + kLarge; ++i) {
    const std::string name =
        i < kSmall ? std::to_string(i) + ".png" : "large-" + std::to_string(i - kSmall) + ".png";
    if (i != 0 && i != kSmall) {
      fs::copy_file(folder_ / (i < kSmall ? "0.png" : "large-0.png"), folder_ / name);
    }
    page += "<img src=\"" + name + "\">";
  }
  OpenFilesWatch watch(folder_);
  EXPECT_TRUE(ShowInPreview(Narrow(page)));
  EXPECT_TRUE(PageSays(QStringLiteral(
      "document.readyState === 'complete' && [...document.images].every(i => i.complete)")));
  EXPECT_EQ(RunInPage(QStringLiteral(
                          "String([...document.images].filter(i => i.naturalWidth !== 3).length)"))
                .toStdString(),
            "0")
      << "images not shown, of " << kSmall + kLarge;
  const int most_open = watch.MostOpenAtOnce();
  EXPECT_GE(most_open, 1) << "files of the page's folder open at once";
  EXPECT_LE(most_open, 64) << "files of the page's folder open at once";
}

TEST_F(PageReachTest, NothingInThePageReachesALocalPort) {
  QSignalSpy loads(Page(), &QWebEnginePage::loadFinished);
  ASSERT_TRUE(ShowInPreview(WithPorts(
      "<p id=t>shown</p>"
      "<script>new WebSocket('ws://127.0.0.1:PORT/socket');"
      "fetch('http://127.0.0.1:PORT/fetch'); navigator.sendBeacon('http://127.0.0.1:PORT/b');"
      "const link = new RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:UDP'}]});"
      "link.createDataChannel('d'); link.createOffer().then(o => link.setLocalDescription(o));"
      "</script>"
      "<img src=\"http://127.0.0.1:PORT/image\"><iframe src=\"http://127.0.0.1:PORT/frame\">"
      "</iframe><link rel=stylesheet href=\"http://127.0.0.1:PORT/style.css\">"
      "<video src=\"http://127.0.0.1:PORT/video\" autoplay></video>"
      "<a ping=\"http://127.0.0.1:PORT/ping\" href=\"#x\">link</a>"
      "<form action=\"http://127.0.0.1:PORT/form\"></form>"
      "<meta http-equiv=refresh content=\"0; url=http://127.0.0.1:PORT/refresh\">")));
  EXPECT_EQ(RunInPage(QStringLiteral("document.getElementById('t').innerText")),
            QStringLiteral("shown"));
  // The refresh comes once the page's load event has come, that is once every frame, image
  // and style sheet of it has loaded or been refused; its own refusal is the last sign.
  for (int tries = 0; !RefusedLoad(loads) && tries < 120; ++tries) loads.wait(250);
  EXPECT_TRUE(RefusedLoad(loads)) << "the refresh was refused";
  EXPECT_FALSE(Reached());
}

TEST_F(PageReachTest, EvenTheGlowScriptsWorldCannotReachOut) {
  ASSERT_TRUE(ShowInPreview(Text("<p>page</p>")));
  RunInPage(WithPorts("window.settled = 0; const count = () => ++window.settled;"
                      "const socket = new WebSocket('ws://127.0.0.1:PORT/socket');"
                      "socket.onopen = socket.onclose = count;"
                      "fetch('http://127.0.0.1:PORT/fetch').then(count, count); 1")
                .c_str());
  EXPECT_TRUE(PageSays(QStringLiteral("window.settled === 2"))) << "both requests answered";
  EXPECT_FALSE(Reached());
}

TEST_F(PageReachTest, NoLocalFileOutsideThePagesFolderCanBeReadOrShown) {
  const fs::path secret = folder_.string() + "-secret.txt";
  std::ofstream(secret) << "root:secret-line";
  fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
  std::ofstream(folder_ / "beside.txt") << "beside-line";
  const std::string address = "file://" + secret.string();
  ASSERT_TRUE(ShowInPreview(Narrow("<iframe src=\"beside.txt\"></iframe><iframe src=\"" + address +
                                   "\"></iframe>"
                                   "<iframe src=\"../" +
                                   secret.filename().string() +
                                   "\"></iframe>"
                                   "<iframe src=\"file:///etc/passwd\"></iframe><object data=\"" +
                                   address +
                                   "\"></object>"
                                   "<script>fetch('" +
                                   address +
                                   "').then(r => r.text()).then(t => document.title = t);"
                                   "</script><p>page</p>")));
  EXPECT_TRUE(PageSays(kAllPartsSettled)) << "every frame loaded or refused";
  // The page's load event may come before its frames show their files (as in the slower build
  // under the sanitizers), so the frames are read once the folder's own file shows.
  EXPECT_TRUE(PageSays(QStringLiteral(
      "document.querySelector('iframe').contentDocument?.body?.textContent === 'beside-line'")))
      << "the folder's own file shows";
  // What each frame shows, as far as a script of the page's could read it.
  const QString frames = RunInPage(QStringLiteral(
      "Array.from(document.querySelectorAll('iframe, object')).map(frame => {"
      "  try { return frame.contentDocument.body.innerText; } catch (e) { return ''; }"
      "}).join('|') + '|' + document.title"));
  EXPECT_TRUE(frames.contains(QStringLiteral("beside-line"))) << "the folder's own file shows";
  EXPECT_FALSE(frames.contains(QStringLiteral("secret-line"))) << frames.toStdString();
  EXPECT_FALSE(frames.contains(QStringLiteral("root:"))) << frames.toStdString();
  RunInPage(QStringLiteral("fetch('%1').then(r => r.text(), () => 'refused')"
                           ".then(text => window.fetched = text); 1")
                .arg(QString::fromStdString(address)));
  QString fetched;
  for (int tries = 0; fetched.isEmpty() && tries < 200; ++tries) {
    fetched = RunInPage(QStringLiteral("window.fetched || ''"));
    if (fetched.isEmpty()) QTest::qWait(25);
  }
  EXPECT_EQ(fetched, QStringLiteral("refused")) << "even the glow script's world reads no file";
  fs::remove(secret);
}

struct StubbornPage {
  const char* name;
  const char* markup;
};

// Pages that tried to keep the view: a leave-page question, an endless loop.
const StubbornPage kStubbornPages[] = {
    {"leave_page_question",
     "<body onbeforeunload=\"return 'stay'\"><p id=t>stay</p><script>"
     "addEventListener('beforeunload', e => { e.preventDefault(); e.returnValue = 'stay'; });"
     "</script></body>"},
    {"endless_loop", "<p id=t>loop</p><script>for(;;);</script>"},
    {"endless_loop_on_load", "<body onload=\"for(;;);\"><p id=t>loop</p></body>"},
};

void PrintTo(const StubbornPage& page, std::ostream* out) { *out << page.name; }

class StubbornPageTest : public WindowTest, public ::testing::WithParamInterface<StubbornPage> {};

TEST_P(StubbornPageTest, TheNextPreviewShowsAllTheSame) {
  WriteText(ids::编辑框6, Text(GetParam().markup));
  QSignalSpy shown(HtmlView(), &HtmlViewControl::shown);
  QTest::mouseClick(WidgetOf(ids::按钮1), Qt::LeftButton);
  // The page is loaded, unless it keeps its load from ending; then it has had 30 s to take hold.
  for (int tries = 0; shown.count() == 0 && tries < 120; ++tries) shown.wait(250);
  // A click in the page gives it the user's attention, which a leave-page question needs.
  QWidget* area = HtmlView()->view()->focusProxy();
  if (area != nullptr) QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(ShowInPreview(Narrow("<p id=t>下一页 next</p>")));
  EXPECT_EQ(RunInPage(QStringLiteral("document.getElementById('t').innerText")),
            QStringLiteral("下一页 next"));
  EXPECT_EQ(ReadFile(PagePath()), Bytes(Narrow("<p id=t>下一页 next</p>")));
}

INSTANTIATE_TEST_SUITE_P(Pages, StubbornPageTest, ::testing::ValuesIn(kStubbornPages),
                         [](const auto& test) { return std::string(test.param.name); });

// A page opens no picker or dialog of its own: a click on a colour, date or file input, or on a
// list, shows nothing over the window and leaves the input box free.
// The kinds of the visible windows of the process other than the main window, which the test
// then closes.
std::string OtherWindowsShown() {
  std::string shown;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget != WidgetOf(ids::编辑框1)->window()) {
      shown += std::string(shown.empty() ? "" : ", ") + widget->metaObject()->className();
      widget->close();
    }
  }
  return shown;
}

TEST_F(PageReachTest, AClickOrTypingOnAPickerInThePageOpensNothing) {
  const std::string area = " style=\"width:300px;height:100px;margin:0;display:block\"";
  struct Case {
    const char* name;
    std::string markup;
    bool typed;  // typed into after the click, rather than a space pressed
  };
  const Case cases[] = {
      {"a colour input", "<input type=color" + area + ">", false},
      {"a date input", "<input type=date" + area + ">", false},
      {"a file input", "<input type=file" + area + ">", false},
      {"a list", "<select" + area + "><option>a<option>b</select>", false},
      {"a colour input in a shadow root",
       "<div><template shadowroot=open><input type=color" + area + "></template></div>", false},
      {"a colour input in a closed shadow root",
       "<div><template shadowroot=closed><input type=color" + area + "></template></div>", false},
      {"a colour input in a shadow root in a shadow root",
       "<div><template shadowroot=open><p><template shadowroot=open><input type=color" + area +
           "></template></p></template></div>",
       false},
      {"a label around a colour input", "<label" + area + ">颜色 colour <input type=color></label>",
       false},
      {"a label for a colour input",
       "<label for=c" + area + ">颜色 colour</label><input id=c type=color>", false},
      {"a list in a shadow root",
       "<div><template shadowroot=open><select" + area +
           "><option>a<option>b</select></template></div>",
       false},
      {"a text input with suggestions",
       "<input list=fruit" + area +
           "><datalist id=fruit><option value=apple><option value=apricot></datalist>",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ShowInPreview(Narrow("<body style=margin:0>" + c.markup)));
    // The page's own scripts do not run: the glow script's world listens for the key's end,
    // which comes after what the click and the key make the page do.
    RunInPage(
        QStringLiteral("document.addEventListener('keyup', () => "
                       "document.body.setAttribute('data-key-seen', '')); 1"));
    QWidget* view_area = HtmlView()->view()->focusProxy();
    ASSERT_NE(view_area, nullptr);
    QTest::mouseClick(view_area, Qt::LeftButton, {}, QPoint(40, 40));
    if (c.typed) {
      QTest::keyClicks(view_area, QStringLiteral("ap"));
    } else {
      QTest::keyClick(view_area, Qt::Key_Space);
    }
    EXPECT_TRUE(PageSays(QStringLiteral("document.body.hasAttribute('data-key-seen')")))
        << "the page had the click and the key";
    // A window asked for comes through the engine's browser side: once more round to the page
    // and back, and the events that came meanwhile.
    RunInPage(QStringLiteral("1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(OtherWindowsShown(), "");
  }
}

// A page that refreshes itself is shown once, not loaded again and again.
TEST_F(PageReachTest, APageThatRefreshesItselfIsLoadedOnce) {
  QSignalSpy started(Page(), &QWebEnginePage::loadStarted);
  QSignalSpy ended(Page(), &QWebEnginePage::loadFinished);
  ASSERT_TRUE(ShowInPreview(Narrow("<meta http-equiv=refresh content=0><p id=t>刷新</p>")));
  // Once loaded, the page asks for its refresh, which the engine announces as a load of its own:
  // refused, that load ends at once without a page; let through, it would show the page again,
  // and then again.
  const auto refused = [&ended] {
    return std::any_of(ended.begin(), ended.end(),
                       [](const QList<QVariant>& load) { return !load.at(0).toBool(); });
  };
  ASSERT_TRUE(QTest::qWaitFor(refused, 10000)) << "the refresh is refused";
  const auto shown = std::count_if(ended.begin(), ended.end(),
                                   [](const QList<QVariant>& load) { return load.at(0).toBool(); });
  EXPECT_EQ(shown, 1) << "no load after load";
  EXPECT_EQ(started.count(), ended.count()) << "no load under way";
  EXPECT_EQ(RunInPage(QStringLiteral("document.getElementById('t').innerText")),
            QString::fromUtf8("刷新"));
  // A refresh that leads to another page file beside it still may.
  std::ofstream(folder_ / "next.htm") << "<p id=t>next</p>";
  QSignalSpy finished(HtmlView(), &HtmlViewControl::shown);
  ASSERT_TRUE(ShowInPreview(Narrow("<meta http-equiv=refresh content=\"0; url=next.htm\">")));
  for (int tries = 0; tries < 200 && RunInPage(QStringLiteral(
                                         "document.getElementById('t') ? "
                                         "document.getElementById('t').innerText : ''")) != "next";
       ++tries) {
    QTest::qWait(25);
  }
  EXPECT_EQ(RunInPage(QStringLiteral("document.getElementById('t').innerText")),
            QStringLiteral("next"));
}

}  // namespace
}  // namespace vorlanta::testing
