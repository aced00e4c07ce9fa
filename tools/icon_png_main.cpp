// SPDX-License-Identifier: MIT
#include <QImage>
#include <cstdio>

#include "binary_resources.h"
#include "dib.h"
#include "resource_names.h"

// Writes the embedded program icon as a PNG with its transparency, for the
// desktop entry. Usage: orbit-icon-png <output.png>
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orbit-icon-png <output.png>\n");
    return 2;
  }
  const DecodedImage icon = DecodeIconFile(FindIcon(kIconName));
  if (icon.empty()) {
    std::fprintf(stderr, "orbit-icon-png: the embedded icon does not decode\n");
    return 1;
  }
  const QImage image(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width, icon.height,
                     icon.width * 4, QImage::Format_ARGB32);
  if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "orbit-icon-png: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
