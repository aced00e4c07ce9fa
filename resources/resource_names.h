// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// The names the program looks its resources up by.
inline constexpr std::string_view kMenuName = "MyMenu";
inline constexpr std::string_view kIconName = "MyIcon";
inline constexpr std::string_view kStartupPictureName = "MyBitmap";
inline constexpr std::string_view kParamsDialogName = "MyDialog";
inline constexpr std::string_view kReadyDialogName = "MyDialog3";
inline constexpr std::string_view kAboutDialogName = "MyDialog2";

// Resource names are compared without regard to case, as the platform's
// loaders do; only ASCII letters fold, the names hold nothing else.
constexpr bool ResourceNamesMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::string_view::size_type i = 0; i < a.size(); ++i) {
    auto fold = [](char c) {
      return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    };
    if (fold(a[i]) != fold(b[i])) {
      return false;
    }
  }
  return true;
}
