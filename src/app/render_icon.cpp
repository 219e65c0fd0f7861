// Draws the program's icon from its SVG into a square PNG of the given size, at build time:
//   vilmara-render-icon SOURCE.svg SIZE TARGET.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vilmara-render-icon SOURCE.svg SIZE TARGET.png\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  bool ok = false;
  const int size = QString::fromLatin1(argv[2]).toInt(&ok);
  if (!svg.isValid() || !ok || size <= 0 || size > 4096) {
    std::fprintf(stderr, "vilmara-render-icon: cannot draw %s at size %s\n", argv[1], argv[2]);
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
  }
  if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "vilmara-render-icon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
