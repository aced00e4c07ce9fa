// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "view/canvas.h"

// A canvas that draws nothing and writes down every call, one line each:
//   "pen 1E1EFF 2"          SelectPen (colour as 0x00BBGGRR hex, width)
//   "brush 000000"          SelectBrush
//   "move 400 390"          MoveTo
//   "line 195 210"          LineTo
//   "ellipse 297 207 303 213", "rectangle 320 320 470 430"
//   "text 345 328 [10. ]"   Text, the cells between brackets
//   "erase"                 EraseToBlack
class RecordingCanvas final : public Canvas {
 public:
  Pen SelectPen(Pen pen) override;
  Brush SelectBrush(Brush brush) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom) override;
  void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom) override;
  void Text(std::int32_t x, std::int32_t y, std::string_view cells) override;
  void EraseToBlack() override;

  std::vector<std::string> calls;

 private:
  Pen pen_ = kDefaultPen;
  Brush brush_ = kDefaultBrush;
};
