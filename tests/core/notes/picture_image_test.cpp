#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/notes/picture_image.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QImage Filled(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  return image;
}

// A JPEG as a phone writes a portrait photo: stored on its side, with the EXIF orientation 6
// ("turn 90 degrees clockwise to show").
QByteArray TurnedJpeg(int width, int height) {
  const QByteArray jpeg = Encoded(Filled(width, height), "JPEG");
  QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8);
  tiff += QByteArray("\x00\x01", 2);                                  // one entry
  tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 12);  // orientation 6
  tiff += QByteArray("\x00\x00\x00\x00", 4);                          // no next IFD
  const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
  const int length = static_cast<int>(payload.size()) + 2;
  QByteArray app1("\xff\xe1", 2);
  app1 += static_cast<char>(length >> 8);
  app1 += static_cast<char>(length & 0xff);
  return jpeg.left(2) + app1 + payload + jpeg.mid(2);
}

}  // namespace

TEST(PictureImage, FitsIntoTheBox) {
  const QSize box(280, 280);
  EXPECT_EQ(FitInto({2000, 1000}, box), QSize(280, 140));
  EXPECT_EQ(FitInto({100, 100}, box), QSize(100, 100));
  EXPECT_EQ(FitInto({1000, 4000}, box), QSize(70, 280));
  EXPECT_EQ(FitInto({3000, 1}, box), QSize(280, 1));  // never to nothing
}

TEST(PictureImage, ReadsScaledAndTurnedAsTheFileSays) {
  QTemporaryDir dir;
  WriteFile(dir.filePath("wide.png"), Encoded(Filled(400, 200), "PNG"));
  WriteFile(dir.filePath("portrait.jpg"), TurnedJpeg(80, 40));
  EXPECT_EQ(LoadPicture(dir.filePath("wide.png")).size(), QSize(400, 200));
  EXPECT_EQ(LoadPicture(dir.filePath("wide.png"), {100, 100}).size(), QSize(100, 50));
  EXPECT_EQ(LoadPicture(dir.filePath("portrait.jpg")).size(), QSize(40, 80));
  EXPECT_EQ(LoadPicture(dir.filePath("portrait.jpg"), {20, 20}).size(), QSize(10, 20));
}

// What a card reader or a broken download leaves: nothing of it crashes or throws, and what
// cannot be shown answers a null image with a reason.
TEST(PictureImage, DamagedFilesAnswerNothing) {
  QTemporaryDir dir;
  const QByteArray jpeg = Encoded(Filled(600, 400), "JPEG");
  QByteArray scrambled = jpeg;
  for (qsizetype i = 200; i < scrambled.size(); i += 7) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);
  WriteFile(dir.filePath("header-only.jpg"), jpeg.left(20));
  WriteFile(dir.filePath("scrambled.jpg"), scrambled);
  WriteFile(dir.filePath("cut.jpg"), jpeg.left(jpeg.size() / 2));
  WriteFile(dir.filePath("text.jpg"), "this is no picture");
  WriteFile(dir.filePath("empty.jpg"), "");

  for (const char* name : {"header-only.jpg", "text.jpg", "empty.jpg", "missing.jpg"}) {
    QString problem;
    EXPECT_TRUE(LoadPicture(dir.filePath(name), {100, 100}, &problem).isNull()) << name;
    EXPECT_FALSE(problem.isEmpty()) << name;
  }
  // A scrambled or cut-off JPEG may still show what was read: never more than the box.
  for (const char* name : {"scrambled.jpg", "cut.jpg"}) {
    const QImage image = LoadPicture(dir.filePath(name), {100, 100});
    if (!image.isNull()) {
      EXPECT_LE(image.width(), 100) << name;
    }
  }
}
