// tep-sim: a simulated TEP on a pseudo-terminal until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/tep-sim/com_mapping.h"
#include "tools/tep-sim/pty_server.h"
#include "tools/tep-sim/sim_module.h"
#include "tools/tep-sim/sim_options.h"

// Returns 2 for bad options, 1 when starting or running fails, and 0 after the help text or an
// ending signal.
int main(int argc, char** argv) {
  using namespace tepsim;
  SimOptions options;
  try {
    options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const OptionError& error) {
    std::cerr << "tep-sim: " << error.what() << "\nTry 'tep-sim --help'.\n";
    return 2;
  }
  if (options.help) {
    std::cout << HelpText();
    return 0;
  }

  // Blocked before any thread starts, so that only sigwait below takes them.
  sigset_t endSignals;
  sigemptyset(&endSignals);
  sigaddset(&endSignals, SIGINT);
  sigaddset(&endSignals, SIGTERM);
  sigaddset(&endSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

  try {
    SimModule module(options.module);
    module.SetFaults(options.faults);
    if (options.logFile) module.SetLogFile(*options.logFile);
    PtyServer server(module, ServerOptions{options.link});
    // Declared after the server, so it is destroyed first: the COM name goes away before the
    // terminal it points to.
    std::optional<ComMapping> mapping;
    if (options.com) mapping.emplace(*options.com, server.PortPath());
    // The mapping is written before this, so the COM name exists by the time the server starts.
    server.Start();

    std::cout << "tep-sim: module on " << server.SlavePath();
    if (options.link) std::cout << ", link " << options.link->string();
    if (mapping) std::cout << ", " << mapping->ValueName();
    // std::endl flushes, so a program reading this line through a pipe gets it before sigwait
    // blocks.
    std::cout << std::endl;

    int received = 0;
    sigwait(&endSignals, &received);
    // Stopped before the dump, so the state is printed after serving has ended.
    server.Stop();
    module.DumpState(std::cout);
    std::cout.flush();
  } catch (const std::exception& error) {
    std::cerr << "tep-sim: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
