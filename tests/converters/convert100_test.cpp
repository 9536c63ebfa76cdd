/*
 * Runs the built convert100 on 43-byte records in the scratch directory and compares the whole
 * catalogue it writes, byte for byte. Each input record becomes one 100-byte entry, and the
 * expected entries are built here by hand rather than by converter code. A second test covers an
 * empty input over an existing catalogue.
 */
#include <string>

#include "converter_fixture.h"

namespace katalox::converters::testing {
namespace {

TEST_F(ConverterTest, Convert100BuildsTheCatalogueEntry) {
  const std::string listing38 = "README   TXT     1234 01/02/93 10:15a ";
  ASSERT_EQ(listing38.size(), 38u);
  const std::string long48 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv";
  // The middle record claims 255 characters but has room for 40, so its entry must carry length 40
  // and the first 40 letters of long48. The disk number -1 must come out as FF FF.
  WriteFile("NEWkx.dbs", Concat({ShortRecord(12, listing38), Record(43, -1, 255, long48),
                                 ShortRecord(300, "")}));
  const RunResult r = Run(kConvert100);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "3 records converted\n");
  EXPECT_EQ(r.err, "");

  // Every byte: cells past each text's length are zero.
  auto entry = [](std::uint8_t lo, std::uint8_t hi, const std::string& listing) {
    Bytes e(100, 0);
    e[0] = lo;
    e[1] = hi;
    e[2] = static_cast<std::uint8_t>(listing.size());
    for (std::size_t i = 0; i < listing.size(); ++i)
      e[3 + i] = static_cast<std::uint8_t>(listing[i]);
    e[43] = 0;  // empty comment
    const std::string label = "***VQM***";
    e[84] = static_cast<std::uint8_t>(label.size());
    for (std::size_t i = 0; i < label.size(); ++i) e[85 + i] = static_cast<std::uint8_t>(label[i]);
    return e;
  };
  const Bytes out = ReadFile("VQMkx.dbs");
  ASSERT_EQ(out.size(), 300u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 100), entry(12, 0, listing38));
  EXPECT_EQ(Bytes(out.begin() + 100, out.begin() + 200), entry(0xFF, 0xFF, long48.substr(0, 40)));
  // 300 is 0x012C, stored low byte first as 2C 01. The text cells of this input record hold only
  // junk, so a copy that ignored the zero length would show here.
  EXPECT_EQ(Bytes(out.begin() + 200, out.end()), entry(0x2C, 0x01, ""));
}

TEST_F(ConverterTest, Convert100EmptyInputGivesEmptyCatalogue) {
  WriteFile("NEWkx.dbs", {});
  WriteFile("VQMkx.dbs", Bytes(300, 'o'));  // an earlier, longer catalogue is replaced whole
  const RunResult r = Run(kConvert100);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "0 records converted\n");
  EXPECT_TRUE(ReadFile("VQMkx.dbs").empty());
}

}  // namespace
}  // namespace katalox::converters::testing
