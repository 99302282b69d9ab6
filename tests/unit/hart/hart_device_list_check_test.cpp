// The build refuses a device list that breaks the table's shape: the
// generator is run here on small lists, each broken in one way.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// The smallest list of the right shape: the rows that must be there, one
// name that extends another, and names with characters that need escaping.
const std::vector<std::string> kGoodList = {
    "manufacturerName,manufacturerCode,deviceName,expandedDeviceType",  // line 1
    R"("ABB",0x0005,"2600T 266 Pressure",0x1A07)",                      // 2
    R"("APM",0x6004,"3DLevelScanner S",0xE086)",                        // 3
    R"("Honeywell",0x0017,"XNX",0x1729)",                               // 4
    R"("Honeywell",0x0017,"XNX",0x1729)",                               // 5
    R"("Honeywell",0x0017,"TWM9000",0x1750)",                           // 6
    R"("Honeywell",0x0017,"TWM9000",0x1750)",                           // 7
    R"("Rosemount Tank Radar",0x004F,"TRL/2",0x4F01)",                  // 8
    R"("Rosemount",0x0026,"1151",0x2603)",                              // 9
    R"("Tecfluid S.A.",0x00CC,"CH420L",0xCC80)",                        // 10
    R"("Tecfluid S.A.",0x00CC,"CH420L",0xCC80)",                        // 11
    R"("Tecfluid S.A.",0x00CC,"Q ""2"" \ B",0xCC81)",                   // 12
};

// An exit code of -1 means that the generator could not be started or did not end normally. It
// differs from the 0 and 1 that the tests expect, so it cannot pass for either.
struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs the generator as a child process on a list in a temporary folder. Each test gets its own
// fixture and thus its own folder, so no list or table is left over from another test.
class DeviceListCheck : public ::testing::Test {
 protected:
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before the generator reads it.
  RunResult Generate(const std::vector<std::string>& lines) {
    std::ofstream(csv_, std::ios::binary) << Join(lines);
    return Run();
  }

  // Does not write the list itself, so a test can call it alone to see what happens when there is
  // none.
  RunResult Run() {
    // The single quotes keep paths with spaces in one piece for the shell. popen reads only
    // standard output, so 2>&1 is needed to catch error messages as well.
    const std::string command = std::string("'") + HART_PYTHON + "' '" + HART_DEVICE_GENERATOR +
                                "' '" + csv_.string() + "' '" + cpp_.string() + "' 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
      ADD_FAILURE() << "cannot run " << command;
      return result;
    }
    std::array<char, 4096> buffer;
    // Reads until the end of the output before waiting for the child, which could otherwise block
    // on a full pipe. The buffer has no terminating zero, so exactly n bytes are appended.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
      result.output.append(buffer.data(), n);
    }
    // pclose returns a wait status and not the exit code. WEXITSTATUS has a meaning only if the
    // process ended by itself, so death by a signal gives -1.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  static std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }

  // If the table was not written, the stream does not open and the result is an empty string, in
  // which no expected row is found.
  std::string Generated() const {
    std::ifstream file(cpp_);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // Has to be declared before the two paths, because their initialisers call its Path().
  testsupport::TempDir dir_;
  std::filesystem::path csv_ = dir_.Path() / "devices.csv";
  // Nothing in the fixture creates the folder "out"; the generator has to do so before it can
  // write the table.
  std::filesystem::path cpp_ = dir_.Path() / "out" / "hart_device_table.cpp";
};

TEST_F(DeviceListCheck, AListOfTheRightShapeBecomesTheTable) {
  const RunResult result = Generate(kGoodList);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::string table = Generated();
  EXPECT_NE(table.find(R"({"Rosemount Tank Radar", 0x004F, "TRL/2", 0x4F01},)"), std::string::npos);
  EXPECT_NE(table.find(R"({"Rosemount", 0x0026, "1151", 0x2603},)"), std::string::npos);
  // Two kinds of escaping meet here: a doubled quote in the list becomes \" in the C++ text, and a
  // single backslash becomes two.
  EXPECT_NE(table.find(R"({"Tecfluid S.A.", 0x00CC, "Q \"2\" \\ B", 0xCC81},)"), std::string::npos);
  EXPECT_LT(table.find("TRL/2"), table.find("1151"));  // list order kept
}

// Each case applies one edit to a fresh copy of the good list and expects a message for that
// fault, with the file and, where there is one, the line.
TEST_F(DeviceListCheck, ABrokenListIsRefusedNamingTheLine) {
  enum class Edit { Replace, InsertBefore, Remove };
  struct Case {
    const char* what;
    Edit edit;
    int line;  // 1-based line of kGoodList the edit applies to
    const char* text;
    const char* expected;  // "file:<expected>" must appear in the output
  };
  // Some expected texts stop early and match only the start of a message. The case with a required
  // row removed has no line number, since there is no line to point at.
  const Case cases[] = {
      {"group split", Edit::InsertBefore, 9, R"("Honeywell",0x0017,"ST3000",0x1701)",
       ":9: error: the rows of \"Honeywell\" are not contiguous: its group began on line 4"},
      {"second code in a group", Edit::InsertBefore, 8, R"("Honeywell",0x0018,"ST3000",0x1801)",
       ":8: error: \"Honeywell\" has two codes, 0x0017 and 0x0018"},
      {"code of another name", Edit::InsertBefore, 4, R"("Arcom",0x6004,"X1",0xE0FF)",
       ":4: error: manufacturer code 0x6004 of \"Arcom\" already belongs to \"APM\" (line 3)"},
      {"groups out of order", Edit::InsertBefore, 4, R"("Zeta",0x00AA,"Z1",0xAA01)",
       ":5: error: group \"Honeywell\" is out of order: it must come before \"Zeta\""},
      {"lower case sorts after upper case", Edit::InsertBefore, 3, R"("abc",0x00AA,"Z1",0xAA01)",
       ":4: error: group \"APM\" is out of order: it must come before \"abc\""},
      {"extended name after its base name", Edit::InsertBefore, 8, R"("Rosemount",0x0026,"3051",0x2606)",
       ":9: error: group \"Rosemount Tank Radar\" is out of order: it must come before \"Rosemount\""},
      {"expanded device type twice", Edit::InsertBefore, 10, R"("Rosemount",0x0026,"1151 SMART",0x2603)",
       ":10: error: expanded device type 0x2603 is already on line 9"},
      {"copy of a row not stored twice", Edit::InsertBefore, 10, R"("Rosemount",0x0026,"1151",0x2603)",
       ":10: error: expanded device type 0x2603 is already on line 9"},
      {"copy not directly after its row", Edit::Replace, 7, R"("Honeywell",0x0017,"XNX",0x1729)",
       ":7: error: expanded device type 0x1729 is already on line 4"},
      {"row stored twice only once", Edit::Remove, 5, "",
       ":4: error: row \"Honeywell\",0x0017,\"XNX\",0x1729 must be followed by an identical copy"},
      {"row stored three times", Edit::InsertBefore, 6, R"("Honeywell",0x0017,"XNX",0x1729)",
       ":6: error: expanded device type 0x1729 is already on line 4"},
      {"telling row missing", Edit::Remove, 3, "",
       ": error: missing row \"APM\",0x6004,\"3DLevelScanner S\",0xE086"},
      {"wrong header", Edit::Replace, 1, "name,code,device,type",
       ":1: error: the first line must be the header"},
      {"code not four hex digits", Edit::Replace, 9, R"("Rosemount",0x26,"1151",0x2603)",
       ":9: error: not a row of the form"},
      {"name not quoted", Edit::Replace, 9, R"(Rosemount,0x0026,"1151",0x2603)",
       ":9: error: not a row of the form"},
      {"manufacturer code 0", Edit::InsertBefore, 2, R"("AAA",0x0000,"X",0x0001)",
       ":2: error: manufacturer code 0 is not a code"},
      {"empty name", Edit::InsertBefore, 2, R"("",0x00AB,"X",0xAB01)", ":2: error: empty name"},
      {"non-ASCII name", Edit::InsertBefore, 4, "\"B\xC3\xBCrkert\",0x0078,\"8045\",0x7801",
       ":4: error: the file must be ASCII only"},
      {"blank line", Edit::InsertBefore, 4, "", ":4: error: not a row of the form"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = kGoodList;
    const auto at = lines.begin() + (c.line - 1);
    switch (c.edit) {
      case Edit::Replace: *at = c.text; break;
      case Edit::InsertBefore: lines.insert(at, c.text); break;
      case Edit::Remove: lines.erase(at); break;
    }
    // Clears the way for the last check of the loop: a table found there must come from this run.
    // Removing a file that does not exist is not an error.
    std::filesystem::remove(cpp_);
    const RunResult result = Generate(lines);
    // An uncaught Python exception also ends with 1, so the exit code alone does not prove a
    // refusal. The messages checked next do.
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find(csv_.string() + c.expected), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("nothing was generated"), std::string::npos) << result.output;
    EXPECT_FALSE(std::filesystem::exists(cpp_));
  }
}

// Calls Run() without Generate(), so devices.csv does not exist in the new folder.
TEST_F(DeviceListCheck, AMissingListIsRefused) {
  const RunResult result = Run();
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find(csv_.string() + ": error: cannot read the device list"),
            std::string::npos)
      << result.output;
  EXPECT_FALSE(std::filesystem::exists(cpp_));
}

}  // namespace
