/*
 * Checks how the text of a devices.cfg becomes a DeviceConfig, and which of several such files is
 * taken. The parse tests hand text and a file name straight to ParseDeviceConfig and compare
 * either the fields or the DeviceConfigError thrown. The load tests build a scratch tree under
 * /tmp, move HOME into it and give the files different values for A:, so the value loaded tells
 * which file was read. The environment belongs to the whole process, so SetUp saves both variables
 * before changing them and TearDown puts them back.
 */
#include "platform/device_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace katalox::platform {
namespace {

// Keys match in any case, and blanks or tabs around the key, the "=" and the value fall away, as
// does the CR of a CRLF line. A blank inside a value stays, as in "/mnt/z dir".
TEST(DeviceConfigParse, ReadsEveryKindOfLine) {
  const DeviceConfig c = ParseDeviceConfig(
      "# drives of this machine\n"
      "\n"
      "A: = /srv/floppies/a.img   # the first drive\n"
      "  b:=disks/b\n"
      "z:\t=\t/mnt/z dir\r\n"
      "lpt1 = lp office\n"
      "lpt1\t timeout = 90\n"
      "Mouse = OFF\n"
      "palette = vga\n"
      "Entries = 99999\n",
      "/etc/devices.cfg");
  // The index is the drive letter counted from A, so B: is 1 and Z: is 25. C:, index 2, is not in
  // the text and stays unset.
  EXPECT_EQ(c.drives[0], "/srv/floppies/a.img");
  EXPECT_EQ(c.drives[1], "disks/b");  // relative paths stay as written
  EXPECT_EQ(c.drives[25], "/mnt/z dir");
  EXPECT_EQ(c.drives[2], std::nullopt);
  EXPECT_EQ(c.lpt1, "lp office");
  EXPECT_EQ(c.lpt1_timeout_s, 90);
  EXPECT_FALSE(c.mouse);
  EXPECT_EQ(c.palette, Palette::Vga);
  EXPECT_EQ(c.entries, 99999);
  EXPECT_EQ(c.source, "/etc/devices.cfg");
}

TEST(DeviceConfigParse, EmptyTextGivesDefaultsAndLaterLinesWin) {
  const DeviceConfig d = ParseDeviceConfig("", "f");
  EXPECT_TRUE(d.mouse);
  EXPECT_EQ(d.palette, Palette::Terminal);
  EXPECT_EQ(d.lpt1, std::nullopt);
  EXPECT_EQ(d.lpt1_timeout_s, 30);
  for (const auto& drive : d.drives) EXPECT_EQ(drive, std::nullopt);
  EXPECT_EQ(d.entries, std::nullopt);

  // A repeated key is no error: the mouse, switched off and then on again, ends up on.
  const DeviceConfig c =
      ParseDeviceConfig("LPT1 = /dev/usb/lp0\nLPT1 = lp\nMOUSE=off\nMOUSE=on\n", "f");
  EXPECT_EQ(c.lpt1, "lp");
  EXPECT_TRUE(c.mouse);
}

TEST(DeviceConfigParse, BadLinesNameFileLineAndReason) {
  using namespace std::string_literals;
  struct Case {
    // A std::string rather than a char pointer, because two of the texts hold a NUL byte; the s
    // suffix on those literals keeps what follows it.
    std::string text;
    int line;
    const char* reason_part;
  };
  const Case cases[] = {
      {"A: /mnt/a\n", 1, "no \"=\""},
      {"# ok\n\nA: =   # only a comment\n", 3, "no value for A:"},
      {"MOUSE = on\n = x\n", 2, "no key"},
      {"MOUSE = maybe\n", 1, "bad value for MOUSE"},
      {"PALETTE = ega\n", 1, "bad value for PALETTE"},
      {"LPT1 = lp two words\n", 1, "bad value for LPT1"},
      {"LPT1 = lp -oraw\n", 1, "bad value for LPT1"},
      {"LPT1 TIMEOUT = 0\n", 1,
       "bad value for LPT1 TIMEOUT: \"0\" (use whole seconds from 1 to 3600)"},
      {"LPT1 TIMEOUT = 3601\n", 1, "bad value for LPT1 TIMEOUT"},
      {"LPT1 TIMEOUT = 30s\n", 1, "bad value for LPT1 TIMEOUT"},
      {"LPT1 TIMEOUT = -5\n", 1, "bad value for LPT1 TIMEOUT"},
      // A number of entries within what the earlier releases read and five digits.
      {"ENTRIES = 9999\n", 1, "bad value for ENTRIES: \"9999\" (use a number from 10000 to 99999)"},
      {"ENTRIES = 100000\n", 1, "bad value for ENTRIES: \"100000\""},
      {"ENTRIES = 99 999\n", 1, "bad value for ENTRIES: \"99 999\""},
      {"ENTRIES = 5e4\n", 1, "bad value for ENTRIES"},
      {"ENTRIES = -50000\n", 1, "bad value for ENTRIES"},
      {"ENTRIES = 0x10000\n", 1, "bad value for ENTRIES"},
      {"ENTRIES = 99999999999999999999\n", 1, "bad value for ENTRIES"},
      {"A: = x\nAA: = y\n", 2, "unknown key \"AA:\""},
      {"COM1 = /dev/ttyS0\n", 1, "unknown key \"COM1\""},
      {"1: = /x\n", 1, "unknown key"},
      // Control bytes of the file never reach the terminal the message goes to.
      {"MOUSE = \x1b]0;x\a\n", 1, "\"\\x1B]0;x\\x07\""},
      {"\x1b[2J = 1\n", 1, "unknown key \"\\x1B[2J\""},
      // A NUL would cut the path short, to another place than the one written.
      {"B: = /mnt/b\nA: = /srv/images/a\0/etc/passwd\n"s, 2,
       "the value of A: holds a NUL byte: \"/srv/images/a\\x00/etc/passwd\""},
      {"LPT1 = out\0.prn\n"s, 1, "the value of LPT1 holds a NUL byte"},
  };
  for (const Case& c : cases) {
    try {
      ParseDeviceConfig(c.text, "/home/u/devices.cfg");
      // Reached only if nothing was thrown. ADD_FAILURE fails the test but lets the remaining
      // cases run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DeviceConfigError& e) {
      EXPECT_EQ(e.line, c.line) << c.text;
      EXPECT_EQ(e.file, "/home/u/devices.cfg");
      EXPECT_NE(e.reason.find(c.reason_part), std::string::npos) << e.reason;
      // rfind from position 0 can match only at the very start, so the message has to begin with
      // file and line, such as "/home/u/devices.cfg:3: ".
      EXPECT_EQ(e.Message().rfind("/home/u/devices.cfg:" + std::to_string(c.line) + ": ", 0), 0u)
          << e.Message();
    }
  }
}

// A scratch directory tree with its own HOME and XDG_CONFIG_HOME.
class DeviceConfigLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kx_devcfg_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "work");
    std::filesystem::create_directories(root_ / "xdg" / "katalox");
    std::filesystem::create_directories(root_ / "home" / ".config" / "katalox");
    Save("XDG_CONFIG_HOME", old_xdg_);
    Save("HOME", old_home_);
    setenv("HOME", (root_ / "home").c_str(), 1);
    // Without the variable the lookup falls to .config under HOME; a test that wants the XDG
    // directory sets it itself.
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", old_xdg_);
    Restore("HOME", old_home_);
    std::filesystem::remove_all(root_);
  }
  // A variable that is not set leaves the slot empty, which Restore turns into unsetenv, so unset
  // and set to "" stay different. The text is copied because a later setenv may invalidate what
  // getenv returned.
  static void Save(const char* name, std::optional<std::string>& slot) {
    if (const char* v = std::getenv(name)) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) {
      setenv(name, slot->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  void Write(const std::filesystem::path& p, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // load reads it.
    std::ofstream(p, std::ios::binary) << text;
  }
  std::filesystem::path root_;
  std::optional<std::string> old_xdg_, old_home_;
};

TEST_F(DeviceConfigLoad, LooksInTheDirectoryThenXdgThenHome) {
  // The files are added from the last place searched to the first, so each new one has to win over
  // those already there.
  EXPECT_EQ(LoadDeviceConfig(root_ / "work").source, "");  // nothing anywhere: defaults

  const auto home_file = root_ / "home" / ".config" / "katalox" / "devices.cfg";
  Write(home_file, "A: = /home-a\n");
  EXPECT_EQ(LoadDeviceConfig(root_ / "work").drives[0], "/home-a");

  const auto xdg_file = root_ / "xdg" / "katalox" / "devices.cfg";
  Write(xdg_file, "A: = /xdg-a\n");
  setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
  DeviceConfig c = LoadDeviceConfig(root_ / "work");
  EXPECT_EQ(c.drives[0], "/xdg-a");
  EXPECT_EQ(c.source, xdg_file);

  // A relative XDG_CONFIG_HOME is passed over and the search goes on to HOME, whose file is still
  // in place.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(LoadDeviceConfig(root_ / "work").drives[0], "/home-a");

  Write(root_ / "work" / "devices.cfg", "A: = /here-a\n");
  EXPECT_EQ(LoadDeviceConfig(root_ / "work").drives[0], "/here-a");
}

TEST_F(DeviceConfigLoad, ABadFileStopsTheLookup) {
  // A good file further along the search: if the bad one were merely skipped, this one would load
  // and nothing would be thrown.
  Write(root_ / "home" / ".config" / "katalox" / "devices.cfg", "A: = /fine\n");
  Write(root_ / "work" / "devices.cfg", "A: = /a\nPALETTE = sepia\n");
  try {
    LoadDeviceConfig(root_ / "work");
    FAIL() << "bad file accepted";
  } catch (const DeviceConfigError& e) {
    EXPECT_EQ(e.Message(), (root_ / "work" / "devices.cfg").string() +
                               ":2: bad value for PALETTE: \"sepia\" (use terminal or vga)");
  }

  // A devices.cfg that is there but cannot be read is an error, not the defaults.
  std::filesystem::remove(root_ / "work" / "devices.cfg");
  // A directory cannot be read as a file whatever rights the user has, root included.
  std::filesystem::create_directory(root_ / "work" / "devices.cfg");
  EXPECT_THROW(LoadDeviceConfig(root_ / "work"), DeviceConfigError);

  // So is one that links to nothing.
  std::filesystem::remove(root_ / "work" / "devices.cfg");
  // A check that follows the link would report no such file, and the search would wrongly go on to
  // the good one under HOME.
  std::filesystem::create_symlink(root_ / "gone.cfg", root_ / "work" / "devices.cfg");
  EXPECT_THROW(LoadDeviceConfig(root_ / "work"), DeviceConfigError);
}

}  // namespace
}  // namespace katalox::platform
