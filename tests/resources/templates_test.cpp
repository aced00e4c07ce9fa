// SPDX-License-Identifier: MIT
#include "templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "resource_ids.h"

namespace {

// Style words as the platform's headers spell them, written out here so that
// a wrong bit value in the enum shows up too.
constexpr std::uint32_t kDialog = 0x90C800C0;         // DS_MODALFRAME|DS_SETFONT|WS_POPUP|...
constexpr std::uint32_t kDefaultButton = 0x50010001;  // BS_DEFPUSHBUTTON|WS_TABSTOP
constexpr std::uint32_t kButton = 0x50010000;         // BS_PUSHBUTTON|WS_TABSTOP
constexpr std::uint32_t kLabel = 0x50020000;          // SS_LEFT|WS_GROUP
constexpr std::uint32_t kCentredLabel = 0x50020001;   // SS_CENTER|WS_GROUP
constexpr std::uint32_t kField = 0x50810080;          // ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP
constexpr std::uint32_t kReadout = 0x50800080;        // ES_AUTOHSCROLL|WS_BORDER

struct Row {
  std::string_view className;
  std::uint16_t id;
  std::string_view text;
  int x, y, width, height;
  std::uint32_t style;
};

struct DialogCase {
  std::string_view name;
  std::string_view title;
  int x, y, width, height;
  std::vector<Row> rows;
};

const DialogCase kDialogCases[] = {
    {"MyDialog",
     "Enter orbit parameters",
     250,
     200,
     179,
     158,
     {
         {"BUTTON", 200, "Cool. Let's go!", 12, 106, 135, 39, kDefaultButton},
         {"STATIC", 65535, "Initial distance from sun -->", 7, 10, 91, 11, kLabel},
         {"EDIT", 2000, "", 98, 7, 35, 13, kField},
         {"STATIC", 65535, "Initial speed  -->", 7, 28, 81, 8, kLabel},
         {"EDIT", 2001, "", 98, 26, 35, 13, kField},
         {"STATIC", 65535, "Duration of calculation  -->", 7, 46, 91, 8, kLabel},
         {"EDIT", 2002, "", 98, 45, 35, 13, kField},
         {"STATIC", 65535, "Calculation time step -->", 7, 66, 90, 8, kLabel},
         {"EDIT", 2003, "", 98, 64, 35, 13, kField},
         {"STATIC", 65535, "A.U.'s", 138, 9, 30, 8, kLabel},
         {"STATIC", 65535, "km/s", 137, 29, 30, 8, kLabel},
         {"STATIC", 65535, "years", 138, 46, 30, 8, kLabel},
         {"STATIC", 65535, "years", 138, 66, 30, 8, kLabel},
         {"STATIC", 65535, "Show time markers every", 7, 86, 85, 8, kLabel},
         {"EDIT", 2004, "", 98, 84, 35, 13, kField},
         {"STATIC", 65535, "years", 139, 87, 30, 8, kLabel},
     }},
    {"MyDialog3",
     "Ready?",
     250,
     200,
     187,
     137,
     {
         {"BUTTON", 1021, "*Punch* it!", 11, 100, 74, 28, kDefaultButton},
         {"BUTTON", 1020, "No, wait a minute...", 104, 100, 73, 28, kButton},
         {"STATIC", 65535,
          "The program is about to calculate your orbit. The RED one is yours. The WHITE one is "
          "what a circular orbit would look like at that starting distance. The gray orbit "
          "markers show fixed time intervals.",
          6, 9, 174, 38, kLabel},
         {"STATIC", 65535, "Your calculation requires", 7, 54, 81, 11, kLabel},
         {"EDIT", 2112, "", 91, 52, 41, 12, kReadout},
         {"STATIC", 65535, "iterations.", 135, 54, 32, 7, kLabel},
         {"STATIC", 65535,
          "You should rethink doing more than 1 million iterations or 100 years duration on "
          "most computers.",
          6, 71, 170, 17, kLabel},
     }},
    {"MyDialog2",
     "Welcome to Selvanta",
     50,
     50,
     214,
     95,
     {
         {"BUTTON", 100, "This rules!", 145, 6, 60, 79, kDefaultButton},
         {"STATIC", 65535, "Orbits Simulator for Windows 95/NT", 9, 7, 117, 10, kCentredLabel},
         {"STATIC", 65535,
          "Selvanta is a very simple program that graphically simulates basic planetary "
          "motions. The object is to drop a \"test particle\" into a virtual solar system, give "
          "it a tangential \"push\", and see what kind of orbit results.",
          10, 34, 127, 61, kLabel},
         {"STATIC", 65535, "Version date = 01/09/1997", 9, 17, 116, 8, kLabel},
     }},
};

class DialogTemplateTest : public testing::TestWithParam<DialogCase> {};

TEST_P(DialogTemplateTest, MatchesTheLayoutTable) {
  const DialogCase& expected = GetParam();
  const DialogTemplate* dialog = FindDialog(expected.name);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->name, expected.name);
  EXPECT_EQ(dialog->title, expected.title);
  EXPECT_EQ(dialog->x, expected.x);
  EXPECT_EQ(dialog->y, expected.y);
  EXPECT_EQ(dialog->width, expected.width);
  EXPECT_EQ(dialog->height, expected.height);
  EXPECT_EQ(dialog->style, kDialog);
  EXPECT_STREQ(dialog->fontFace, "MS Sans Serif");
  EXPECT_EQ(dialog->fontPoints, 8);
  ASSERT_EQ(dialog->controls.size(), expected.rows.size());
  for (std::size_t i = 0; i < expected.rows.size(); ++i) {
    const ControlTemplate& control = dialog->controls[i];
    const Row& row = expected.rows[i];
    SCOPED_TRACE("control " + std::to_string(i + 1));
    EXPECT_EQ(control.className, row.className);
    EXPECT_EQ(control.id, row.id);
    EXPECT_EQ(control.text, row.text);
    EXPECT_EQ(control.x, row.x);
    EXPECT_EQ(control.y, row.y);
    EXPECT_EQ(control.width, row.width);
    EXPECT_EQ(control.height, row.height);
    EXPECT_EQ(control.style, row.style) << std::hex << control.style;
  }
}

// Enter presses the one default button, and the first tab stop (which gets the
// focus when the dialog opens) is that button.
TEST_P(DialogTemplateTest, FocusStartsOnItsOnlyDefaultButton) {
  const DialogTemplate* dialog = FindDialog(GetParam().name);
  ASSERT_NE(dialog, nullptr);
  const auto isDefault = [](const ControlTemplate& c) {
    return c.kind == ControlKind::DefaultButton && (c.style & 0xF) == BS_DEFPUSHBUTTON;
  };
  EXPECT_EQ(std::count_if(dialog->controls.begin(), dialog->controls.end(), isDefault), 1);
  const auto firstStop =
      std::find_if(dialog->controls.begin(), dialog->controls.end(),
                   [](const ControlTemplate& c) { return c.style & WS_TABSTOP; });
  ASSERT_NE(firstStop, dialog->controls.end());
  EXPECT_TRUE(isDefault(*firstStop));
}

TEST_P(DialogTemplateTest, NoControlTextHasAMnemonic) {
  for (const ControlTemplate& control : FindDialog(GetParam().name)->controls) {
    EXPECT_EQ(std::string_view(control.text).find('&'), std::string_view::npos) << control.text;
  }
}

INSTANTIATE_TEST_SUITE_P(AllDialogs, DialogTemplateTest, testing::ValuesIn(kDialogCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogTemplate, TabStopsRunThroughTheButtonsAndFields) {
  const struct {
    std::string_view dialog;
    std::vector<std::uint16_t> stops;
  } rows[] = {
      {"MyDialog",
       {IDC_PARAMS_GO, IDC_DISTANCE, IDC_SPEED, IDC_DURATION, IDC_TIMESTEP, IDC_MARKER_INTERVAL}},
      {"MyDialog3", {IDC_READY_GO, IDC_READY_WAIT}},  // the read-out field is skipped
      {"MyDialog2", {IDC_ABOUT_OK}},
  };
  for (const auto& row : rows) {
    std::vector<std::uint16_t> stops;
    for (const ControlTemplate& control : FindDialog(row.dialog)->controls) {
      if (control.style & WS_TABSTOP) {
        stops.push_back(control.id);
      }
    }
    EXPECT_EQ(stops, row.stops) << row.dialog;
  }
}

// A procedure may address the parameter fields as 2000 plus the row on screen.
TEST(DialogTemplate, ParameterFieldsAreNumberedTopToBottom) {
  std::vector<const ControlTemplate*> fields;
  for (const ControlTemplate& control : FindDialog("MyDialog")->controls) {
    if (control.kind == ControlKind::Field) {
      fields.push_back(&control);
    }
  }
  std::sort(fields.begin(), fields.end(), [](auto a, auto b) { return a->y < b->y; });
  ASSERT_EQ(fields.size(), 5u);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i]->id, IDC_DISTANCE + i);
  }
}

TEST(MenuTemplate, FourCommandsOnTheBar) {
  const MenuTemplate* menu = FindMenu("MyMenu");
  ASSERT_NE(menu, nullptr);
  const struct {
    std::string_view text;
    std::uint16_t command;
  } rows[] = {
      {"&Start", 1001},
      {"&Erase window", 1002},
      {"&Quit", 1003},
      {"&Huh?", 1004},
  };
  ASSERT_EQ(menu->items.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(menu->items[i].text, rows[i].text);
    EXPECT_EQ(menu->items[i].command, rows[i].command);
  }
  EXPECT_EQ(CMD_START, 1001);
  EXPECT_EQ(CMD_ABOUT, 1004);
}

TEST(TemplateLookup, MatchesNamesWithoutRegardToCase) {
  const struct {
    std::string_view name;
    const char* dialogTitle;  // nullptr: no such dialog
    bool isMenu;
  } rows[] = {
      {"MyDialog", "Enter orbit parameters", false},
      {"mydialog", "Enter orbit parameters", false},
      {"MYDIALOG3", "Ready?", false},
      {"myDIALOG2", "Welcome to Selvanta", false},
      {"mymenu", nullptr, true},
      {"MYMENU", nullptr, true},
      {"MyDialog4", nullptr, false},
      {"MyDialog ", nullptr, false},
      {"MyDialo", nullptr, false},
      {"", nullptr, false},
      {"MyIcon", nullptr, false},
      {"My\xC4ialog", nullptr, false},  // only ASCII letters fold
  };
  for (const auto& row : rows) {
    const DialogTemplate* dialog = FindDialog(row.name);
    if (row.dialogTitle == nullptr) {
      EXPECT_EQ(dialog, nullptr) << row.name;
    } else {
      ASSERT_NE(dialog, nullptr) << row.name;
      EXPECT_STREQ(dialog->title, row.dialogTitle);
    }
    EXPECT_EQ(FindMenu(row.name) != nullptr, row.isMenu) << row.name;
  }
}

}  // namespace
