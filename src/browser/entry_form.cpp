#include "browser/entry_form.h"

#include <string>

#include "browser/browse_layout.h"
#include "browser/browse_screen.h"
#include "browser/entry_line.h"
#include "browser/run_time_integer.h"
#include "catalog/catalog_ops.h"
#include "catalog/text_padding.h"
#include "platform/text_layer.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/input.h"
#include "screen/key_codes.h"
#include "screen/refusal_box.h"
#include "screen/text_case.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

constexpr int kValueColumn = 12;
constexpr int kCommentRow = 7;
constexpr int kCommentWidth = 40;
constexpr int kShortComment = 12;  // shorter comments are padded to the full 40
constexpr std::size_t kExtensionLength = 3;
constexpr std::size_t kDateZeroCell = 4;  // the 5th: first of an 8-character date
constexpr const char* kTypedVolume = "***VQM***";

template <std::size_t N>
void WriteField(BrowseScreen& b, int row, const ShortString<N>& field) {
  auto& m = b.ui.m();
  platform::GoToXY(m, kValueColumn, row);
  // A changed entry's texts come from the catalogue: bytes are shown, never obeyed.
  platform::WriteGlyphs(m, field.view());
}

// What was typed replaces the field; nothing typed keeps it.  True when something was typed.
template <std::size_t N>
bool TakeTyped(BrowseScreen& b, ShortString<N>& field) {
  auto& buffer = b.state.EditBuffer;
  const bool typed = buffer.length > 0;
  if (typed) field = buffer.view();
  buffer = std::string_view{};
  return typed;
}

template <std::size_t N>
void AlignRight(ShortString<N>& field) {
  field = PadLeft(field.view(), kFormFieldWidth);
}

template <std::size_t N>
void BlankIfEmpty(ShortString<N>& field) {
  if (field.length == 0) field = std::string(kFormFieldWidth, ' ');
}

// Shows the field of row in the cursor colour: the row now being edited.
void ShowNextField(BrowseScreen& b, int row) {
  BrowseState& f = b.state;
  SelectCursorColour(b);
  switch (row) {
    case 1:
      WriteField(b, row, f.DiskField);
      break;
    case 2:
      BlankIfEmpty(f.NameField);
      WriteField(b, row, f.NameField);
      break;
    case 3:
      BlankIfEmpty(f.ExtField);
      WriteField(b, row, f.ExtField);
      break;
    case 4:
      WriteField(b, row, f.SizeField);
      break;
    case 5:
      WriteField(b, row, f.DateField);
      break;
    case 6:
      WriteField(b, row, f.TimeField);
      break;
    default:
      WriteField(b, row, f.CommentField);
      break;
  }
  SelectLineColour(b);
}

template <std::size_t N>
void ShowCommitted(BrowseScreen& b, int row, const ShortString<N>& field) {
  SelectLineColour(b);
  WriteField(b, row, field);
}

void ShowTyped(BrowseScreen& b, int row) {
  auto& m = b.ui.m();
  const std::string_view typed = b.state.EditBuffer.view();
  SelectCursorColour(b);
  platform::WriteText(m, row == kCommentRow ? typed : typed.substr(0, kFormFieldWidth));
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
  } else if (static_cast<int>(typed.size()) <
             (row == kCommentRow ? kCommentWidth : kFormFieldWidth)) {
    typed += static_cast<char>(key);
  } else {
    Beep(b.ui);
  }
  buffer = typed;
  ShowTyped(b, row);
}

bool CatalogFull(const BrowseScreen& b) {
  return b.catalog.EntryCount() >= kCatalogCapacity;
}

// A new entry cannot be taken: the form and its texts stay, so the user can still leave it.
void ShowCatalogFull(BrowseScreen& b) {
  ShowRefusal(b.ui, "    CATALOGUE FULL: " + std::to_string(kCatalogCapacity) + " FILES",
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
    in.code = UpperCaseKey(in.code);
  }
  return in;
}

}  // namespace

std::string KeepLastSix(std::string_view text) {
  return std::string(text.size() > 6 ? text.substr(text.size() - 6) : text);
}

void CommitField(BrowseScreen& b) {
  auto& m = b.ui.m();
  BrowseState& f = b.state;
  const int row = platform::WhereY(m);
  switch (row) {
    case 1:
      TakeTyped(b, f.DiskField);
      AlignRight(f.DiskField);
      ShowCommitted(b, row, f.DiskField);
      break;
    case 2:
      TakeTyped(b, f.NameField);
      AlignRight(f.NameField);
      ShowCommitted(b, row, f.NameField);
      break;
    case 3:
      // Nothing typed: the extension stays as it was, not even re-aligned.
      if (f.EditBuffer.length > 0) {
        f.ExtField = PadLeft(f.EditBuffer.view().substr(0, kExtensionLength), kFormFieldWidth);
        f.EditBuffer = std::string_view{};
      }
      ShowCommitted(b, row, f.ExtField);
      break;
    case 4:
      TakeTyped(b, f.SizeField);
      AlignRight(f.SizeField);
      ShowCommitted(b, row, f.SizeField);
      break;
    case 5: {
      const bool typed = TakeTyped(b, f.DateField);
      AlignRight(f.DateField);
      ShowCommitted(b, row, f.DateField);
      // A date typed with a leading blank gets its month's leading zero, after it is shown.
      // A date kept as it was is left alone: a stored 01/5/92 must not become 001/5/92.
      if (typed && f.DateField.length > kDateZeroCell && f.DateField.cells[kDateZeroCell] == ' ') {
        f.DateField.cells[kDateZeroCell] = '0';
      }
      break;
    }
    case 6: {
      TakeTyped(b, f.TimeField);
      AlignRight(f.TimeField);
      if (f.TimeField.length > 0) {
        char& last = f.TimeField.cells[f.TimeField.length - 1];
        if (last == 'A') last = 'a';
        if (last == 'P') last = 'p';
      }
      ShowCommitted(b, row, f.TimeField);
      break;
    }
    default:
      TakeTyped(b, f.CommentField);
      if (f.CommentField.length < kShortComment) {
        f.CommentField = PadRight(f.CommentField.view(), kCommentWidth);
      }
      ShowCommitted(b, row, f.CommentField);
      break;
  }
  ShowNextField(b, row >= kCommentRow ? 1 : row + 1);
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
  auto& m = b.ui.m();
  BrowseState& f = b.state;
  f.EditBuffer = std::string_view{};
  platform::GoToXY(m, kValueColumn, 1);
  SelectCursorColour(b);
  WriteField(b, 1, f.DiskField);
  SelectLineColour(b);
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
