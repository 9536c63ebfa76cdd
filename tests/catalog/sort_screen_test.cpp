/*
 * Runs SortCatalog on a headless program and checks the screens shown, the beeps, the catalogue
 * flags and the final order. SortRun builds the program around a RecordingDevice, which stores a
 * copy of each presented screen, because the box is already gone when the call returns. Text and
 * Attr read cells from a stored copy, while the live video memory is compared only to show that
 * the screen was restored.
 */
#include "catalog/sort_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include "catalog/catalog_ops.h"
#include "devices/mouse_state.h"
#include "devices/screen_writer.h"
#include "frame/program.h"
#include "platform/headless_device.h"
#include "platform/text_layer.h"
#include "support/test_program.h"

namespace katalox {
namespace {

namespace fs = std::filesystem;

// Keeps every screen the program shows, so the box that a sort opens and closes without
// waiting for a key can still be read.
class RecordingDevice : public platform::HeadlessDevice {
 public:
  using Screen = std::array<std::uint8_t, sizeof(platform::VideoMemory::bytes)>;
  void Present(const platform::Frame& frame) override {
    Screen screen;
    // frame.video is only a pointer, so the bytes are copied to keep later drawing from changing a
    // stored screen.
    std::copy(std::begin(frame.video->bytes), std::end(frame.video->bytes), screen.begin());
    shown.push_back(screen);
    HeadlessDevice::Present(frame);
  }
  std::vector<Screen> shown;
};

struct SortRun {
  fs::path dir = testing::MakeTempDir();
  Program p;
  // Not owned: taken before the constructor moves the device into p.ui.machine, and valid only
  // while that machine keeps it.
  RecordingDevice* dev = nullptr;

  SortRun() {
    auto device = std::make_unique<RecordingDevice>();
    dev = device.get();
    p.ui.machine = platform::MakeMachine(std::move(device), dir);
    InitMouse(p.m(), p.ui.mouse);
    InitScreenWriter(p.m(), p.ui.writer);
  }
  ~SortRun() { fs::remove_all(dir); }

  void Add(std::int16_t disk, std::string_view listing) {
    CatalogEntry e;
    e.DiskNumber = disk;
    e.Listing = listing;
    AppendEntry(p.catalog, e);
  }
};

std::string Text(const RecordingDevice::Screen& s, int col, int row, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c) {
    // Columns and rows count from 1 and a cell takes two bytes, character first: column 24, row 11
    // is byte (10 * 80 + 23) * 2 = 1646.
    text += static_cast<char>(s[static_cast<std::size_t>(((row - 1) * 80 + c - 1) * 2)]);
  }
  return text;
}

std::uint8_t Attr(const RecordingDevice::Screen& s, int col, int row) {
  return s[static_cast<std::size_t>(((row - 1) * 80 + col - 1) * 2 + 1)];
}

TEST(SortCatalog, ShowsTheBoxWithItsMarkBeepsThriceAndSetsTheFlags) {
  SortRun run;
  // Disks 3 1 2 fix the mark checked below: pivot 1 swaps the first two and leaves i at 2, then
  // the right part 3 2 swaps and leaves i at 3, so the mark is character 24 + 3 = 27, 0x1b.
  run.Add(3, "C");
  run.Add(1, "A");
  run.Add(2, "B");
  run.p.catalog.ResortPending = true;
  // Cleared after the Adds, so that a true value after the sort could come only from the sort.
  run.p.catalog.CatalogChanged = false;
  const auto screen_before = run.p.m().video;

  SortCatalog(run.p.ui, run.p.catalog, 'D');

  EXPECT_EQ(run.dev->bells(), 3);
  EXPECT_TRUE(run.p.catalog.SortedByDisk);
  EXPECT_FALSE(run.p.catalog.ResortPending);
  EXPECT_FALSE(run.p.catalog.CatalogChanged);
  EXPECT_EQ(run.p.catalog.At(1).DiskNumber, 1);
  EXPECT_EQ(run.p.catalog.At(3).DiskNumber, 3);
  EXPECT_EQ(run.p.ui.boxes.BoxDepth, 0);
  EXPECT_TRUE(std::equal(std::begin(screen_before.bytes), std::end(screen_before.bytes),
                         std::begin(run.p.m().video.bytes)));

  ASSERT_FALSE(run.dev->shown.empty());
  const auto& during = run.dev->shown.back();  // the last beep shows the finished box
  EXPECT_EQ(Text(during, 24, 11, 31), "        SORTING" + std::string(16, ' '));
  // The mark: 24 + (i mod 4) after the last partitioning step, i = 3 for 3 1 2.
  EXPECT_EQ(Text(during, 25, 12, 1), "\x1b");
  EXPECT_EQ(Attr(during, 23, 10), 32);  // frame, black on green
  EXPECT_EQ(Text(during, 23, 10, 1), "\xc9");
  EXPECT_EQ(Text(during, 55, 14, 1), "\xbc");
}

TEST(SortCatalog, TheBoxStaysPutInTallLayoutsAndOtherKeysSortNothing) {
  for (char key : {'X', 'F'}) {
    SortRun run;
    run.p.ui.layout.BoxShift = 10;
    run.Add(2, "B");
    run.Add(1, "A");
    // Both flags start true, so the false values expected below must come from the call, even for
    // 'X', which moves no entry.
    run.p.catalog.SortedByDisk = true;
    run.p.catalog.ResortPending = true;
    SortCatalog(run.p.ui, run.p.catalog, key);
    EXPECT_FALSE(run.p.catalog.SortedByDisk) << key;
    EXPECT_FALSE(run.p.catalog.ResortPending) << key;
    EXPECT_EQ(run.p.catalog.At(1).Listing.str(), key == 'F' ? "A" : "B") << key;
    EXPECT_EQ(run.dev->bells(), 3) << key;
    ASSERT_FALSE(run.dev->shown.empty());
    EXPECT_EQ(Text(run.dev->shown.back(), 24, 11, 15), "        SORTING") << key;
  }
  // An empty catalogue: the box and the beeps, nothing else.
  SortRun empty;
  SortCatalog(empty.p.ui, empty.p.catalog, 'D');
  EXPECT_EQ(empty.dev->bells(), 3);
  EXPECT_TRUE(empty.p.catalog.SortedByDisk);
}

}  // namespace
}  // namespace katalox
