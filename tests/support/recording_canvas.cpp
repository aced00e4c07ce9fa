// SPDX-License-Identifier: MIT
#include "tests/support/recording_canvas.h"

#include <cstdio>
#include <utility>

namespace {

// snprintf truncates into the 96-byte buffer, so a formatted line keeps at most 95 characters and
// is always terminated.
std::string Format(const char* format, auto... values) {
  char text[96];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

// Returns the pen selected before this call, starting from kDefaultPen; a colour of 0x001E1EFF at
// width 2 is written as "pen 1E1EFF 2", since %06X pads to at least six hex digits.
Pen RecordingCanvas::SelectPen(Pen pen) {
  calls.push_back(Format("pen %06X %d", static_cast<unsigned>(pen.colour), pen.width));
  return std::exchange(pen_, pen);
}

Brush RecordingCanvas::SelectBrush(Brush brush) {
  calls.push_back(Format("brush %06X", static_cast<unsigned>(brush.colour)));
  return std::exchange(brush_, brush);
}

void RecordingCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  calls.push_back(Format("move %d %d", x, y));
}

void RecordingCanvas::LineTo(std::int32_t x, std::int32_t y) {
  calls.push_back(Format("line %d %d", x, y));
}

void RecordingCanvas::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom) {
  calls.push_back(Format("ellipse %d %d %d %d", left, top, right, bottom));
}

void RecordingCanvas::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom) {
  calls.push_back(Format("rectangle %d %d %d %d", left, top, right, bottom));
}

// The cells are appended after formatting, so the buffer limit never cuts them; (345, 328, "10. ")
// gives "text 345 328 [10. ]".
void RecordingCanvas::Text(std::int32_t x, std::int32_t y, std::string_view cells) {
  calls.push_back(Format("text %d %d [", x, y).append(cells).append("]"));
}

void RecordingCanvas::EraseToBlack() {
  calls.emplace_back("erase");
}
