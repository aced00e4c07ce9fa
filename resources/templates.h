// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The menu bar and the dialog layouts, as data. Positions and sizes of dialog
// controls are in dialog units (see DialogUnitsToPixels).

// Window and control style bits, with the values the layouts were written in.
enum StyleBit : std::uint32_t {
  WS_POPUP = 0x80000000u,
  WS_CHILD = 0x40000000u,
  WS_VISIBLE = 0x10000000u,
  WS_CAPTION = 0x00C00000u,
  WS_BORDER = 0x00800000u,
  WS_SYSMENU = 0x00080000u,
  WS_GROUP = 0x00020000u,
  WS_TABSTOP = 0x00010000u,
  DS_MODALFRAME = 0x0080u,
  DS_SETFONT = 0x0040u,
  BS_PUSHBUTTON = 0x0000u,
  BS_DEFPUSHBUTTON = 0x0001u,
  SS_LEFT = 0x0000u,
  SS_CENTER = 0x0001u,
  ES_LEFT = 0x0000u,
  ES_AUTOHSCROLL = 0x0080u,
};

enum class ControlKind { DefaultButton, Button, Label, CentredLabel, Field, ReadoutField };

struct ControlTemplate {
  const char* className;  // "BUTTON", "STATIC" or "EDIT"
  ControlKind kind;
  std::uint16_t id;  // IDC_NONE when the control has no identifier
  const char* text;
  int x, y, width, height;
  std::uint32_t style;  // including WS_CHILD | WS_VISIBLE
};

struct DialogTemplate {
  const char* name;
  const char* title;
  int x, y, width, height;
  std::uint32_t style;
  const char* fontFace;
  int fontPoints;
  std::span<const ControlTemplate> controls;
};

struct MenuItemTemplate {
  const char* text;  // '&' marks the underlined letter
  std::uint16_t command;
};

struct MenuTemplate {
  const char* name;
  std::span<const MenuItemTemplate> items;
};

// Lookups by name, without regard to case; nullptr when there is none.
const DialogTemplate* FindDialog(std::string_view name);
const MenuTemplate* FindMenu(std::string_view name);

// A font's metrics as dialog units need them.
struct DialogFontMetrics {
  int averageCharWidth;  // of "A".."Z" and "a".."z", divided by 52, rounded
  int charHeight;
};

// The average character width from the width of "A".."Z" followed by
// "a".."z" in one run of text: that width divided by 52, a half rounded up.
int AverageCharWidthOfAlphabet(int alphabetWidth);

struct PixelRect {
  int x, y, width, height;
};

// x * averageCharWidth / 4 and y * charHeight / 8, each rounded half away
// from zero, as the platform converts them.
int DialogUnitsToPixelsX(int units, const DialogFontMetrics& font);
int DialogUnitsToPixelsY(int units, const DialogFontMetrics& font);
PixelRect DialogUnitsToPixels(int x, int y, int width, int height, const DialogFontMetrics& font);
