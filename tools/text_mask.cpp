// SPDX-License-Identifier: MIT
#include "tools/text_mask.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Any failure to load ends the whole tool with status 1, so callers always get a valid font. Full
// hinting is requested because HintedText relies on the hinter's pixel grid.
QRawFont LoadFont(const std::string& fontFile, int pixelSize) {
  QRawFont font(QString::fromStdString(fontFile), pixelSize, QFont::PreferFullHinting);
  if (!font.isValid()) {
    std::fprintf(stderr, "cannot load the font %s\n", fontFile.c_str());
    std::exit(1);
  }
  return font;
}

// Glyphs and their pen positions along a baseline at y = 0, without kerning.
QGlyphRun LayOut(const QRawFont& font, const std::string& text, double letterSpacing) {
  const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromStdString(text));
  const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
  QList<QPointF> positions;
  // Each glyph starts at the sum of the earlier advances plus letterSpacing per glyph; advances 7
  // and 8 with spacing 0.5 give positions 0, 7.5 and 16.
  double x = 0;
  for (const QPointF& advance : advances) {
    positions.append(QPointF(x, 0));
    x += advance.x() + letterSpacing;
  }
  QGlyphRun run;
  run.setRawFont(font);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  return run;
}

// A canvas with ink drawn white on black, cut down to the inked pixels.
TextMask CropInk(const QImage& image) {
  // The bounds start inverted, so the first inked pixel sets all four; right stays -1 only when
  // nothing is inked.
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Canvases are painted white on black without smoothing, so a red level of at least 128
      // separates ink from background.
      if (qRed(image.pixel(x, y)) >= 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  TextMask mask;
  // A canvas without ink gives a 0 x 0 mask with no ink bytes.
  if (right < 0) {
    return mask;
  }
  mask.width = right - left + 1;
  mask.height = bottom - top + 1;
  mask.ink.resize(static_cast<std::size_t>(mask.width) * mask.height);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      mask.ink[static_cast<std::size_t>(y) * mask.width + x] =
          qRed(image.pixel(left + x, top + y)) >= 128 ? 1 : 0;
    }
  }
  return mask;
}

TextMask FillScaled(const QPainterPath& path, double scaleX, double scaleY) {
  const QRectF bounds = path.boundingRect();
  // An 8-pixel margin on every side keeps ink that rounds past the scaled outline box from being
  // clipped before cropping.
  QImage image(static_cast<int>(bounds.width() * scaleX) + 16,
               static_cast<int>(bounds.height() * scaleY) + 16, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.translate(8, 8);
  painter.scale(scaleX, scaleY);
  // Applied last-first: the outline's top-left moves to the origin, is scaled, then shifted into
  // the margin.
  painter.translate(-bounds.topLeft());
  painter.fillPath(path, Qt::white);
  painter.end();
  return CropInk(image);
}

}  // namespace

TextMask TextFittedToBox(const std::string& text, const std::string& fontFile, int width,
                         int height) {
  // The font is loaded large so the outline is detailed; only its proportions matter, as
  // FillScaled rescales it.
  const QGlyphRun run = LayOut(LoadFont(fontFile, 200), text, 0);
  QPainterPath path;
  for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
    path.addPath(run.rawFont().pathForGlyph(run.glyphIndexes()[i]).translated(run.positions()[i]));
  }
  const QRectF bounds = path.boundingRect();
  double scaleX = width / bounds.width();
  double scaleY = height / bounds.height();
  // Filled pixels need not span the outline's box exactly; nudge the scales
  // until the ink does.
  for (int attempt = 0; attempt < 200; ++attempt) {
    TextMask mask = FillScaled(path, scaleX, scaleY);
    if (mask.width == width && mask.height == height) {
      return mask;
    }
    // Each scale moves by a quarter of the relative shortfall: for width 220 and ink 216, scaleX
    // grows by about 0.45 %.
    scaleX *= 1.0 + 0.25 * (width - mask.width) / width;
    scaleY *= 1.0 + 0.25 * (height - mask.height) / height;
  }
  // After 200 attempts without an exact fit, the tool exits with status 1.
  std::fprintf(stderr, "cannot fit \"%s\" to %d x %d\n", text.c_str(), width, height);
  std::exit(1);
}

TextMask HintedText(const std::string& text, const std::string& fontFile, int pixelSize,
                    double letterSpacing) {
  const QGlyphRun run = LayOut(LoadFont(fontFile, pixelSize), text, letterSpacing);
  // The canvas is pixelSize wide per character plus four spare, and three pixelSize high; the
  // baseline at 2 x pixelSize leaves room above and below.
  QImage image(pixelSize * static_cast<int>(text.size() + 4), pixelSize * 3, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setPen(Qt::white);
  painter.drawGlyphRun(QPointF(8, pixelSize * 2), run);
  painter.end();
  return CropInk(image);
}
