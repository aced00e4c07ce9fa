// SPDX-License-Identifier: MIT
#include "message_text.h"

namespace {

bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string Quoted(std::string_view value, std::size_t limit) {
  std::string text = "'";
  std::size_t characters = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (!IsUtf8Continuation(c) && characters++ == limit) {
      return text + "…'";
    }
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    text += control ? '?' : c;
  }
  return text + "'";
}

// Paths are shown whole, but for junk no system would take as a path.
std::string FileName(const std::string& path) {
  constexpr std::size_t kLongestPath = 4096;
  if (path == "-") {
    return "standard output";
  }
  return path.size() > kLongestPath ? Quoted(path) : Quoted(path, kLongestPath);
}
