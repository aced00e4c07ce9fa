// SPDX-License-Identifier: MIT
#include "shell/win32/dialog_template_words.h"

#include <string_view>
#include <utility>

namespace {

// The predefined control classes, named in a template by these atoms.
constexpr std::uint16_t kClassAtomMark = 0xFFFF;
constexpr std::uint16_t kButtonAtom = 0x0080;
constexpr std::uint16_t kEditAtom = 0x0081;
constexpr std::uint16_t kStaticAtom = 0x0082;

// Gathers the template as one flat run of 16-bit words. Alignment is counted in words from the
// start of the run.
class Words {
 public:
  void Word(std::uint16_t word) { words_.push_back(word); }
  // Keeps the sign: -1 becomes 0xFFFF.
  void Short(int value) { Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
  // The low word goes first, so 0x12345678 is stored as 0x5678 and then 0x1234.
  void DoubleWord(std::uint32_t value) {
    Word(static_cast<std::uint16_t>(value));
    Word(static_cast<std::uint16_t>(value >> 16));
  }
  // The terminating zero from Latin1ToUtf16 is kept, since the template needs it to end each text.
  void Text(const char* text) {
    const std::vector<std::uint16_t> utf16 = Latin1ToUtf16(text);
    words_.insert(words_.end(), utf16.begin(), utf16.end());
  }
  // An odd number of words ends two bytes past a 4-byte boundary; one zero word pads it out.
  void AlignToDoubleWord() {
    if (words_.size() % 2 != 0) {
      Word(0);
    }
  }
  // Moves the words out; the builder is used once.
  std::vector<std::uint16_t> Take() { return std::move(words_); }

 private:
  std::vector<std::uint16_t> words_;
};

// The comparison is exact and case-sensitive. Any other class name, an empty one included, becomes
// a static control.
std::uint16_t ClassAtom(std::string_view className) {
  if (className == "BUTTON") {
    return kButtonAtom;
  }
  if (className == "EDIT") {
    return kEditAtom;
  }
  return kStaticAtom;
}

// Each item starts on a 4-byte boundary. Its words follow in a fixed order: style, a zero extended
// style, position and size, id, class, then text.
void AddControl(Words& words, const ControlTemplate& control) {
  words.AlignToDoubleWord();
  words.DoubleWord(control.style);
  words.DoubleWord(0);
  words.Short(control.x);
  words.Short(control.y);
  words.Short(control.width);
  words.Short(control.height);
  words.Word(control.id);
  words.Word(kClassAtomMark);
  words.Word(ClassAtom(control.className));
  words.Text(control.text);
  words.Word(0);  // no creation data
}

}  // namespace

// Each byte becomes the code unit of the same value, which is what Latin-1 to UTF-16 amounts to. A
// null text gives only the terminator.
std::vector<std::uint16_t> Latin1ToUtf16(const char* text) {
  std::vector<std::uint16_t> utf16;
  for (const char* c = text == nullptr ? "" : text; *c != '\0'; ++c) {
    utf16.push_back(static_cast<unsigned char>(*c));
  }
  utf16.push_back(0);
  return utf16;
}

std::vector<std::uint16_t> DialogTemplateWords(const DialogTemplate& dialog) {
  Words words;
  words.DoubleWord(dialog.style);
  words.DoubleWord(0);
  // The count is cut to 16 bits.
  words.Word(static_cast<std::uint16_t>(dialog.controls.size()));
  words.Short(dialog.x);
  words.Short(dialog.y);
  words.Short(dialog.width);
  words.Short(dialog.height);
  words.Word(0);  // no menu
  words.Word(0);  // the predefined dialog class
  words.Text(dialog.title);
  // The point size and face appear only when the style asks for a font; otherwise nothing follows
  // the title.
  if ((dialog.style & DS_SETFONT) != 0) {
    words.Word(static_cast<std::uint16_t>(dialog.fontPoints));
    words.Text(dialog.fontFace);
  }
  for (const ControlTemplate& control : dialog.controls) {
    AddControl(words, control);
  }
  return words.Take();
}
