// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "snapshot/output_file.h"
#include "snapshot/slide_picture.h"

// Writes the picture as an 8-bit RGB PNG into `file`. Only encoding can fail
// here (said in `error`); the file reports its own write errors when it is
// finished.
bool WritePng(const Picture& picture, OutputFile& file, std::string& error);
