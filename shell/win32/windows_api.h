// SPDX-License-Identifier: MIT
#pragma once
// <windows.h> for the adapter, and only here. It spells our message and style
// names as macros of its own. Our headers are therefore read first and their
// values kept under other names; once Windows' macros are in force, each is
// checked against Windows' value, so that the procedures and templates mean
// to Windows exactly what they mean to us.

#include <cstdint>

#include "resources/templates.h"
#include "shell/platform.h"

// clang-format off
#define ORBIT_NAMES_SHARED_WITH_WINDOWS(X)                                        \
  X(WM_DESTROY) X(WM_PAINT) X(WM_INITDIALOG) X(WM_COMMAND)                        \
  X(WS_POPUP) X(WS_CHILD) X(WS_VISIBLE) X(WS_CAPTION) X(WS_BORDER) X(WS_SYSMENU)  \
  X(WS_GROUP) X(WS_TABSTOP) X(DS_MODALFRAME) X(DS_SETFONT)                        \
  X(BS_PUSHBUTTON) X(BS_DEFPUSHBUTTON) X(SS_LEFT) X(SS_CENTER) X(ES_LEFT) X(ES_AUTOHSCROLL)
// clang-format on

#define ORBIT_KEEP_OUR_VALUE(name) inline constexpr std::uint32_t kOurs_##name = name;
ORBIT_NAMES_SHARED_WITH_WINDOWS(ORBIT_KEEP_OUR_VALUE)
#undef ORBIT_KEEP_OUR_VALUE

#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#define ORBIT_CHECK_WINDOWS_VALUE(name) \
  static_assert(kOurs_##name == static_cast<std::uint32_t>(name), #name " differs from Windows'");
ORBIT_NAMES_SHARED_WITH_WINDOWS(ORBIT_CHECK_WINDOWS_VALUE)
#undef ORBIT_CHECK_WINDOWS_VALUE
#undef ORBIT_NAMES_SHARED_WITH_WINDOWS
