#include "gui/framework/help_window.h"

#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

static void InitHelpResources() { Q_INIT_RESOURCE(help); }

namespace vilmara {
namespace {

class HelpWindow : public QWidget {
 public:
  HelpWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Vilmara help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser = new QTextBrowser(this);
    browser->setOpenExternalLinks(true);
    browser->setSearchPaths({QStringLiteral(":/help")});
    layout->addWidget(browser);
    resize(640, 560);
  }
  QTextBrowser* browser;
  QString page;
};

QPointer<HelpWindow>& Window() {
  static QPointer<HelpWindow> window;
  return window;
}

}  // namespace

QString HelpPage(const QString& subject) {
  InitHelpResources();
  QString name = subject.trimmed().toLower();
  name.replace(QLatin1Char(' '), QLatin1Char('_'));
  const QString page = QStringLiteral(":/help/%1.html").arg(name);
  return QFile::exists(page) ? page : QStringLiteral(":/help/introduction.html");
}

void ShowHelp(const QString& subject) {
  QPointer<HelpWindow>& window = Window();
  if (!window) {
    window = new HelpWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->page = HelpPage(subject);
  window->browser->setSource(QUrl(QStringLiteral("qrc") + window->page));
  window->show();
  window->raise();
  window->activateWindow();
}

QString ShownHelpPage() { return Window() && Window()->isVisible() ? Window()->page : QString(); }

}  // namespace vilmara
