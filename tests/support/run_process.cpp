/*
 * Forks a child, sends its standard output and error to two files in a temporary folder, waits for
 * it to end and reads both files back into the result. RunRegsvr takes the same path, with the
 * tool's own path put first.
 */
#include "tests/support/run_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/test_support.h"

namespace testsupport {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::filesystem::path& workingDir) {
  // The output goes to files: no pipe can fill up and stall the child.
  testsupport::TempDir outputDir;
  const std::string outFile = (outputDir.Path() / "out").string();
  const std::string errFile = (outputDir.Path() / "err").string();
  const std::string dir = workingDir.string();
  // Built before the fork, since the child may not allocate memory. The pointers lead into argv's
  // strings, and execv needs the closing null.
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Only async-signal-safe calls until exec.
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
    // Returns only on failure, so 127 means the program could not be started, while 126 means the
    // folder or the output files failed. No PATH search is made.
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  // A signal may interrupt the wait with EINTR; waiting again still collects the child's status.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  ProcessResult result;
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(outFile);
  result.err = ReadFile(errFile);
  return result;
}

std::filesystem::path RegsvrTool() { return BinaryDir() / "bin" / "veld-regsvr"; }

ProcessResult RunRegsvr(const std::vector<std::string>& args, const std::filesystem::path& workingDir) {
  std::vector<std::string> argv{RegsvrTool().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, workingDir);
}

}  // namespace testsupport
