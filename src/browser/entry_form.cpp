#include "browser/entry_form.h"

#include <string>

#include "browser/browse_layout.h"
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
#include "screen/program.h"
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
void WriteField(Program& p, int row, const ShortString<N>& field) {
  auto& m = p.m();
  platform::GoToXY(m, kValueColumn, row);
  // A changed entry's texts come from the catalogue: bytes are shown, never obeyed.
  platform::WriteGlyphs(m, field.view());
}

// What was typed replaces the field; nothing typed keeps it.  True when something was typed.
template <std::size_t N>
bool TakeTyped(Program& p, ShortString<N>& field) {
  auto& buffer = p.browse.EditBuffer;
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
void ShowNextField(Program& p, int row) {
  BrowseState& f = p.browse;
  SelectCursorColour(p);
  switch (row) {
    case 1:
      WriteField(p, row, f.DiskField);
      break;
    case 2:
      BlankIfEmpty(f.NameField);
      WriteField(p, row, f.NameField);
      break;
    case 3:
      BlankIfEmpty(f.ExtField);
      WriteField(p, row, f.ExtField);
      break;
    case 4:
      WriteField(p, row, f.SizeField);
      break;
    case 5:
      WriteField(p, row, f.DateField);
      break;
    case 6:
      WriteField(p, row, f.TimeField);
      break;
    default:
      WriteField(p, row, f.CommentField);
      break;
  }
  SelectLineColour(p);
}

template <std::size_t N>
void ShowCommitted(Program& p, int row, const ShortString<N>& field) {
  SelectLineColour(p);
  WriteField(p, row, field);
}

void ShowTyped(Program& p, int row) {
  auto& m = p.m();
  const std::string_view typed = p.browse.EditBuffer.view();
  SelectCursorColour(p);
  platform::WriteText(m, row == kCommentRow ? typed : typed.substr(0, kFormFieldWidth));
  SelectLineColour(p);
}

// Backspace, a blank or a printable character on the current row.
void TypeKey(Program& p, std::uint8_t key) {
  auto& m = p.m();
  const int row = platform::WhereY(m);
  platform::GoToXY(m, kValueColumn, row);
  platform::ClearToEndOfLine(m);
  auto& buffer = p.browse.EditBuffer;
  std::string typed = buffer.str();
  if (key == kBackspace) {
    if (!typed.empty()) typed.pop_back();
  } else if (static_cast<int>(typed.size()) <
             (row == kCommentRow ? kCommentWidth : kFormFieldWidth)) {
    typed += static_cast<char>(key);
  } else {
    Beep(p);
  }
  buffer = typed;
  ShowTyped(p, row);
}

bool CatalogFull(const Program& p) {
  return p.catalog.EntryCount() >= p.catalog.Capacity;
}

// A new entry cannot be taken: the form and its texts stay, so the user can still leave it.
void ShowCatalogFull(Program& p) {
  ShowRefusal(p, "    CATALOGUE FULL: " + std::to_string(p.catalog.Capacity) + " FILES",
              "    THIS ENTRY IS NOT ADDED");
}

// The form's key: upper-cased; with a mouse a right click anywhere is Esc and the left
// button is not looked at.
Input ReadFormKey(Program& p) {
  Input in = NextInput(p, {.buttons = kRightButton, .anywhere = kRightButton});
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

void CommitField(Program& p) {
  auto& m = p.m();
  BrowseState& f = p.browse;
  const int row = platform::WhereY(m);
  switch (row) {
    case 1:
      TakeTyped(p, f.DiskField);
      AlignRight(f.DiskField);
      ShowCommitted(p, row, f.DiskField);
      break;
    case 2:
      TakeTyped(p, f.NameField);
      AlignRight(f.NameField);
      ShowCommitted(p, row, f.NameField);
      break;
    case 3:
      // Nothing typed: the extension stays as it was, not even re-aligned.
      if (f.EditBuffer.length > 0) {
        f.ExtField = PadLeft(f.EditBuffer.view().substr(0, kExtensionLength), kFormFieldWidth);
        f.EditBuffer = std::string_view{};
      }
      ShowCommitted(p, row, f.ExtField);
      break;
    case 4:
      TakeTyped(p, f.SizeField);
      AlignRight(f.SizeField);
      ShowCommitted(p, row, f.SizeField);
      break;
    case 5: {
      const bool typed = TakeTyped(p, f.DateField);
      AlignRight(f.DateField);
      ShowCommitted(p, row, f.DateField);
      // A date typed with a leading blank gets its month's leading zero, after it is shown.
      // A date kept as it was is left alone: a stored 01/5/92 must not become 001/5/92.
      if (typed && f.DateField.length > kDateZeroCell && f.DateField.cells[kDateZeroCell] == ' ') {
        f.DateField.cells[kDateZeroCell] = '0';
      }
      break;
    }
    case 6: {
      TakeTyped(p, f.TimeField);
      AlignRight(f.TimeField);
      if (f.TimeField.length > 0) {
        char& last = f.TimeField.cells[f.TimeField.length - 1];
        if (last == 'A') last = 'a';
        if (last == 'P') last = 'p';
      }
      ShowCommitted(p, row, f.TimeField);
      break;
    }
    default:
      TakeTyped(p, f.CommentField);
      if (f.CommentField.length < kShortComment) {
        f.CommentField = PadRight(f.CommentField.view(), kCommentWidth);
      }
      ShowCommitted(p, row, f.CommentField);
      break;
  }
  ShowNextField(p, row >= kCommentRow ? 1 : row + 1);
}

bool AcceptForm(Program& p, int mode) {
  BrowseState& f = p.browse;
  // Before Enter on the disk row a new form has no name at all: Ctrl+A is not taken yet.
  if (f.NameField.length == 0) return false;
  if (mode == kFormNewEntry && CatalogFull(p)) {
    ShowCatalogFull(p);
    return false;
  }
  p.frame.CatalogChanged = true;
  f.NameField = PadRight(RemoveSpaces(f.NameField.view(), kFormFieldWidth), 8);
  f.ExtField = PadRight(RemoveSpaces(f.ExtField.view(), kFormFieldWidth), 3);
  f.SizeField = PadLeft(RemoveSpaces(f.SizeField.view(), kFormFieldWidth), 7);
  f.DateField = RemoveSpaces(f.DateField.view(), kFormFieldWidth);
  f.TimeField = KeepLastSix(PadLeft(RemoveSpaces(f.TimeField.view(), kFormFieldWidth), 6));
  Catalog& c = p.catalog;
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
    CatalogEntry& entry = c.At(p.browse.CurrentIndex);
    const char mark = entry.TagMark();
    entry.DiskNumber = c.NextDiskNumber;
    entry.Listing = listing + " ";
    entry.SetTagMark(mark);  // a 40th character must not take the tag's cell
    entry.Comment = f.CommentField.view();
  }
  return true;
}

bool RunEntryForm(Program& p, int mode) {
  auto& m = p.m();
  BrowseState& f = p.browse;
  f.EditBuffer = std::string_view{};
  platform::GoToXY(m, kValueColumn, 1);
  SelectCursorColour(p);
  WriteField(p, 1, f.DiskField);
  SelectLineColour(p);
  bool aborted = false;
  for (bool done = false; !done;) {
    const Input in = ReadFormKey(p);
    const std::uint8_t key = in.code;
    if (in.IsExtended()) {
      Beep(p);
    } else if (key == kEscape) {
      aborted = true;
      done = true;
    } else if (key == kEnter) {
      CommitField(p);
    } else if (key == kCtrlA) {
      done = AcceptForm(p, mode);
    } else if (key == kBackspace || (key >= kSpace && key <= 126)) {
      TypeKey(p, key);
    } else {
      Beep(p);
    }
  }
  CursorOff(p);
  return aborted;
}

}  // namespace katalox
