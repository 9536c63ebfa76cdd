#include "printing/disk_label.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalog/sort_screen.h"
#include "catalog/text_padding.h"
#include "devices/screen_writer.h"
#include "devices/text_windows.h"
#include "platform/printer.h"
#include "platform/text_layer.h"
#include "printing/label_list.h"
#include "printing/label_output.h"
#include "printing/printer_codes.h"
#include "printing/printer_error.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/glyphs.h"
#include "screen/input.h"
#include "screen/key_codes.h"
#include "screen/list_view.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

constexpr std::uint8_t kRemove = 'D';
constexpr std::uint8_t kTest = 'T';
constexpr std::uint8_t kPrint = 'P';

constexpr std::uint8_t kTextAttr = Attr(kBlack, kLightGray);
// The diskette is drawn in spaces on these.
constexpr std::uint8_t kBlackCell = Attr(kBlack, kBlack);
constexpr std::uint8_t kBlueCell = Attr(kBlue, kBlue);
constexpr std::uint8_t kCyanCell = Attr(kCyan, kCyan);
constexpr std::uint8_t kGreyCell = Attr(kLightGray, kLightGray);
constexpr std::uint8_t kPromptAttr = Attr(kLightCyan, kBlue);
constexpr std::uint8_t kMarkerAttr = Attr(kWhite, kBlue);
constexpr std::uint8_t kStatusAttr = Attr(kYellow, kBlue);
constexpr std::uint8_t kScrollFillAttr = Attr(kBlue, kLightGray);
constexpr std::uint8_t kTitleAttr = Attr(kBlack, kBlue);
constexpr std::uint8_t kFrameAttr = Attr(kBlue, kBlue);
constexpr std::uint8_t kHelpTitleAttr = Attr(kGreen, kBlue);

constexpr int kPreviewRows = 18;
constexpr int kRightName = 16;  // column of a row's second name
constexpr int kColumnStep = 14;
constexpr std::size_t kMaxDigits = 11;
constexpr std::int64_t kLargestDiskNumber = 32767;

constexpr std::string_view kLabelTitle = "katalox label ";
constexpr std::string_view kTestPatternTitle = "katalox label test pattern";

constexpr std::string_view kMore = " MORE.... .";
constexpr std::string_view kEnd = "END!";

// A box's corners.  Where the layout's rows move down by ListExtraRows, a box moves with
// them, or, when it grows, only its bottom does.
struct BoxPlace {
  int left, top, right, bottom;
  bool grows = false;
};

constexpr std::string_view kTallHelp[] = {" E to Edit   |  D to DELETE",
                                          " Press ENTER to Print Label", " Press ESCAPE TO ABORT"};
constexpr std::string_view kShortHelp[] = {"E to Edit", "D to DELETE", "ENTER to Print Label",
                                           "ESCAPE TO ABORT"};

// Where the label screen lies in the 25-line mode and in the taller ones.
struct LabelLayout {
  // The tall layout draws a diskette, asks the disk number in it and then opens the key
  // help and the preview; the 25-line one asks in the preview box, filled in grey.
  bool picture;
  bool extra_rows;  // its rows move down by ListExtraRows
  BoxPlace picture_shadow, picture_box;
  BoxPlace help;     // the key help box
  BoxPlace action;   // the action and message box
  BoxPlace preview;  // the files, two names to a row
  int prompt_row;    // inside the picture or the preview box
  std::uint8_t prompt_attr;
  int info_row;    // the status line, on a frame line
  int marker_row;  // MORE and END!, on the preview's bottom frame line
  std::span<const std::string_view> help_lines;
};

constexpr LabelLayout kShortLayout = {
    .picture = false,
    .extra_rows = false,
    .picture_shadow = {},
    .picture_box = {},
    .help = {49, 15, 71, 20},
    .action = {49, 15, 80, 20},
    .preview = {14, 4, 44, 23},
    .prompt_row = 1,
    .prompt_attr = kTextAttr,
    .info_row = 4,
    .marker_row = 23,
    .help_lines = kShortHelp,
};

constexpr LabelLayout kTallLayout = {
    .picture = true,
    .extra_rows = true,
    .picture_shadow = {11, 8, 50, 29, true},  // the diskette grows downwards
    .picture_box = {10, 7, 49, 28, true},
    .help = {15, 30, 44, 34},
    .action = {15, 30, 44, 34},
    .preview = {15, 9, 44, 28},
    .prompt_row = 10,
    .prompt_attr = kPromptAttr,
    .info_row = 30,
    .marker_row = 28,
    .help_lines = kTallHelp,
};

// Each line but the last followed by a line end.
void WriteLines(platform::Machine& m, std::span<const std::string_view> lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i + 1 < lines.size()) {
      platform::WriteLine(m, lines[i]);
    } else {
      platform::WriteText(m, lines[i]);
    }
  }
}

void Run(platform::Machine& m, std::uint8_t attr, int count) {
  platform::SetTextAttr(m, attr);
  platform::WriteText(m, std::string(static_cast<std::size_t>(count), ' '));
}

class LabelRun {
 public:
  explicit LabelRun(PrintScreen& s)
      : s_(s),
        ui_(s.ui),
        m_(s.ui.m()),
        layout_(s.ui.layout.ScreenRows > 25 ? kTallLayout : kShortLayout),
        x_(layout_.extra_rows ? s.ui.layout.ListExtraRows : 0),
        preview_(s.ui.layout.PreviewExtraRows),
        info_row_(layout_.info_row + x_),
        marker_row_(layout_.marker_row + x_),
        codes_(PrinterCodesOf(s.settings)) {}

  void Go() {
    const std::uint8_t saved_attr = platform::TextAttr(m_);
    const int depth = ui_.boxes.BoxDepth;
    platform::SetTextAttr(m_, kTextAttr);
    if (Open()) Preview();
    CursorOff(ui_);
    while (ui_.boxes.BoxDepth > depth) CloseBox(ui_);
    platform::SetTextAttr(m_, saved_attr);
  }

 private:
  // The boxes, the disk number and the files; false when the label printing is over.
  bool Open() {
    std::optional<std::int64_t> disk;
    if (layout_.picture) {
      OpenAt(layout_.picture_shadow, kBlackCell, kBlackCell);
      FillWindow(m_, kFullBlock, kBlackCell);
      OpenAt(layout_.picture_box, kTitleAttr, kFrameAttr);
      FillWindow(m_, kFullBlock, kFrameAttr);
      DrawDiskette();
      disk = AskDiskNumber();
      if (!disk) return false;
      platform::SetTextAttr(m_, layout_.prompt_attr);
      platform::GoToXY(m_, 1, layout_.prompt_row);
      platform::ClearToEndOfLine(m_);
      platform::SetTextAttr(m_, kTextAttr);
    }
    OpenHelpBox();
    OpenAt(layout_.preview, kTitleAttr, kFrameAttr);
    if (layout_.picture) {
      platform::ClearWindow(m_);
    } else {
      FillWindow(m_, kFullBlock, kGreyCell);
      disk = AskDiskNumber();
      if (!disk) return false;
    }
    const Catalog& c = s_.catalog;
    if (!c.SortedByDisk || c.ResortPending) SortCatalog(ui_, s_.catalog, 'D');
    // A number no disk can carry finds nothing, as a number no disk has.
    if (*disk > kLargestDiskNumber) return false;
    files_ = GatherLabelFiles(s_.catalog, *disk);
    if (files_.empty()) return false;
    disk_ = static_cast<std::int16_t>(*disk);
    DrawPreview();
    CursorOn(ui_);
    platform::GoToXY(m_, 1, 1);
    return true;
  }

  void OpenAt(const BoxPlace& box, std::uint8_t title_attr, std::uint8_t frame_attr) {
    const int top = box.grows ? box.top : box.top + x_;
    OpenBox(ui_, box.left, top, box.right, box.bottom + x_, "", title_attr, frame_attr);
  }

  void OpenHelpBox() {
    OpenAt(layout_.help, kHelpTitleAttr, kFrameAttr);
    platform::ClearWindow(m_);
    WriteLines(m_, layout_.help_lines);
  }

  // A diskette drawn in spaces of four colours inside the picture box.
  void DrawDiskette() {
    const int rows = m_.text.max_row - m_.text.min_row + 1;
    platform::GoToXY(m_, 1, 2);
    const auto shutter_row = [&] {
      Run(m_, kBlueCell, 9);
      Run(m_, kCyanCell, 21);
      Run(m_, kBlueCell, 7);
      platform::WriteLine(m_);
    };
    shutter_row();
    for (int i = 0, n = ui_.layout.ScreenRows > 43 ? 6 : 5; i < n; ++i) {
      Run(m_, kBlueCell, 9);
      Run(m_, kCyanCell, 11);
      Run(m_, kBlueCell, 6);
      Run(m_, kCyanCell, 4);
      Run(m_, kBlueCell, 7);
      platform::WriteLine(m_);
    }
    shutter_row();
    while (platform::WhereY(m_) < rows - 1) platform::WriteLine(m_);
    for (int i = 0; i < 2; ++i) {
      Run(m_, kBlueCell, 1);
      Run(m_, kBlackCell, 2);
      Run(m_, kBlueCell, 32);
      Run(m_, kGreyCell, 2);
      // The very last cell is put directly: writing it would scroll the picture up.
      if (i == 0) {
        Run(m_, kBlueCell, 1);
      } else {
        PutChars(m_, 38, rows, 1, ' ', kBlueCell);
      }
    }
  }

  // Digits until Enter (asked again while the text is no number) or Escape (nothing).
  std::optional<std::int64_t> AskDiskNumber() {
    for (;;) {
      platform::SetTextAttr(m_, layout_.prompt_attr);
      platform::GoToXY(m_, 1, layout_.prompt_row);
      platform::ClearToEndOfLine(m_);
      platform::WriteText(m_, "Enter Disk # to PRINT :  ");
      std::string digits;
      for (;;) {
        const Input key = ReadKeyInput(ui_);
        if (key.IsKey() && key.code == kEscape) return std::nullopt;
        if (key.IsKey() && key.code == kEnter) break;
        // A digit past the eleventh is refused like any other key, so that what the
        // screen shows is the number that is looked for.
        if (key.IsKey() && key.code >= '0' && key.code <= '9' && digits.size() < kMaxDigits) {
          digits += static_cast<char>(key.code);
          platform::WriteText(m_, std::string_view(&digits.back(), 1));
        } else {
          Beep(ui_);
        }
      }
      if (!digits.empty()) return std::stoll(digits);
    }
  }

  // The preview from the top, the MORE marker and the status line.
  void DrawPreview() {
    platform::ClearWindow(m_);
    current_ = 0;
    DrawListPage(PreviewList(), 1);
    WriteMoreMarker();
    WriteStatus(current_);
    platform::GoToXY(m_, 2, 1);
  }

  void WriteMoreMarker() {
    // Cleared in its whole width: eight spaces would leave ". ." of it behind.
    ScreenWriteAt(m_, static_cast<std::uint8_t>(marker_row_), 17, kMarkerAttr,
                  Count() > kLabelMaxFiles ? kMore : std::string(kMore.size(), ' '));
  }

  void WriteEndMarker(bool shown) {
    ScreenWriteAt(m_, static_cast<std::uint8_t>(marker_row_), 28, kMarkerAttr,
                  shown ? kEnd : "    ");
  }

  // "FILES:", the count, the position of file i and its name.  With no file left the
  // position is 0 and the name blank.
  void WriteStatus(int i) {
    const auto row = static_cast<std::uint8_t>(info_row_);
    const bool any = i < Count();
    ScreenWriteAt(m_, row, 17, kStatusAttr, "FILES:");
    ScreenWriteAt(m_, row, 23, kStatusAttr, "   ");
    ScreenWriteAt(m_, row, 23, kStatusAttr, std::to_string(Count()));
    ScreenWriteAt(m_, row, 26, kStatusAttr, "   ");
    ScreenWriteAt(m_, row, 26, kStatusAttr, std::to_string(any ? i + 1 : 0));
    ScreenWriteAt(m_, row, 30, kStatusAttr, any ? Name(i) : std::string(12, ' '));
  }

  void Preview() {
    for (;;) {
      WaitKey(ui_);
      switch (ui_.boxes.LastKey) {
        case kUp:
          MoveUp();
          break;
        case kDown:
          MoveDown();
          break;
        case kRight:
          platform::GoToXY(m_, platform::WhereX(m_) + kColumnStep, platform::WhereY(m_));
          WriteStatus(current_ + 1 < Count() ? current_ + 1 : current_);
          break;
        case kLeft:
          platform::GoToXY(m_, platform::WhereX(m_) - kColumnStep, platform::WhereY(m_));
          WriteStatus(current_);
          break;
        case kRemove:
          Remove();
          break;
        case kEnter:
          Actions();
          break;
        case kEscape:
          return;
        default:
          break;
      }
    }
  }

  // The preview as a list of its rows, row r holding files 2r - 2 and 2r - 1; the text
  // cursor marks the row, so a row is drawn the same whether the cursor is on it or not.
  // The names scroll in screen columns 16 to 43 of its 18 rows.
  ListView PreviewList() {
    const auto top = static_cast<std::uint8_t>(preview_ + 4);
    return {ui_,
            {top, 15, static_cast<std::uint8_t>(top + kPreviewRows - 1), 42, kScrollFillAttr},
            kPreviewRows,
            (Count() + 1) / 2,
            [this](int r, bool) { WriteRow(2 * (r - 1)); }};
  }

  // The names of the row whose left file is i, on the text cursor's row.
  void WriteRow(int i) {
    const int row = platform::WhereY(m_);
    platform::GoToXY(m_, 2, row);
    platform::WriteGlyphs(m_, Name(i));
    if (i + 1 < Count()) {
      platform::GoToXY(m_, kRightName, row);
      platform::WriteGlyphs(m_, Name(i + 1));
    }
  }

  // The steps go by rows; current_ stays the left file of the cursor's row.
  ListStep Step(ListStep (*step)(const ListView&, int&)) {
    int row = current_ / 2 + 1;
    const ListStep done = step(PreviewList(), row);
    current_ = 2 * (row - 1);
    return done;
  }

  void MoveUp() {
    if (Step(ListStepUp) == ListStep::kScrolled) WriteMoreMarker();
    WriteEndMarker(false);
    platform::GoToXY(m_, 1, platform::WhereY(m_));
    WriteStatus(current_);
  }

  void MoveDown() {
    const ListStep step = Step(ListStepDown);
    if (step == ListStep::kNone) return;
    if (step == ListStep::kScrolled) WriteEndMarker(false);
    if (current_ + 1 >= Count() - 1) WriteEndMarker(true);
    platform::GoToXY(m_, 1, platform::WhereY(m_));
    WriteStatus(current_);
  }

  // Takes a file off the label (not out of the catalogue): the row's right file when the
  // cursor stands on it, else its left file.
  void Remove() {
    if (files_.empty()) return;
    int target = current_;
    if (platform::WhereX(m_) > 2 && current_ + 1 < Count()) target = current_ + 1;
    files_.erase(files_.begin() + target);
    DrawPreview();
  }

  void Actions() {
    OpenActionBox();
    platform::ClearWindow(m_);
    platform::WriteLine(m_, "    PRESS T TO TEST");
    platform::WriteLine(m_, "    PRESS P TO PRINT");
    platform::WriteText(m_, "    PRESS ESC TO ABORT");
    std::uint8_t& key = ui_.boxes.LastKey;
    bool printed = false;
    do {
      WaitKey(ui_);
      if (key == kTest) {
        platform::PrintJob job(m_, codes_, kTestPatternTitle, EscapeGivesUp());
        SendTestPattern(job, codes_);
        if (!job.End() && !job.abandoned()) ShowPrinterError(job.fault());
      } else if (key == kPrint) {
        printed = PrintLabel();
      }
    } while (key != kEscape && key != kPrint);
    CloseBox(ui_);
    // The preview starts again from the top once the box is gone, in its own window: drawn
    // under the box, the cursor would come back to a row other than the one it acts on.
    if (printed) {
      DrawPreview();
    } else {
      WriteMoreMarker();
      WriteStatus(current_);
    }
  }

  void OpenActionBox() { OpenAt(layout_.action, kHelpTitleAttr, kFrameAttr); }

  // A message over the action box until a key; the action box closes after it.
  void ShowMessage(std::initializer_list<std::string_view> lines) {
    OpenActionBox();
    platform::ClearWindow(m_);
    WriteLines(m_, lines);
    WaitKey(ui_);
    ui_.boxes.LastKey = kEscape;
    CloseBox(ui_);
  }

  // The tall layout's box has no fourth line: a cause stands in for the advice.
  void ShowPrinterError(platform::PrinterFault fault) {
    const std::string_view cause = PrinterFaultText(fault);
    ShowMessage({"PRINTER ERROR!!!", cause.empty() ? "PLEASE CHECK AND TRY AGAIN" : cause,
                 "PRESS ANY KEY TO CONTINUE."});
  }

  // False when there were too many files to print.
  bool PrintLabel() {
    if (Count() > kLabelMaxFiles) {
      ShowMessage(
          {"TWO MANY FILES SELECTED.", "  MAX is 36 per LABEL.", "PRESS ANY KEY TO CONTINUE."});
      return false;
    }
    std::vector<std::string> names;
    for (int i = 0; i < Count(); ++i) names.push_back(Name(i));
    platform::PrintJob job(m_, codes_, std::string(kLabelTitle) + DiskNumberText(disk_),
                           EscapeGivesUp());
    SendLabel(job, codes_, names, s_.settings.LabelGap);
    if (!job.End() && !job.abandoned()) ShowPrinterError(job.fault());
    return true;
  }

  // While the printer keeps a job waiting, Escape gives the job up; other keys are taken
  // and go unheeded, as they would have while the printer held the program.
  platform::KeyWhileWaiting EscapeGivesUp() {
    return [this] {
      const Input in = ReadKeyInput(ui_);
      return !(in.IsKey() && in.code == kEscape);
    };
  }

  int Count() const { return static_cast<int>(files_.size()); }
  std::string Name(int i) const { return LabelName(s_.catalog.At(files_[i])); }

  PrintScreen& s_;
  ScreenServices& ui_;
  platform::Machine& m_;
  const LabelLayout& layout_;
  const int x_;  // how far the layout's rows move down
  const int preview_;
  const int info_row_;
  const int marker_row_;
  const platform::PrinterCodes codes_;
  std::vector<int> files_;  // entry numbers, in label order
  std::int16_t disk_ = 0;
  int current_ = 0;  // index of the left file of the cursor's row
};

}  // namespace

void PrintDiskLabel(PrintScreen& s) {
  LabelRun(s).Go();
}

}  // namespace katalox
