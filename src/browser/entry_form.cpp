#include "browser/entry_form.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "browser/browse_layout.h"
#include "browser/browse_screen.h"
#include "browser/entry_line.h"
#include "browser/run_time_integer.h"
#include "catalog/catalog_ops.h"
#include "catalog/text_padding.h"
#include "common/ascii_case.h"
#include "platform/text_layer.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/input.h"
#include "screen/key_codes.h"
#include "screen/refusal_box.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

constexpr int kValueColumn = 12;
constexpr int kCommentWidth = 40;
constexpr int kShortComment = 12;  // shorter comments are padded to the full 40
constexpr std::size_t kExtensionLength = 3;
constexpr std::size_t kDateZeroCell = 4;  // the 5th: first of an 8-character date
constexpr const char* kTypedVolume = "***VQM***";

// One of the form's texts, whatever its capacity.
class FieldText {
 public:
  template <std::size_t N>
  FieldText(ShortString<N>& text) : length_(text.length), cells_(text.cells), capacity_(N) {}

  std::string_view view() const { return {cells_, std::min<std::size_t>(length_, capacity_)}; }
  std::size_t size() const { return view().size(); }
  char& at(std::size_t i) { return cells_[i]; }
  // A longer text is cut to the capacity.
  void assign(std::string_view text) {
    const std::size_t n = std::min(text.size(), capacity_);
    if (n > 0) std::memmove(cells_, text.data(), n);
    length_ = static_cast<std::uint8_t>(n);
  }

 private:
  std::uint8_t& length_;
  char* cells_;
  std::size_t capacity_;
};

// What Enter does to a row's field once the typed text, if any, has replaced it.
using CommitRule = void (*)(FieldText field, bool typed);

void AlignRight(FieldText field, bool) {
  field.assign(PadLeft(field.view(), kFormFieldWidth));
}

// Nothing typed: the extension stays as it was, not even re-aligned.
void TakeExtension(FieldText field, bool typed) {
  if (typed) field.assign(PadLeft(field.view().substr(0, kExtensionLength), kFormFieldWidth));
}

// A date typed with a leading blank gets its month's leading zero, after it is shown.  A
// date kept as it was is left alone: a stored 01/5/92 must not become 001/5/92.
void ZeroTheMonth(FieldText field, bool typed) {
  if (typed && field.size() > kDateZeroCell && field.at(kDateZeroCell) == ' ') {
    field.at(kDateZeroCell) = '0';
  }
}

// Right-aligned, and a time typed with "A" or "P" at its end gets it in lower case.
void AlignTime(FieldText field, bool typed) {
  AlignRight(field, typed);
  if (field.size() == 0) return;
  char& last = field.at(field.size() - 1);
  if (last == 'A') last = 'a';
  if (last == 'P') last = 'p';
}

void PadShortComment(FieldText field, bool) {
  if (static_cast<int>(field.size()) < kShortComment) {
    field.assign(PadRight(field.view(), kCommentWidth));
  }
}

struct FormField {
  const char* label;  // columns 1 to 11 of its row
  FieldText (*text)(BrowseState& f);
  int width;  // what may be typed on the row
  CommitRule commit;
  CommitRule after_shown = nullptr;  // once the committed field is on the screen
  bool blank_when_reached = false;   // an empty field becomes blanks as the cursor arrives
};

// Rows 1 to 7.
constexpr FormField kFields[] = {
    {.label = "DISK #   : ",
     .text = [](BrowseState& f) -> FieldText { return f.DiskField; },
     .width = kFormFieldWidth,
     .commit = AlignRight},
    {.label = "FILE     : ",
     .text = [](BrowseState& f) -> FieldText { return f.NameField; },
     .width = kFormFieldWidth,
     .commit = AlignRight,
     .blank_when_reached = true},
    {.label = "EXT      : ",
     .text = [](BrowseState& f) -> FieldText { return f.ExtField; },
     .width = kFormFieldWidth,
     .commit = TakeExtension,
     .blank_when_reached = true},
    {.label = "SIZE     : ",
     .text = [](BrowseState& f) -> FieldText { return f.SizeField; },
     .width = kFormFieldWidth,
     .commit = AlignRight},
    {.label = "DATE     : ",
     .text = [](BrowseState& f) -> FieldText { return f.DateField; },
     .width = kFormFieldWidth,
     .commit = AlignRight,
     .after_shown = ZeroTheMonth},
    {.label = "TIME     : ",
     .text = [](BrowseState& f) -> FieldText { return f.TimeField; },
     .width = kFormFieldWidth,
     .commit = AlignTime},
    {.label = "COMMENT  : ",
     .text = [](BrowseState& f) -> FieldText { return f.CommentField; },
     .width = kCommentWidth,
     .commit = PadShortComment},
};
constexpr int kCommentRow = static_cast<int>(std::size(kFields));

// The cursor never leaves rows 1 to 7; any other row counts as the comment's.
const FormField& FieldOnRow(int row) {
  return row >= 1 && row < kCommentRow ? kFields[row - 1] : kFields[kCommentRow - 1];
}

void WriteField(BrowseScreen& b, int row, std::string_view text) {
  auto& m = b.ui.m();
  platform::GoToXY(m, kValueColumn, row);
  // A changed entry's texts come from the catalogue: bytes are shown, never obeyed.
  platform::WriteGlyphs(m, text);
}

// What was typed replaces the field; nothing typed keeps it.  True when something was typed.
bool TakeTyped(BrowseScreen& b, FieldText field) {
  auto& buffer = b.state.EditBuffer;
  const bool typed = buffer.length > 0;
  if (typed) field.assign(buffer.view());
  buffer = std::string_view{};
  return typed;
}

// Shows the field of row in the cursor colour: the row now being edited.
void ShowNextField(BrowseScreen& b, int row) {
  const FormField& field = FieldOnRow(row);
  FieldText text = field.text(b.state);
  if (field.blank_when_reached && text.size() == 0) {
    text.assign(std::string(kFormFieldWidth, ' '));
  }
  SelectCursorColour(b);
  WriteField(b, row, text.view());
  SelectLineColour(b);
}

void ShowTyped(BrowseScreen& b, int row) {
  auto& m = b.ui.m();
  const std::string_view typed = b.state.EditBuffer.view();
  SelectCursorColour(b);
  platform::WriteText(m, typed.substr(0, static_cast<std::size_t>(FieldOnRow(row).width)));
  SelectLineColour(b);
}

// Backspace, a blank or a printable character on the current row.
void TypeKey(BrowseScreen& b, std::uint8_t key) {
  auto& m = b.ui.m();
  const int row = platform::WhereY(m);
  platform::GoToXY(m, kValueColumn, row);
  platform::ClearToEndOfLine(m);
  auto& buffer = b.state.EditBuffer;
  std::string typed = buffer.str();
  if (key == kBackspace) {
    if (!typed.empty()) typed.pop_back();
  } else if (static_cast<int>(typed.size()) < FieldOnRow(row).width) {
    typed += static_cast<char>(key);
  } else {
    Beep(b.ui);
  }
  buffer = typed;
  ShowTyped(b, row);
}

bool CatalogFull(const BrowseScreen& b) {
  return b.catalog.EntryCount() >= b.catalog.Capacity;
}

// A new entry cannot be taken: the form and its texts stay, so the user can still leave it.
void ShowCatalogFull(BrowseScreen& b) {
  ShowRefusal(b.ui, "    CATALOGUE FULL: " + std::to_string(b.catalog.Capacity) + " FILES",
              "    THIS ENTRY IS NOT ADDED");
}

// The form's key: upper-cased; with a mouse a right click anywhere is Esc and the left
// button is not looked at.
Input ReadFormKey(BrowseScreen& b) {
  Input in = NextInput(b.ui, {.buttons = kRightButton, .anywhere = kRightButton});
  if (in.IsClick()) {
    in.kind = InputKind::kKey;
    in.code = kEscape;
  } else if (in.IsKey()) {
    in.code = ToUpperAscii(in.code);
  }
  return in;
}

}  // namespace

std::string KeepLastSix(std::string_view text) {
  return std::string(text.size() > 6 ? text.substr(text.size() - 6) : text);
}

void CommitField(BrowseScreen& b) {
  const int row = platform::WhereY(b.ui.m());
  const FormField& field = FieldOnRow(row);
  const FieldText text = field.text(b.state);
  const bool typed = TakeTyped(b, text);
  field.commit(text, typed);
  SelectLineColour(b);
  WriteField(b, row, text.view());
  if (field.after_shown != nullptr) field.after_shown(text, typed);
  ShowNextField(b, row >= kCommentRow ? 1 : row + 1);
}

void WriteFormLabels(BrowseScreen& b, int mode) {
  auto& m = b.ui.m();
  for (int row = 1; row <= kCommentRow; ++row) {
    const FormField& field = kFields[row - 1];
    platform::WriteText(m, field.label);
    // A new form shows only its disk number; the other fields appear as the cursor comes.
    if (row == 1 || mode != kFormNewEntry) platform::WriteGlyphs(m, field.text(b.state).view());
    if (row < kCommentRow) platform::WriteLine(m);
  }
}

bool AcceptForm(BrowseScreen& b, int mode) {
  BrowseState& f = b.state;
  // Before Enter on the disk row a new form has no name at all: Ctrl+A is not taken yet.
  if (f.NameField.length == 0) return false;
  if (mode == kFormNewEntry && CatalogFull(b)) {
    ShowCatalogFull(b);
    return false;
  }
  b.catalog.CatalogChanged = true;
  f.NameField = PadRight(RemoveSpaces(f.NameField.view(), kFormFieldWidth), 8);
  f.ExtField = PadRight(RemoveSpaces(f.ExtField.view(), kFormFieldWidth), 3);
  f.SizeField = PadLeft(RemoveSpaces(f.SizeField.view(), kFormFieldWidth), 7);
  f.DateField = RemoveSpaces(f.DateField.view(), kFormFieldWidth);
  f.TimeField = KeepLastSix(PadLeft(RemoveSpaces(f.TimeField.view(), kFormFieldWidth), 6));
  Catalog& c = b.catalog;
  c.NextDiskNumber = RunTimeInteger(f.DiskField.view());

  const std::string listing = f.NameField.str() + "." + f.ExtField.str() + " " + f.SizeField.str() +
                              "  " + f.DateField.str() + "  " + f.TimeField.str();
  if (mode == kFormNewEntry) {
    CatalogEntry entry;
    entry.DiskNumber = c.NextDiskNumber;
    entry.Listing = listing;
    entry.VolumeLabel = std::string_view(kTypedVolume);
    entry.Comment = f.CommentField.view();
    AppendEntry(c, entry);
    c.NextDiskNumber = DiskNumberAfter(c.NextDiskNumber);
  } else {
    CatalogEntry& entry = c.At(b.state.CurrentIndex);
    const char mark = entry.TagMark();
    entry.DiskNumber = c.NextDiskNumber;
    entry.Listing = listing + " ";
    entry.SetTagMark(mark);  // a 40th character must not take the tag's cell
    entry.Comment = f.CommentField.view();
  }
  return true;
}

bool RunEntryForm(BrowseScreen& b, int mode) {
  b.state.EditBuffer = std::string_view{};
  ShowNextField(b, 1);
  bool aborted = false;
  for (bool done = false; !done;) {
    const Input in = ReadFormKey(b);
    const std::uint8_t key = in.code;
    if (in.IsExtended()) {
      Beep(b.ui);
    } else if (key == kEscape) {
      aborted = true;
      done = true;
    } else if (key == kEnter) {
      CommitField(b);
    } else if (key == kCtrlA) {
      done = AcceptForm(b, mode);
    } else if (key == kBackspace || (key >= kSpace && key <= 126)) {
      TypeKey(b, key);
    } else {
      Beep(b.ui);
    }
  }
  CursorOff(b.ui);
  return aborted;
}

}  // namespace katalox
