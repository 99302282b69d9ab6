// The module's serial line: a pseudo-terminal whose master side the server
// keeps, answering each request frame on its own thread. The host opens the
// slave side as its serial port, and may open and close it for every
// transaction; the server never holds the slave open itself, so the host's
// flock and TIOCEXCL stay its own.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "tools/tep-sim/frame_splitter.h"
#include "tools/tep-sim/sim_module.h"

namespace tepsim {

struct ServerOptions {
  // Made a symbolic link to the terminal (an existing link there is replaced;
  // anything else there is an error). Removed again while it still points at
  // the terminal.
  std::optional<std::filesystem::path> link;
  // A partial frame that sees no byte for this long is dropped.
  std::chrono::milliseconds frameGap{100};
};

class PtyServer {
 public:
  // Opens the pseudo-terminal (raw mode, so bytes pass unchanged) and makes
  // the link. Throws std::system_error or std::runtime_error.
  explicit PtyServer(SimModule& module, ServerOptions options = {});
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Starts answering; a second call does nothing.
  void Start();
  // Stops after the answer in progress (waits are cut short); joins the thread.
  void Stop();

  // The terminal the host opens, e.g. /dev/pts/3.
  const std::string& SlavePath() const { return slavePath_; }
  // The link when there is one, else the terminal.
  std::string PortPath() const;

 private:
  void Run();
  void Drain();
  void ReportDropped();
  void Answer(const FrameSplitter::Frame& frame);
  void Send(std::span<const std::uint8_t> reply, std::chrono::nanoseconds byteTime);
  bool WriteAll(std::span<const std::uint8_t> bytes);
  bool SlaveOpen() const;
  // Sleeps until the deadline; false when Stop cut the wait short.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline);
  void MakeLink();
  void RemoveLink();

  SimModule& module_;
  ServerOptions options_;
  FrameSplitter splitter_;
  int master_ = -1;
  int wake_ = -1;   // eventfd that Stop signals
  int epoll_ = -1;
  std::string slavePath_;
  bool linked_ = false;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
};

}  // namespace tepsim
