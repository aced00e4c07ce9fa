// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace snapshot {

// A value for a message: at most `limit` characters (then "…"), in quotes.
// Every byte that is not part of a printable UTF-8 character (control
// characters, C1 controls, text direction overrides, invalid UTF-8) is shown
// as '?', so that a message cannot act on the terminal showing it.
std::string Quoted(std::string_view value, std::size_t limit = 40);

// Names a file in a message: "standard output" for "-".
std::string FileName(const std::string& path);

}  // namespace snapshot
