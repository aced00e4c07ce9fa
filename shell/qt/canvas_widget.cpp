// SPDX-License-Identifier: MIT
#include "shell/qt/canvas_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {

// The picture's size in device pixels.
QSize PictureDeviceSize(int factor, qreal ratio) {
  return {static_cast<int>(std::lround(kClientWidth * factor * ratio)),
          static_cast<int>(std::lround(kClientHeight * factor * ratio))};
}

// The device pixels that show any part of `logical`, a pixel more on every
// side, so that however the window system rounds an update region it is
// covered.
PixelSpan DevicePixelsOf(const QRect& logical, qreal ratio) {
  return {static_cast<int>(std::floor(logical.left() * ratio)) - 1,
          static_cast<int>(std::floor(logical.top() * ratio)) - 1,
          static_cast<int>(std::ceil((logical.right() + 1) * ratio)) + 1,
          static_cast<int>(std::ceil((logical.bottom() + 1) * ratio)) + 1};
}

}  // namespace

int PictureFactor(QSize area) {
  return WholeFactor(area.width(), area.height(), kClientWidth, kClientHeight);
}

CanvasWidget::CanvasWidget(const RasterCanvas& canvas, QWidget* parent)
    : QWidget(parent), canvas_(canvas) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const int factor = PictureFactor(size());
  const QRect picture(0, 0, kClientWidth * factor, kClientHeight * factor);
  painter.fillRect(QRect(picture.right() + 1, 0, width() - picture.width(), height()), Qt::black);
  painter.fillRect(QRect(0, picture.bottom() + 1, picture.width(), height() - picture.height()),
                   Qt::black);

  const qreal ratio = devicePixelRatioF();
  const QSize device = PictureDeviceSize(factor, ratio);
  if (device == QSize(canvas_.width(), canvas_.height())) {
    // One to one: the buffer is shown as it is, without a copy.
    const QImage image(reinterpret_cast<const uchar*>(canvas_.pixels()), canvas_.width(),
                       canvas_.height(), canvas_.width() * 4, QImage::Format_RGB32);
    painter.drawImage(QPoint(0, 0), image);
    return;
  }
  FitScaledTo(device, factor * ratio, ratio);
  Rescale(DevicePixelsOf(event->rect(), ratio));
  // The painter is clipped to the update region: only that much is copied.
  painter.drawImage(QPointF(0, 0), scaled_);
}

void CanvasWidget::FitScaledTo(QSize device, qreal scale, qreal ratio) {
  if (scaled_.size() != device || scaledBy_ != scale) {
    scaled_ = QImage(device, QImage::Format_RGB32);
    scaledBy_ = scale;
    scaler_.Fit(canvas_.width(), canvas_.height(), device.width(), device.height(), scale);
  }
  scaled_.setDevicePixelRatio(ratio);
}

void CanvasWidget::Rescale(PixelSpan device) {
  scaler_.Scale(canvas_.pixels(), canvas_.width(), reinterpret_cast<std::uint32_t*>(scaled_.bits()),
                static_cast<int>(scaled_.bytesPerLine() / 4), device);
}
