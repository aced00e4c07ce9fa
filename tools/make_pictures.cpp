// SPDX-License-Identifier: MIT
// Draws the start-up picture and the icon and writes them, with PNG previews:
//   orbit_make_pictures <source directory>
// writes resources/startup_picture.dib, resources/icon.ico,
// docs/startup-picture.png, docs/icon.png and the desktop icons
// packaging/icons/<size>.png below that directory, and the browser edition's
// icons shell/web/page/icon-<size>.png.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/icon_drawing.h"
#include "tools/indexed_picture.h"
#include "tools/startup_picture_drawing.h"

namespace {

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::printf("wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
}

// Enlarged without smoothing, so every pixel shows as a square;
// transparent pixels (mask set) stay transparent.
QImage Enlarged(const IndexedPicture& picture, const Palette16& palette,
                const std::vector<std::uint8_t>* mask, int scale) {
  QImage image(picture.width * scale, picture.height * scale, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int px = x / scale;
      const int py = y / scale;
      const Rgb colour = palette[picture.at(px, py)];
      const bool clear = mask && (*mask)[static_cast<std::size_t>(py) * picture.width + px] != 0;
      image.setPixel(x, y, qRgba(colour.red, colour.green, colour.blue, clear ? 0 : 255));
    }
  }
  return image;
}

void WritePng(const std::string& path, const QImage& image) {
  if (!image.save(QString::fromStdString(path), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::printf("wrote %s\n", path.c_str());
}

// The desktop icon at the sizes icon themes look for. Whole multiples of the
// drawing keep its hard pixels; the sizes between are averaged down from the
// next whole multiple above them.
void WriteThemeIcons(const std::string& directory, const IconDrawing& icon) {
  const int drawn = icon.colours.width;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const int scale = (size + drawn - 1) / drawn;
    QImage image = Enlarged(icon.colours, kIconPalette, &icon.mask, scale);
    if (image.width() != size) {
      image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    WritePng(directory + "/" + std::to_string(size) + ".png", image);
  }
}

// The browser edition's installable icons, 192 and 512 pixels, maskable: the
// drawing by whole factors on an opaque black square, as the program draws
// on black, inside the middle 80 % circle a launcher may cut the square to.
void WriteWebIcons(const std::string& directory, const IconDrawing& icon) {
  const int drawn = icon.colours.width;
  for (const int size : {192, 512}) {
    // The drawing's corners are clear, so a square of 70 % of the side keeps
    // what shows inside the circle.
    const int scale = size * 7 / 10 / drawn;
    const QImage drawing = Enlarged(icon.colours, kIconPalette, &icon.mask, scale);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 255));
    QPainter painter(&image);
    const int offset = (size - drawing.width()) / 2;
    painter.drawImage(offset, offset, drawing);
    painter.end();
    WritePng(directory + "/icon-" + std::to_string(size) + ".png", image);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <source directory>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  // Fonts need a GUI application object, not a screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);

  const IndexedPicture picture = DrawStartupPicture();
  WriteFile(root + "/resources/startup_picture.dib", EncodeDib(picture, kPicturePalette));
  WritePng(root + "/docs/startup-picture.png", Enlarged(picture, kPicturePalette, nullptr, 2));

  const IconDrawing icon = DrawIcon();
  WriteFile(root + "/resources/icon.ico", EncodeIconFile(icon.colours, icon.mask, kIconPalette));
  WritePng(root + "/docs/icon.png", Enlarged(icon.colours, kIconPalette, &icon.mask, 8));
  WriteThemeIcons(root + "/packaging/icons", icon);
  WriteWebIcons(root + "/shell/web/page", icon);
  return 0;
}
