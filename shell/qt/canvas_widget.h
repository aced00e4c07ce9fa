// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

#include "raster_canvas.h"

// The whole factor the picture grows by in a drawing area of `area` logical
// pixels: the largest that fits, and never below 1.
int PictureFactor(QSize area);

// The picture's size in device pixels, for a whole factor and a device pixel
// ratio.
QSize PictureDeviceSize(int factor, qreal ratio);

// The device pixels that show any part of `logical`, a little generously, so
// that however the window system rounds an update region it is covered.
QRect DevicePixelsOf(const QRect& logical, qreal ratio);

// Shows the canvas's picture at the top-left of the widget, grown by its whole
// factor and scaled to the device pixel ratio. Every device pixel takes the
// colour of the buffer pixel its centre falls in, so edges stay hard and
// colours stay pure at any ratio, and whole ratios give square blocks.
class CanvasWidget final : public QWidget {
 public:
  CanvasWidget(const RasterCanvas& canvas, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Makes `scaled_` the picture's size in device pixels at `scale` device
  // pixels per buffer pixel, with the source column and row of each pixel.
  void FitScaledTo(QSize device, qreal scale, qreal ratio);
  // Brings the part of `scaled_` inside `device` up to date with the canvas.
  void Rescale(const QRect& device);

  const RasterCanvas& canvas_;
  QImage scaled_;
  qreal scaledBy_ = 0;
  std::vector<int> sourceColumns_;
  std::vector<int> sourceRows_;
};
