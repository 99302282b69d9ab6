#include "tools/tep-sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <stdexcept>
#include <system_error>

namespace tepsim {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void ThrowErrno(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Milliseconds to wait for epoll, rounded up so the deadline has passed.
int TimeoutMs(std::optional<Clock::time_point> deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

}  // namespace

PtyServer::PtyServer(SimModule& module, ServerOptions options)
    : module_(module), options_(std::move(options)), splitter_(options_.frameGap) {
  try {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master_ < 0) ThrowErrno("posix_openpt");
    if (grantpt(master_) != 0) ThrowErrno("grantpt");
    if (unlockpt(master_) != 0) ThrowErrno("unlockpt");
    char name[128];
    if (const int error = ptsname_r(master_, name, sizeof name); error != 0) {
      throw std::system_error(error, std::generic_category(), "ptsname_r");
    }
    slavePath_ = name;

    // Terminal modes set through the master apply to the slave: raw, so the
    // host's bytes and ours pass without echo or translation.
    termios modes{};
    if (tcgetattr(master_, &modes) != 0) ThrowErrno("tcgetattr");
    cfmakeraw(&modes);
    if (tcsetattr(master_, TCSANOW, &modes) != 0) ThrowErrno("tcsetattr");

    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) ThrowErrno("eventfd");
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0) ThrowErrno("epoll_create1");
    // Edge-triggered: while no one has the slave open the master reports a
    // hang-up for good, which level-triggered waiting would spin on.
    epoll_event event{};
    event.events = EPOLLIN | EPOLLET;
    event.data.fd = master_;
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, master_, &event) != 0) ThrowErrno("epoll_ctl");
    event.events = EPOLLIN;
    event.data.fd = wake_;
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event) != 0) ThrowErrno("epoll_ctl");

    if (options_.link) MakeLink();
  } catch (...) {
    CloseFd(epoll_);
    CloseFd(wake_);
    CloseFd(master_);
    throw;
  }
}

PtyServer::~PtyServer() {
  Stop();
  RemoveLink();
  CloseFd(epoll_);
  CloseFd(wake_);
  CloseFd(master_);
}

std::string PtyServer::PortPath() const { return options_.link ? options_.link->string() : slavePath_; }

void PtyServer::Start() {
  if (thread_.joinable()) return;
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
}

void PtyServer::Stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
  thread_.join();
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(wake_, &count, sizeof count);
}

void PtyServer::Run() {
  while (!stopping_) {
    Drain();
    ReportDropped();
    while (auto frame = splitter_.NextFrame()) {
      Answer(*frame);
      if (stopping_) return;
      splitter_.Touch(Clock::now());
      Drain();
      ReportDropped();
    }
    epoll_event events[2];
    const int ready = epoll_wait(epoll_, events, 2, TimeoutMs(splitter_.Deadline()));
    if (ready < 0 && errno != EINTR) return;
    splitter_.Expire(Clock::now());
    ReportDropped();
  }
}

void PtyServer::Drain() {
  std::uint8_t buffer[256];
  for (;;) {
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count > 0) {
      splitter_.Feed(std::span(buffer, static_cast<std::size_t>(count)), Clock::now());
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      // EAGAIN: all read. EIO: no one has the slave open; the next open and
      // write wake the edge-triggered wait again.
      return;
    }
  }
}

void PtyServer::ReportDropped() {
  for (const veld::Bytes& bytes : splitter_.TakeDropped()) module_.NoteDroppedPartial(bytes);
}

void PtyServer::Answer(const FrameSplitter::Frame& frame) {
  const Faults faults = module_.GetFaults();
  const std::chrono::nanoseconds byteTime{faults.baud == 0 ? 0 : 10'000'000'000LL / faults.baud};
  // The request's last byte would only now have arrived on a real line.
  if (byteTime.count() != 0 && !WaitUntil(frame.firstByte + byteTime * static_cast<long>(frame.bytes.size()))) return;
  const veld::Bytes reply = module_.HandleFrame(frame.bytes);
  if (reply.empty()) return;
  if (faults.delayMs != 0 && !WaitUntil(Clock::now() + std::chrono::milliseconds(faults.delayMs))) return;
  Send(reply, byteTime);
}

void PtyServer::Send(std::span<const std::uint8_t> reply, std::chrono::nanoseconds byteTime) {
  // Bytes written while no one has the port open would wait in the terminal
  // for the next opener; a real line loses them.
  if (!SlaveOpen()) {
    module_.NoteLostReply(reply);
    return;
  }
  module_.NoteReplySent(reply);
  if (byteTime.count() == 0) {
    if (!WriteAll(reply)) {
      module_.NoteLostReply(reply);
      return;
    }
  } else {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < reply.size(); ++i) {
      // Each byte arrives once its ten bits have passed.
      if (!WaitUntil(start + byteTime * static_cast<long>(i + 1)) || !WriteAll(reply.subspan(i, 1))) {
        module_.NoteLostReply(reply.subspan(i));
        return;
      }
    }
  }
  // The log has it from before the first byte; this says it is all in the
  // host's input now.
  module_.NoteReplyWritten();
}

bool PtyServer::WriteAll(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(master_, bytes.data(), bytes.size());
    if (count > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno == EAGAIN) {
      // The host is not reading; give it a second to make room.
      pollfd room{master_, POLLOUT, 0};
      if (poll(&room, 1, 1000) > 0 && (room.revents & POLLOUT) != 0) continue;
    }
    return false;
  }
  return true;
}

bool PtyServer::SlaveOpen() const {
  pollfd state{master_, POLLIN, 0};
  return poll(&state, 1, 0) >= 0 && (state.revents & POLLHUP) == 0;
}

bool PtyServer::WaitUntil(Clock::time_point deadline) {
  for (;;) {
    if (stopping_) return false;
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return true;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec timeout{static_cast<time_t>(seconds.count()),
                           static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
    pollfd wake{wake_, POLLIN, 0};
    if (ppoll(&wake, 1, &timeout, nullptr) > 0) return false;
  }
}

void PtyServer::MakeLink() {
  namespace fs = std::filesystem;
  const fs::path& link = *options_.link;
  std::error_code error;
  const fs::file_status status = fs::symlink_status(link, error);
  if (fs::exists(status) && !fs::is_symlink(status)) {
    throw std::runtime_error(link.string() + " exists and is not a symbolic link");
  }
  // A new link beside it, renamed over the old one: never a moment without.
  const fs::path temporary = link.string() + ".tep-sim-" + std::to_string(getpid());
  fs::remove(temporary, error);
  fs::create_symlink(slavePath_, temporary);
  fs::rename(temporary, link);
  linked_ = true;
}

void PtyServer::RemoveLink() {
  if (!linked_) return;
  linked_ = false;
  std::error_code error;
  if (std::filesystem::read_symlink(*options_.link, error) == slavePath_) std::filesystem::remove(*options_.link, error);
}

}  // namespace tepsim
