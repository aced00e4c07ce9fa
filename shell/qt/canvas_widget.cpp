// SPDX-License-Identifier: MIT
#include "canvas_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// For each of `device` pixels along one axis, the buffer pixel under its
// centre at `scale` device pixels per buffer pixel. The last device pixel may
// be a rounded-up part of one; it shows the last buffer pixel.
std::vector<int> SourceIndices(int device, int source, qreal scale) {
  std::vector<int> indices(static_cast<std::size_t>(device));
  for (int i = 0; i < device; ++i) {
    const int under = static_cast<int>(std::floor((i + 0.5) / scale));
    indices[static_cast<std::size_t>(i)] = std::min(under, source - 1);
  }
  return indices;
}

}  // namespace

int PictureFactor(QSize area) {
  return std::max(1, std::min(area.width() / kClientWidth, area.height() / kClientHeight));
}

QSize PictureDeviceSize(int factor, qreal ratio) {
  return {static_cast<int>(std::lround(kClientWidth * factor * ratio)),
          static_cast<int>(std::lround(kClientHeight * factor * ratio))};
}

QRect DevicePixelsOf(const QRect& logical, qreal ratio) {
  const int left = static_cast<int>(std::floor(logical.left() * ratio)) - 1;
  const int top = static_cast<int>(std::floor(logical.top() * ratio)) - 1;
  const int right = static_cast<int>(std::ceil((logical.right() + 1) * ratio)) + 1;
  const int bottom = static_cast<int>(std::ceil((logical.bottom() + 1) * ratio)) + 1;
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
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
    sourceColumns_ = SourceIndices(device.width(), canvas_.width(), scale);
    sourceRows_ = SourceIndices(device.height(), canvas_.height(), scale);
  }
  scaled_.setDevicePixelRatio(ratio);
}

void CanvasWidget::Rescale(const QRect& device) {
  const QRect area = device & scaled_.rect();
  const std::uint32_t* pixels = canvas_.pixels();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const std::uint32_t* source =
        pixels +
        static_cast<std::ptrdiff_t>(sourceRows_[static_cast<std::size_t>(y)]) * canvas_.width();
    auto* target = reinterpret_cast<std::uint32_t*>(scaled_.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      target[x] = source[sourceColumns_[static_cast<std::size_t>(x)]];
    }
  }
}
