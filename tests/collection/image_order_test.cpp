// The order in which the images of a folder become disks: as people number things.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collection/host_names.h"

namespace katalox::collection {
namespace {

TEST(ImageOrder, NumbersByTheirValueTheRestByteByByte) {
  const std::vector<std::string> sorted = {
      "Disk 2.img", "Disk 10.img", "Disk 10b.img", "disk1.img",  "disk01a.img",
      "disk1a.img", "disk2.img",   "disk9.img",    "disk10.img", "disk99999999999999999999.img",
      "side-a",
  };
  std::vector<std::string> shuffled = sorted;
  std::reverse(shuffled.begin(), shuffled.end());
  std::rotate(shuffled.begin(), shuffled.begin() + 4, shuffled.end());
  std::sort(shuffled.begin(), shuffled.end(), NaturalLess);
  EXPECT_EQ(shuffled, sorted);
  EXPECT_FALSE(NaturalLess("disk1.img", "disk1.img"));
  // Equal but for leading zeros: still one order.
  EXPECT_TRUE(NaturalLess("disk01.img", "disk1.img") != NaturalLess("disk1.img", "disk01.img"));
}

}  // namespace
}  // namespace katalox::collection
