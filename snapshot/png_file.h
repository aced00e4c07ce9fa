// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "snapshot/output_file.h"
#include "snapshot/slide_picture.h"

// Writes the slide into `file` as a PNG in which each pixel is a scale x scale
// block: a palette image of the picture's own colours (1, 2, 4 or 8 bits a
// pixel), or 8-bit RGB beyond 256 colours. Rows are compressed as they are
// made, so memory does not grow with the scale beyond a row. Only encoding
// can fail here (said in `error`); the file reports its own write errors when
// it is finished.
bool WritePng(SlideRows& slide, int scale, OutputFile& file, std::string& error);
