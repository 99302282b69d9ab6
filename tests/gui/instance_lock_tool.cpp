// Another process for the single-instance lock tests.
//   instance_lock_tool FOLDER NAME try          exit 0: got the lock, 1: held elsewhere
//   instance_lock_tool FOLDER NAME hold READY   takes the lock, creates READY, waits to be killed
//   instance_lock_tool FOLDER NAME spawn PIDFILE
//       takes the lock, starts a long sleep that outlives this process,
//       writes the sleep's pid to PIDFILE, and exits
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/wx/single_instance.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s FOLDER NAME try|hold READY|spawn PIDFILE\n", argv[0]);
    return 2;
  }
  platform::wx::SingleInstanceLock lock{std::filesystem::path(argv[1])};
  const bool acquired = lock.TryAcquire(argv[2]);
  const std::string mode = argv[3];
  if (mode == "try") return acquired ? 0 : 1;
  if (!acquired || argc < 5) return 1;
  if (mode == "hold") {
    std::ofstream(argv[4]) << getpid() << "\n";
    for (;;) pause();
  }
  if (mode == "spawn") {
    // The pipe closes when the child has exec'd: until then the child still
    // has every descriptor, the lock's too.
    int execed[2];
    if (pipe2(execed, O_CLOEXEC) != 0) return 1;
    const pid_t child = fork();
    if (child == 0) {
      execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(execed[1]);
    char byte;
    while (read(execed[0], &byte, 1) > 0) {
    }
    std::ofstream(argv[4]) << child << "\n";
    return child > 0 ? 0 : 1;
  }
  return 2;
}
