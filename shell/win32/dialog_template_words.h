// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "resources/templates.h"

// The dialog as the in-memory template DialogBoxIndirectParam reads: the
// DLGTEMPLATE header with its title and font, then one DLGITEMTEMPLATE per
// control, in 16-bit words, each control starting on a 4-byte boundary. The
// texts, Latin-1 in our templates, become UTF-16.
std::vector<std::uint16_t> DialogTemplateWords(const DialogTemplate& dialog);

// Latin-1 text as UTF-16 code units, with the terminating zero.
std::vector<std::uint16_t> Latin1ToUtf16(const char* text);
