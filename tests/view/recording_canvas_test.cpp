// SPDX-License-Identifier: MIT
#include "tests/support/recording_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RecordingCanvasTest, WritesDownEveryCallInOrder) {
  RecordingCanvas canvas;
  {
    // The pen and brush guards log their selection when built; because nothing was selected
    // before, what they put back at the block's end are the canvas defaults, pen 000000 width 1
    // and brush FFFFFF.
    SelectedPen pen(canvas, {kRed, 2});
    SelectedBrush brush(canvas, {kBlack});
    canvas.MoveTo(400, 390);
    // Coordinates near the int32 limits are logged exactly as passed.
    canvas.LineTo(-2000000000, 1500000000);
    canvas.Ellipse(297, 207, 303, 213);
    // A box whose right and bottom are less than its left and top is logged unchanged, with no
    // reordering.
    canvas.Rectangle(630, 430, 475, 320);
  }
  canvas.SelectPen({0x0A0B0C, 1});
  canvas.Text(345, 328, "10. ");
  // An empty string still yields a record, with nothing between the brackets.
  canvas.Text(5, -10, "");
  canvas.EraseToBlack();
  const std::vector<std::string> expected = {
      "pen 1E1EFF 2",
      "brush 000000",
      "move 400 390",
      "line -2000000000 1500000000",
      "ellipse 297 207 303 213",
      "rectangle 630 430 475 320",
      "brush FFFFFF",  // the brush put back first: destroyed in reverse order
      "pen 000000 1",
      "pen 0A0B0C 1",
      "text 345 328 [10. ]",
      "text 5 -10 []",
      "erase",
  };
  EXPECT_EQ(canvas.calls, expected);
}

TEST(RecordingCanvasTest, SelectionsReturnWhatTheyReplace) {
  RecordingCanvas canvas;
  // Each select returns the previous selection, so the first call yields the default and the
  // second yields the value set by the first.
  EXPECT_EQ(canvas.SelectPen({kGreen, 3}), kDefaultPen);
  EXPECT_EQ(canvas.SelectPen({kGray, 2}), (Pen{kGreen, 3}));
  EXPECT_EQ(canvas.SelectBrush({kBlack}), kDefaultBrush);
  EXPECT_EQ(canvas.SelectBrush({kWhite}), Brush{kBlack});
}

}  // namespace
