// SPDX-License-Identifier: MIT
#include "snapshot/message_text.h"

namespace snapshot {
namespace {

// The length of the well-formed UTF-8 character at the start of `text` (no
// overlong forms, no surrogates, nothing past U+10FFFF), or 0.
std::size_t CharacterLength(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      return 0;
    }
    code = (code << 6) | (byte(i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < least || surrogate || code > 0x10FFFF ? 0 : length;
}

// Controls, and the format characters that reorder or break what follows.
bool Printable(char32_t code) {
  return code >= 0x20 && !(code >= 0x7F && code <= 0x9F) && code != 0x2028 && code != 0x2029 &&
         !(code >= 0x200B && code <= 0x200F) && !(code >= 0x202A && code <= 0x202E) &&
         !(code >= 0x2066 && code <= 0x2069) && code != 0xFEFF;
}

}  // namespace

std::string Quoted(std::string_view value, std::size_t limit) {
  std::string text = "'";
  std::size_t characters = 0;
  while (!value.empty()) {
    if (characters++ == limit) {
      return text + "…'";
    }
    char32_t code = 0;
    const std::size_t length = CharacterLength(value, code);
    if (length != 0 && Printable(code)) {
      text += value.substr(0, length);
    } else {
      text.append(length == 0 ? 1 : length, '?');
    }
    value.remove_prefix(length == 0 ? 1 : length);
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

}  // namespace snapshot
