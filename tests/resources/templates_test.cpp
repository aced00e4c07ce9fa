// SPDX-License-Identifier: MIT
#include "resources/templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "resources/resource_ids.h"

namespace {

// Style words as the platform's headers spell them, written out here so that
// a wrong bit value in the enum shows up too.
constexpr std::uint32_t kDialog = 0x90C800C0;         // DS_MODALFRAME|DS_SETFONT|WS_POPUP|...
// The low four bits select the button type; this is the only place the default button differs from
// kButton.
constexpr std::uint32_t kDefaultButton = 0x50010001;  // BS_DEFPUSHBUTTON|WS_TABSTOP
constexpr std::uint32_t kButton = 0x50010000;         // BS_PUSHBUTTON|WS_TABSTOP
constexpr std::uint32_t kLabel = 0x50020000;          // SS_LEFT|WS_GROUP
constexpr std::uint32_t kCentredLabel = 0x50020001;   // SS_CENTER|WS_GROUP
constexpr std::uint32_t kField = 0x50810080;          // ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP
// This differs from kField only in bit 0x00010000, so a read-out field drops out of the tab order.
constexpr std::uint32_t kReadout = 0x50800080;        // ES_AUTOHSCROLL|WS_BORDER

// Each parameterised test below runs once for every one of these names.
const std::string_view kDialogNames[] = {"MyDialog", "MyDialog3", "MyDialog2"};

class DialogTemplateTest : public testing::TestWithParam<std::string_view> {};

// Each kind of control has one class and one style word, so a control that
// says it is a field is drawn, focused and tabbed to as one.
TEST_P(DialogTemplateTest, ClassAndStyleFollowTheKindOfControl) {
  // FindDialog gives a null pointer for a name it does not know.
  const DialogTemplate* dialog = FindDialog(GetParam());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->style, kDialog) << std::hex << dialog->style;
  EXPECT_STREQ(dialog->fontFace, "MS Sans Serif");
  EXPECT_EQ(dialog->fontPoints, 8);
  const struct {
    ControlKind kind;
    std::string_view className;
    std::uint32_t style;
  } kinds[] = {
      {ControlKind::DefaultButton, "BUTTON", kDefaultButton},
      {ControlKind::Button, "BUTTON", kButton},
      {ControlKind::Label, "STATIC", kLabel},
      {ControlKind::CentredLabel, "STATIC", kCentredLabel},
      {ControlKind::Field, "EDIT", kField},
      {ControlKind::ReadoutField, "EDIT", kReadout},
  };
  // Every control's kind must appear in the table above, and its class name and style word must
  // match that entry.
  for (const ControlTemplate& control : dialog->controls) {
    SCOPED_TRACE(control.text);
    const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                   [&](const auto& k) { return k.kind == control.kind; });
    ASSERT_NE(kind, std::end(kinds));
    EXPECT_EQ(control.className, kind->className);
    EXPECT_EQ(control.style, kind->style) << std::hex << control.style;
    // Labels, and only labels, carry IDC_NONE. Every button and field has some other id.
    EXPECT_EQ(control.kind == ControlKind::Label || control.kind == ControlKind::CentredLabel,
              control.id == IDC_NONE);
  }
}

TEST_P(DialogTemplateTest, ControlsLieInsideTheDialog) {
  const DialogTemplate* dialog = FindDialog(GetParam());
  ASSERT_NE(dialog, nullptr);
  for (const ControlTemplate& control : dialog->controls) {
    // A control may end exactly on the dialog's far edge.
    EXPECT_TRUE(control.x >= 0 && control.y >= 0 && control.width > 0 && control.height > 0 &&
                control.x + control.width <= dialog->width &&
                control.y + control.height <= dialog->height)
        << control.text;
  }
}

// Enter presses the one default button, and the first tab stop (which gets the
// focus when the dialog opens) is that button.
TEST_P(DialogTemplateTest, FocusStartsOnItsOnlyDefaultButton) {
  const DialogTemplate* dialog = FindDialog(GetParam());
  ASSERT_NE(dialog, nullptr);
  const auto isDefault = [](const ControlTemplate& c) {
    // The low four bits hold the button type, so the kind and the style word must both say
    // default.
    return c.kind == ControlKind::DefaultButton && (c.style & 0xF) == BS_DEFPUSHBUTTON;
  };
  EXPECT_EQ(std::count_if(dialog->controls.begin(), dialog->controls.end(), isDefault), 1);
  // The first control in stored order that has the tab-stop bit is the one Tab starts from.
  const auto firstStop =
      std::find_if(dialog->controls.begin(), dialog->controls.end(),
                   [](const ControlTemplate& c) { return c.style & WS_TABSTOP; });
  ASSERT_NE(firstStop, dialog->controls.end());
  EXPECT_TRUE(isDefault(*firstStop));
}

TEST_P(DialogTemplateTest, NoControlTextHasAMnemonic) {
  for (const ControlTemplate& control : FindDialog(GetParam())->controls) {
    // On this platform an ampersand in control text underlines the next letter as a keyboard
    // shortcut.
    EXPECT_EQ(std::string_view(control.text).find('&'), std::string_view::npos) << control.text;
  }
}

// Instances are named after the dialog, so a failure report names the dialog that failed.
INSTANTIATE_TEST_SUITE_P(AllDialogs, DialogTemplateTest, testing::ValuesIn(kDialogNames),
                         [](const auto& info) { return std::string(info.param); });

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
      // Ids are collected in stored order, the order Tab moves through them.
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
  // Sorting by top edge makes i the row on screen. Because std::sort is not stable, two fields on
  // the same row would come out in either order.
  std::sort(fields.begin(), fields.end(), [](auto a, auto b) { return a->y < b->y; });
  ASSERT_EQ(fields.size(), 5u);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The topmost field must be IDC_DISTANCE, and each lower field the next id after it.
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
  // The bar must hold exactly these four items, in this order.
  ASSERT_EQ(menu->items.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(menu->items[i].text, rows[i].text);
    EXPECT_EQ(menu->items[i].command, rows[i].command);
  }
  // Ties the named command constants to the numbers checked in the rows.
  EXPECT_EQ(CMD_START, 1001);
  EXPECT_EQ(CMD_ABOUT, 1004);
}

// Names must match in full, so a trailing space or a prefix finds nothing. Menus and dialogs are
// looked up separately, so a menu name never finds a dialog.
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
    // Every name is also tried as a menu, and only the spellings of the menu name may find one.
    EXPECT_EQ(FindMenu(row.name) != nullptr, row.isMenu) << row.name;
  }
}

}  // namespace
