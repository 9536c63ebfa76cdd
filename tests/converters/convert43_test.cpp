/*
 * Runs the built convert43 on 51-byte records and compares the 43-byte records it writes with ones
 * built by Expected43. Both layouts start with a two-byte disk number and a length byte, and the
 * text field shrinks from 48 to 40 characters. The tests cover an empty input, the order of
 * records and the cut at 40.
 */
#include <string>

#include "converter_fixture.h"

namespace katalox::converters::testing {
namespace {

// The 43-byte record expected for a disk number and a listing of at most 40 characters.
Bytes Expected43(std::int16_t disk, const std::string& listing) {
  Bytes r(43, 0);
  // The unsigned copy gives the two's complement bytes of a negative number: -2 becomes 0xFFFE,
  // stored as FE FF.
  const auto d = static_cast<std::uint16_t>(disk);
  r[0] = static_cast<std::uint8_t>(d & 0xFF);
  r[1] = static_cast<std::uint8_t>(d >> 8);
  r[2] = static_cast<std::uint8_t>(listing.size());
  for (std::size_t i = 0; i < listing.size(); ++i) r[3 + i] = static_cast<std::uint8_t>(listing[i]);
  return r;
}

// Fills the text field of an old record exactly: 51 bytes less the 3 before the text.
const std::string k48 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv";

TEST_F(ConverterTest, Convert43EmptyInputGivesEmptyOutput) {
  WriteFile("kx.dbs", {});
  const RunResult r = Run(kConvert43);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "0 records converted\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Names(), (std::set<std::string>{"kx.dbs", "newkx.dbs"}));
  EXPECT_TRUE(ReadFile("newkx.dbs").empty());
}

TEST_F(ConverterTest, Convert43ConvertsEveryRecordInOrder) {
  const std::string fortyFive = k48.substr(0, 45);
  WriteFile("kx.dbs",
            Concat({OldRecord(1, fortyFive), OldRecord(-2, "hello"), OldRecord(0x1234, "")}));
  const RunResult r = Run(kConvert43);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "3 records converted\n");
  const Bytes out = ReadFile("newkx.dbs");
  ASSERT_EQ(out.size(), 129u);
  EXPECT_EQ(out, Concat({Expected43(1, k48.substr(0, 40)), Expected43(-2, "hello"),
                         Expected43(0x1234, "")}));
}

TEST_F(ConverterTest, Convert43KeepsAtMost40CharactersWhateverTheLengthByte) {
  const struct {
    std::uint8_t length;
    std::string kept;
  } cases[] = {
      {39, k48.substr(0, 39)}, {40, k48.substr(0, 40)},  {41, k48.substr(0, 40)},
      {48, k48.substr(0, 40)}, {255, k48.substr(0, 40)},  // longer than the record holds
  };
  std::vector<Bytes> in, expected;
  for (const auto& c : cases) {
    // The length doubles as the disk number, so records in the wrong order would not match. With
    // length 39 the input still holds a 40th letter, which must come out as zero.
    in.push_back(Record(51, c.length, c.length, k48));
    expected.push_back(Expected43(c.length, c.kept));
  }
  WriteFile("kx.dbs", Concat(in));
  const RunResult r = Run(kConvert43);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "5 records converted\n");
  EXPECT_EQ(ReadFile("newkx.dbs"), Concat(expected));
}

}  // namespace
}  // namespace katalox::converters::testing
