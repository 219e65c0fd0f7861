/*
 * Builds one top-level help window that shows HTML pages from the compiled-in help resources and
 * remembers which page it shows. ShowHelp creates the window on first use, or again after closing
 * has deleted it. It turns a subject into a resource path through HelpPage and points the browser
 * there. The window's page field is set both by ShowHelp and by the browser's sourceChanged
 * signal, so links, Back, Forward and Home keep it current. ShownHelpPage reads that field back
 * only while the window is visible.
 */
#include "gui/framework/help_window.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QPointer>
#include <QKeyEvent>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped here and HelpPage calls it
// before it checks whether a page file exists.
static void InitHelpResources() { Q_INIT_RESOURCE(help); }

namespace vilmara {
namespace {

// ":/help/actions.html" becomes "qrc:/help/actions.html", a URL that QTextBrowser loads from the
// resources.
QUrl PageUrl(const QString& page) { return QUrl(QStringLiteral("qrc") + page); }

class HelpWindow : public QWidget {
 public:
  // It has no parent and the Qt::Window flag, so the help is a window of its own that does not
  // belong to the screen that asked for it.
  HelpWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Vilmara help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("help_tools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    browser = new QTextBrowser(this);
    // Outside links open in the desktop's browser, and relative links between help pages resolve
    // under :/help.
    browser->setOpenExternalLinks(true);
    browser->setSearchPaths({QStringLiteral(":/help")});
    auto action = [this, tools](const char* name, const QString& text, QStyle::StandardPixmap icon,
                                const QKeySequence& key, const QString& tip) {
      QAction* a = tools->addAction(style()->standardIcon(icon), text);
      a->setObjectName(QLatin1String(name));
      a->setShortcut(key);
      a->setToolTip(tip);
      return a;
    };
    QAction* back = action("help_back", QStringLiteral("Back"), QStyle::SP_ArrowBack, QKeySequence::Back,
                           QStringLiteral("The page you read before."));
    QAction* forward = action("help_forward", QStringLiteral("Forward"), QStyle::SP_ArrowForward,
                              QKeySequence::Forward, QStringLiteral("The page you went back from."));
    QAction* home = action("help_home", QStringLiteral("Home"), QStyle::SP_DirHomeIcon, QKeySequence(),
                           QStringLiteral("The introduction, where the help begins."));
    // A new browser has no history. The backwardAvailable and forwardAvailable connections below
    // then keep both actions in step with it.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser, &QTextBrowser::forward);
    // Going through HelpPage means Home lands on the introduction's resource path, which is also
    // HelpPage's fallback.
    connect(home, &QAction::triggered, this, [this] { browser->setSource(PageUrl(HelpPage(QStringLiteral("Introduction")))); });
    connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The page shown, whichever way the reader got there.
    connect(browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
      // Only resource pages are recorded, so an outside link leaves page as it was. For example,
      // "qrc:/help/actions.html" has the path "/help/actions.html" and is stored as
      // ":/help/actions.html", the same form HelpPage returns.
      if (url.scheme() == QLatin1String("qrc")) page = QLatin1Char(':') + url.path();
    });
    layout->addWidget(tools);
    layout->addWidget(browser);
    resize(640, 560);
  }
  QTextBrowser* browser;
  QString page;

 protected:
  // The help has nothing to store: Escape closes it, as Back does on the program's screens.
  void keyPressEvent(QKeyEvent* event) override {
    // Only a bare Escape closes the window. Escape with a modifier and every other key go to
    // QWidget's handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      close();
      return;
    }
    QWidget::keyPressEvent(event);
  }
};

// The QPointer turns null when WA_DeleteOnClose deletes the closed window, and that is how
// ShowHelp knows to build a new one.
QPointer<HelpWindow>& Window() {
  static QPointer<HelpWindow> window;
  return window;
}

}  // namespace

QString HelpPage(const QString& subject) {
  InitHelpResources();
  // For example, " Record Screen " becomes "record screen", then "record_screen", giving
  // ":/help/record_screen.html". If no such resource exists, the introduction is returned.
  QString name = subject.trimmed().toLower();
  name.replace(QLatin1Char(' '), QLatin1Char('_'));
  const QString page = QStringLiteral(":/help/%1.html").arg(name);
  return QFile::exists(page) ? page : QStringLiteral(":/help/introduction.html");
}

void ShowHelp(const QString& subject) {
  QPointer<HelpWindow>& window = Window();
  // The pointer is null on the first call and after the window was closed and deleted.
  if (!window) {
    window = new HelpWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  // Set here as well as by sourceChanged, so the field is right as soon as ShowHelp returns.
  window->page = HelpPage(subject);
  window->browser->setSource(PageUrl(window->page));
  window->show();
  // When the window is already open behind other windows, this brings it to the front and gives it
  // the focus.
  window->raise();
  window->activateWindow();
}

// Empty when the window was never opened, has been closed and deleted, or is hidden.
QString ShownHelpPage() { return Window() && Window()->isVisible() ? Window()->page : QString(); }

}  // namespace vilmara
