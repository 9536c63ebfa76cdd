#pragma once
// A stand-in lp on PATH that records, per run, its arguments ("args0", "args1", ...) and its
// input ("input0", ...), and ends with $LP_STATUS (0 unless set).  No print server is
// reachable while it is in place.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace katalox::testing {

// The text with each job title's time ("20240501-101500") as "TIME".
std::string WithoutJobTimes(const std::string& text);

class FakeLp : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Install(const std::string& script);
  std::string Log(const std::string& name);
  // The log WithoutJobTimes.
  std::string LogUntimed(const std::string& name);
  std::filesystem::path bin_;
  std::string old_path_;
  std::string old_cups_server_;
};

}  // namespace katalox::testing
