// The converters' command line: --help and --version answer and convert nothing, whatever
// the directory holds; every other argument is ignored, as before.

#include <sstream>
#include <string>

#include "common/version.h"
#include "converter_fixture.h"

namespace katalox::converters::testing {
namespace {

// What the tests need to know of one converter. The tests loop over kConverters, so a further row
// there is put through the same checks.
struct Converter {
  std::string program;
  std::string name;
  std::string input;
  // Size in bytes of one input record. It must match the layout the program reads, or the single
  // record written by the tests would not count as one whole record.
  std::size_t input_record;
  std::string output;
};

const Converter kConverters[] = {
    {kConvert43, "convert43", "kx.dbs", 51, "newkx.dbs"},
    {kConvert100, "convert100", "NEWkx.dbs", 43, "VQMkx.dbs"},
};

TEST_F(ConverterTest, HelpAndVersionAnswerAndConvertNothing) {
  for (const Converter& c : kConverters) {
    SCOPED_TRACE(c.name);
    // An input ready to convert and an earlier output that a conversion would replace.
    WriteFile(c.input, Concat({Record(c.input_record, 7, 3, "abc")}));
    WriteFile(c.output, {'o', 'l', 'd'});
    const std::set<std::string> names = Names();

    // An unknown argument before the option does not hide it, and of --help and --version the
    // first one given decides. The --version cases below check the same from the other side.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-x", "--help"}, {"--help", "--version"}}) {
      const RunResult r = RunWith(c.program, args);
      EXPECT_EQ(r.status, 0) << args.back();
      EXPECT_EQ(r.err, "") << args.back();
      // rfind with position 0 can match only at the start, so this tests that the help begins with
      // the usage line.
      EXPECT_EQ(r.out.rfind("Usage: " + c.name + "\n", 0), 0u) << r.out;
      // What it reads and writes, and every exit status, each on a line of its own.
      for (const std::string& line :
           {"  " + c.input + " ", "  " + c.output + " ", std::string("\nExit status:\n"),
            std::string("\n  0  "), std::string("\n  1  "), std::string("\n  2  ")}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
      }
      std::istringstream lines(r.out);
      for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    }
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--version"}, {"x", "--version", "--help"}}) {
      const RunResult r = RunWith(c.program, args);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, c.name + " " + kVersion + "\n");
      EXPECT_EQ(r.err, "");
    }
    // Comparing names and the old output's bytes catches both a stray new file and a conversion
    // that ran after the answer was printed.
    EXPECT_EQ(Names(), names);
    EXPECT_EQ(ReadFile(c.output), (Bytes{'o', 'l', 'd'}));
  }
}

TEST_F(ConverterTest, AnyOtherArgumentIsIgnored) {
  for (const Converter& c : kConverters) {
    SCOPED_TRACE(c.name);
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"-h"}, {"--hel"}, {"kx.dbs", "/m"}, {"--"}}) {
      // Each argument list starts with an empty directory, since the output and input of the round
      // before would otherwise hide the missing-input message.
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      // The message names the input with f as its last letter: kx.dbs loses its s and becomes
      // kx.dbf. Getting this line shows that the program went on to look for its input instead of
      // answering the argument.
      EXPECT_EQ(RunWith(c.program, args).out, "file error! make sure " +
                                                  c.input.substr(0, c.input.size() - 1) +
                                                  "f is in this directory\n")
          << args.front();
      WriteFile(c.input, Concat({Record(c.input_record, 7, 3, "abc")}));
      const RunResult r = RunWith(c.program, args);
      EXPECT_EQ(r.status, 0) << args.front();
      EXPECT_EQ(r.out, "1 records converted\n") << args.front();
      EXPECT_TRUE(fs::exists(dir_ / c.output)) << args.front();
    }
  }
}

}  // namespace
}  // namespace katalox::converters::testing
