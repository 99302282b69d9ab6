// Runs a program as a child process and collects what it printed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
  int exitStatus = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// argv[0] is the program's path. The child inherits the environment.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::filesystem::path& workingDir = {});

// The built veld-regsvr, and a run of it with these arguments.
std::filesystem::path RegsvrTool();
ProcessResult RunRegsvr(const std::vector<std::string>& args, const std::filesystem::path& workingDir = {});

}  // namespace testsupport
