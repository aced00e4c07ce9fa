// SPDX-License-Identifier: MIT
#include "resources/templates.h"

#include <array>
#include <cstddef>

#include "resources/resource_ids.h"
#include "resources/resource_names.h"

namespace {

// Shared by all three dialogs. DS_SETFONT goes with the face and point size that each
// DialogTemplate below carries.
constexpr std::uint32_t kDialogStyle =
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
constexpr const char* kDialogFontFace = "MS Sans Serif";
constexpr int kDialogFontPoints = 8;

// Every control of a kind has the same class and style, so a row names only its kind.
constexpr ControlTemplate Row(ControlKind kind, std::uint16_t id, const char* text, int x, int y,
                              int width, int height) {
  // Defaults for a label: "STATIC" with only the base WS_CHILD | WS_VISIBLE bits. Each case below
  // adds its bits to that base.
  const char* className = "STATIC";
  std::uint32_t style = WS_CHILD | WS_VISIBLE;
  switch (kind) {
    // BS_PUSHBUTTON is 0, so a default button differs from a plain one only by BS_DEFPUSHBUTTON
    // (1).
    case ControlKind::DefaultButton:
      className = "BUTTON";
      style |= BS_DEFPUSHBUTTON | WS_TABSTOP;
      break;
    case ControlKind::Button:
      className = "BUTTON";
      style |= BS_PUSHBUTTON | WS_TABSTOP;
      break;
    // SS_LEFT and ES_LEFT are 0 too. Left alignment adds no bits, and centring adds only
    // SS_CENTER.
    case ControlKind::Label:
      style |= SS_LEFT | WS_GROUP;
      break;
    case ControlKind::CentredLabel:
      style |= SS_CENTER | WS_GROUP;
      break;
    case ControlKind::Field:
      className = "EDIT";
      style |= ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
      break;
    // A readout differs from a field only by lacking WS_TABSTOP, so tabbing passes over it.
    case ControlKind::ReadoutField:
      className = "EDIT";
      style |= ES_LEFT | ES_AUTOHSCROLL | WS_BORDER;
      break;
  }
  // Braced in ControlTemplate's field order: class name, kind, id, text, rectangle, style.
  return ControlTemplate{className, kind, id, text, x, y, width, height, style};
}

using K = ControlKind;

// Positions are in dialog units. Each field sits at x 98 beside its label. With an average
// character width of 6, x 98 becomes 98 * 6 / 4 = 147 pixels.
constexpr std::array kParamsControls{
    Row(K::DefaultButton, IDC_PARAMS_GO, "Cool. Let's go!", 12, 106, 135, 39),
    Row(K::Label, IDC_NONE, "Initial distance from sun -->", 7, 10, 91, 11),
    Row(K::Field, IDC_DISTANCE, "", 98, 7, 35, 13),
    Row(K::Label, IDC_NONE, "Initial speed  -->", 7, 28, 81, 8),
    Row(K::Field, IDC_SPEED, "", 98, 26, 35, 13),
    Row(K::Label, IDC_NONE, "Duration of calculation  -->", 7, 46, 91, 8),
    Row(K::Field, IDC_DURATION, "", 98, 45, 35, 13),
    Row(K::Label, IDC_NONE, "Calculation time step -->", 7, 66, 90, 8),
    Row(K::Field, IDC_TIMESTEP, "", 98, 64, 35, 13),
    Row(K::Label, IDC_NONE, "A.U.'s", 138, 9, 30, 8),
    Row(K::Label, IDC_NONE, "km/s", 137, 29, 30, 8),
    Row(K::Label, IDC_NONE, "years", 138, 46, 30, 8),
    Row(K::Label, IDC_NONE, "years", 138, 66, 30, 8),
    Row(K::Label, IDC_NONE, "Show time markers every", 7, 86, 85, 8),
    Row(K::Field, IDC_MARKER_INTERVAL, "", 98, 84, 35, 13),
    Row(K::Label, IDC_NONE, "years", 139, 87, 30, 8),
};

// The IDC_ITERATIONS readout is the box that shows the iteration count between its two labels.
constexpr std::array kReadyControls{
    Row(K::DefaultButton, IDC_READY_GO, "*Punch* it!", 11, 100, 74, 28),
    Row(K::Button, IDC_READY_WAIT, "No, wait a minute...", 104, 100, 73, 28),
    Row(K::Label, IDC_NONE,
        "The program is about to calculate your orbit. The RED one is yours. The WHITE one is "
        "what a circular orbit would look like at that starting distance. The gray orbit "
        "markers show fixed time intervals.",
        6, 9, 174, 38),
    Row(K::Label, IDC_NONE, "Your calculation requires", 7, 54, 81, 11),
    Row(K::ReadoutField, IDC_ITERATIONS, "", 91, 52, 41, 12),
    Row(K::Label, IDC_NONE, "iterations.", 135, 54, 32, 7),
    Row(K::Label, IDC_NONE,
        "You should rethink doing more than 1 million iterations or 100 years duration on most "
        "computers.",
        6, 71, 170, 17),
};

constexpr std::array kAboutControls{
    Row(K::DefaultButton, IDC_ABOUT_OK, "This rules!", 145, 6, 60, 79),
    Row(K::CentredLabel, IDC_NONE, "Orbits Simulator for Windows 95/NT", 9, 7, 117, 10),
    Row(K::Label, IDC_NONE,
        "Selvanta is a very simple program that graphically simulates basic planetary motions. "
        "The object is to drop a \"test particle\" into a virtual solar system, give it a "
        "tangential \"push\", and see what kind of orbit results.",
        10, 34, 127, 61),
    Row(K::Label, IDC_NONE, "Version date = 01/09/1997", 9, 17, 116, 8),
};

// Looked up by these literal names. They must stay spelled like kParamsDialogName,
// kReadyDialogName and kAboutDialogName, up to ASCII case, or FindDialog returns nullptr.
// "MyDialog" is the parameters dialog, "MyDialog3" the ready dialog, "MyDialog2" the about box.
constexpr std::array kDialogs{
    DialogTemplate{"MyDialog", "Enter orbit parameters", 250, 200, 179, 158, kDialogStyle,
                   kDialogFontFace, kDialogFontPoints, kParamsControls},
    DialogTemplate{"MyDialog3", "Ready?", 250, 200, 187, 137, kDialogStyle, kDialogFontFace,
                   kDialogFontPoints, kReadyControls},
    DialogTemplate{"MyDialog2", "Welcome to Selvanta", 50, 50, 214, 95, kDialogStyle,
                   kDialogFontFace, kDialogFontPoints, kAboutControls},
};

// Each item carries one of CMD_START to CMD_ABOUT. The array's order is the order the items appear
// in.
constexpr std::array kMainMenuItems{
    MenuItemTemplate{"&Start", CMD_START},
    MenuItemTemplate{"&Erase window", CMD_ERASE},
    MenuItemTemplate{"&Quit", CMD_QUIT},
    MenuItemTemplate{"&Huh?", CMD_ABOUT},
};

// The one menu, found through kMenuName "MyMenu".
constexpr std::array kMenus{
    MenuTemplate{"MyMenu", kMainMenuItems},
};

// A linear scan in table order. The first case-insensitive match wins, so of two names that differ
// only in case, the later entry is never found.
template <typename T, std::size_t N>
const T* FindByName(const std::array<T, N>& table, std::string_view name) {
  for (const T& entry : table) {
    if (ResourceNamesMatch(entry.name, name)) {
      // A pointer into the static table itself, valid for the life of the program.
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

// nullptr for any name not among the three above.
const DialogTemplate* FindDialog(std::string_view name) {
  return FindByName(kDialogs, name);
}

// nullptr for any name but "MyMenu", in any ASCII case.
const MenuTemplate* FindMenu(std::string_view name) {
  return FindByName(kMenus, name);
}
