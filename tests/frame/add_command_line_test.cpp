// The command line of katalox --add: its options anywhere before "--", and the places.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/command_line.h"

namespace katalox {
namespace {

TEST(AddCommandLine, OptionsAnywhereBeforeTheDashesPlacesAfterThem) {
  const CommandLine line = ParseCommandLine(
      {"--add", "a.img", "--comment", "box 3", "images", "--label", "-", "--", "--folder", "-x"});
  // Stops the test if the line was refused, printing the parser's own message, since the checks
  // below only mean something in Add mode.
  ASSERT_EQ(line.mode, CommandLine::Mode::Add) << line.error;
  // The "--" itself is dropped. The lone "-" before it counts as a place, and "--folder" after it
  // is one too, which is why the folder flag below stays false.
  EXPECT_EQ(line.add.places, (std::vector<std::string>{"a.img", "images", "-", "--folder", "-x"}));
  EXPECT_EQ(line.add.comment, "box 3");
  EXPECT_TRUE(line.add.label);
  EXPECT_FALSE(line.add.folder);

  // With "=" the text ends inside the same argument, so "c-drive" is left as a place and not taken
  // as the comment.
  const CommandLine folder = ParseCommandLine({"--add", "--folder", "--comment=", "c-drive"});
  ASSERT_EQ(folder.mode, CommandLine::Mode::Add) << folder.error;
  EXPECT_TRUE(folder.add.folder);
  EXPECT_EQ(folder.add.comment, "");  // an empty comment, as the screen's blank one
  EXPECT_EQ(folder.add.places, std::vector<std::string>{"c-drive"});
}

TEST(AddCommandLine, WhatItRefusesSaysWhy) {
  const struct {
    std::vector<std::string> args;
    // Empty when the arguments must be accepted, as for "--label" after "--", which is a place.
    std::string error;
  } cases[] = {
      {{"--add"}, "--add needs an IMAGE or a DIR to add"},
      {{"--add", "--", "--label"}, ""},
      {{"--add", "a.img", "--comment"}, "--comment needs a TEXT"},
      {{"--add", "--comment", "x", "--comment=y", "a.img"}, "--comment is given twice"},
      {{"--add", "--lable", "a.img"}, "unknown option '--lable'"},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.error, c.error) << c.args.back();
    EXPECT_EQ(line.mode, c.error.empty() ? CommandLine::Mode::Add : CommandLine::Mode::Error);
  }
}

}  // namespace
}  // namespace katalox
