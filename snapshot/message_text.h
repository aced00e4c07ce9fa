// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A value for a message: at most `limit` characters (then "…"), control
// characters shown as '?', in quotes.
std::string Quoted(std::string_view value, std::size_t limit = 40);

// Names a file in a message: "standard output" for "-".
std::string FileName(const std::string& path);
