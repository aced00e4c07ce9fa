// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

#include "shell/nearest_scaler.h"
#include "view/raster_canvas.h"

// The whole factor the picture grows by in a drawing area of `area` logical
// pixels: the largest that fits, and never below 1.
int PictureFactor(QSize area);

// Shows the canvas's picture at the top-left of the widget, grown by its whole
// factor and scaled to the device pixel ratio by nearest neighbour.
class CanvasWidget final : public QWidget {
 public:
  CanvasWidget(const RasterCanvas& canvas, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Makes `scaled_` the picture's size in device pixels at `scale` device
  // pixels per buffer pixel.
  void FitScaledTo(QSize device, qreal scale, qreal ratio);
  // Brings the part of `scaled_` inside `device` up to date with the canvas.
  void Rescale(PixelSpan device);

  const RasterCanvas& canvas_;
  QImage scaled_;
  qreal scaledBy_ = 0;
  NearestScaler scaler_;
};
