// SPDX-License-Identifier: MIT
// Windows itself reads the dialogs we build in memory: each control comes out
// in template order with the class, identifier, text, style and place in
// dialog units that its template row gives.
#include "shell/win32/dialog_template_words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "resources/resource_ids.h"
#include "resources/templates.h"

// Last, after every header of ours (see there).
#include "shell/win32/windows_api.h"

namespace {

std::wstring Wide(const char* latin1) {
  const std::vector<std::uint16_t> utf16 = Latin1ToUtf16(latin1);
  return std::wstring(utf16.begin(), utf16.end() - 1);
}

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return CharUpperW(name);
}

// An edit control trades the thin border for the sunken edge; either shows
// that the template asked for a border.
std::uint32_t StyleOf(HWND window) {
  auto style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_STYLE));
  if ((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0) {
    style |= WS_BORDER;
  }
  return style;
}

INT_PTR CALLBACK LeaveToWindows(HWND, UINT, WPARAM, LPARAM) {
  return FALSE;
}

// Where the template row says the control goes, in the dialog's pixels:
// Windows converts the position and the size each on its own.
RECT PlaceOf(HWND dialog, const ControlTemplate& control) {
  RECT place{control.x, control.y, control.width, control.height};
  MapDialogRect(dialog, &place);
  place.right += place.left;
  place.bottom += place.top;
  return place;
}

RECT PlaceIn(HWND dialog, HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

class DialogTemplateWordsTest : public testing::TestWithParam<std::string_view> {};

TEST_P(DialogTemplateWordsTest, WindowsBuildsEveryControlOfTheTemplate) {
  const DialogTemplate* dialog = FindDialog(GetParam());
  ASSERT_NE(dialog, nullptr);
  const std::vector<std::uint16_t> words = DialogTemplateWords(*dialog);
  HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                           reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                           nullptr, LeaveToWindows, 0);
  ASSERT_NE(window, nullptr) << "error " << GetLastError();
  EXPECT_EQ(WindowText(window), Wide(dialog->title));
  EXPECT_EQ(StyleOf(window) & dialog->style, dialog->style);

  HWND control = GetWindow(window, GW_CHILD);
  for (const ControlTemplate& row : dialog->controls) {
    SCOPED_TRACE(row.text);
    ASSERT_NE(control, nullptr) << "fewer controls than rows";
    EXPECT_EQ(ClassName(control), Wide(row.className));
    EXPECT_EQ(static_cast<std::uint16_t>(GetDlgCtrlID(control)), row.id);
    EXPECT_EQ(WindowText(control), Wide(row.text));
    EXPECT_EQ(StyleOf(control) & row.style, row.style);
    const RECT expected = PlaceOf(window, row);
    const RECT actual = PlaceIn(window, control);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
    control = GetWindow(control, GW_HWNDNEXT);
  }
  EXPECT_EQ(control, nullptr) << "more controls than rows";
  DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(AllDialogs, DialogTemplateWordsTest,
                         testing::Values("MyDialog", "MyDialog3", "MyDialog2"));

}  // namespace
