// A user's folder as the image walk sees it: each entry's kind where its links lead, and
// whether it is a link.

#include "platform/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "support/files.h"
#include "support/test_program.h"

namespace katalox::platform {
namespace {

namespace fs = std::filesystem;

TEST(FolderListing, EachEntryWithTheKindItLeadsTo) {
  const fs::path dir = testing::MakeTempDir();
  testing::WriteFileBytes(dir / "disk1.img", "x");
  fs::create_directory(dir / "games");
  fs::create_symlink("disk1.img", dir / "link.img");
  fs::create_symlink("games", dir / "link-folder");
  // A link to nowhere is still listed, with kMissing as its kind, rather than being dropped or
  // failing the listing.
  fs::create_symlink("nowhere", dir / "dangling");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);

  std::vector<FolderEntry> entries;
  ASSERT_EQ(ListFolder(dir, entries), 0);
  std::map<std::string, PlaceInfo> by_name;
  // Keyed by name, so the test doesn't depend on the order in which the folder is read.
  for (const FolderEntry& e : entries) by_name[e.name] = e.info;
  // Six means that . and .. are left out. It also matters for the lookups below, since operator[]
  // would quietly add a default entry for a name not listed.
  ASSERT_EQ(by_name.size(), 6u);
  EXPECT_EQ(by_name["disk1.img"].kind, PlaceKind::kFile);
  EXPECT_FALSE(by_name["disk1.img"].link);
  EXPECT_EQ(by_name["games"].kind, PlaceKind::kFolder);
  EXPECT_EQ(by_name["link.img"].kind, PlaceKind::kFile);
  EXPECT_TRUE(by_name["link.img"].link);
  // The node is that of the place reached, so a link and its target can be recognised as one.
  EXPECT_EQ(by_name["link.img"].node, by_name["disk1.img"].node);
  EXPECT_EQ(by_name["link-folder"].kind, PlaceKind::kFolder);
  EXPECT_TRUE(by_name["link-folder"].link);
  EXPECT_EQ(by_name["dangling"].kind, PlaceKind::kMissing);
  EXPECT_EQ(by_name["pipe"].kind, PlaceKind::kOther);

  EXPECT_EQ(LookAt(dir / "games").kind, PlaceKind::kFolder);
  EXPECT_EQ(LookAt(dir / "absent").kind, PlaceKind::kMissing);
  // A place that doesn't exist is an answer, not an error.
  EXPECT_EQ(LookAt(dir / "absent").error, 0);
  EXPECT_EQ(ListFolder(dir / "disk1.img", entries), ENOTDIR);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace katalox::platform
