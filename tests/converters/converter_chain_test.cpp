/*
 * Runs convert43 and then convert100 in one directory, so the file the first writes is the input
 * of the second. The listings and disk numbers put into the old catalogue must be found again in
 * the final one. The order of the runs matters, because convert100 has nothing to read until
 * convert43 has finished.
 */
#include <string>

#include "converter_fixture.h"

namespace katalox::converters::testing {
namespace {

TEST_F(ConverterTest, ChainCarriesTheOldCatalogueToTheCurrentOne) {
  const std::vector<std::string> listings = {"ONE", "TWO      DOC", "", "A LONGER LISTING"};
  std::vector<Bytes> old;
  for (std::size_t i = 0; i < listings.size(); ++i) {
    old.push_back(OldRecord(static_cast<std::int16_t>(i + 1), listings[i]));
  }
  const Bytes input = Concat(old);
  WriteFile("kx.dbs", input);

  // Twice: the second run replaces what the first wrote, leaving nothing beside it.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    RunResult r = Run(kConvert43);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "4 records converted\n");
    r = Run(kConvert100);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "4 records converted\n");
    EXPECT_EQ(Names(), (std::set<std::string>{"kx.dbs", "newkx.dbs", "VQMkx.dbs"}));
  }

  EXPECT_EQ(ReadFile("kx.dbs"), input);
  const Bytes catalogue = ReadFile("VQMkx.dbs");
  ASSERT_EQ(catalogue.size(), 100 * listings.size());
  for (std::size_t i = 0; i < listings.size(); ++i) {
    const std::uint8_t* e = catalogue.data() + 100 * i;
    // Disk numbers were given as 1 to 4, so the low byte alone identifies the entry and shows that
    // the order was kept.
    EXPECT_EQ(e[0], i + 1);
    EXPECT_EQ(std::string(e + 3, e + 3 + e[2]), listings[i]);
  }
}

TEST_F(ConverterTest, InputsAreFoundWhateverTheirCase) {
  WriteFile("KX.DBS", Concat({OldRecord(5, "X")}));
  ASSERT_EQ(Run(kConvert43).status, 0);
  // The new spelling matches neither the name convert43 writes nor the NEWkx.dbs that convert100's
  // messages use, so on a case-sensitive file system an exact lookup would fail.
  fs::rename(dir_ / "newkx.dbs", dir_ / "NewKX.Dbs");
  const RunResult r = Run(kConvert100);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1 records converted\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"KX.DBS", "NewKX.Dbs", "VQMkx.dbs"}));
}

}  // namespace
}  // namespace katalox::converters::testing
