/*
 * Runs the serial port against a pseudo-terminal, whose master side the tests use to play the
 * module, and checks opening, line settings, time-outs, sending and hang-ups. The registry maps a
 * COM number to the slave's path, the port opens that number, and the tests then compare what the
 * port reports with what the master sees. Helper threads send bytes or hang up while the port is
 * blocked in a read. Time limits are checked with wide margins on a steady clock.
 */
#include "platform/serial/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/support/test_support.h"

namespace serial {
namespace {

using Bytes = std::vector<BYTE>;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Rounds down to whole milliseconds, so a wait of 499.9 ms counts as 499; the lower bounds in the
// tests lie a little under the nominal time-outs.
long ElapsedMs(Clock::time_point since) {
  return static_cast<long>(std::chrono::duration_cast<milliseconds>(Clock::now() - since).count());
}

// CPU time of the calling thread alone, so the measured call has to run on the same thread as both
// readings.
long ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// A pseudo-terminal: the test plays the module on the master side. A second
// slave descriptor, opened before the port takes the line for itself, lets
// the test see when bytes written to the master have reached the port.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    testsupport::PseudoTerminalMaster terminal = testsupport::OpenPseudoTerminal();
    master_ = terminal.fd;
    slavePath_ = std::move(terminal.slavePath);
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process,
    // whose signals a hang-up would then involve.
    probe_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (probe_ < 0) throw std::runtime_error("cannot open " + slavePath_);
  }
  ~PseudoTerminal() {
    // Does nothing if a test has already hung up, so the descriptor is not closed a second time.
    CloseMaster();
    close(probe_);
  }
  // A copy would close the same two descriptors again.
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& SlavePath() const { return slavePath_; }
  int Master() const { return master_; }

  // Closing the master is the hang-up: the slave side then behaves like a device that has gone
  // away. The -1 marks it as closed for later calls.
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  // Writes to the master, as the module sends.
  void Write(const Bytes& bytes) {
    // A failed ASSERT leaves only this function, and the calling test goes on with the failure
    // recorded.
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Writes and waits until the port's side holds the bytes; only while the
  // port is not reading.
  void Send(const Bytes& bytes) {
    Write(bytes);
    const auto start = Clock::now();
    int waiting = 0;
    // FIONREAD on the second slave descriptor counts the bytes queued for the port without taking
    // them. The queue should be empty beforehand, as bytes left over from earlier would end the
    // wait too soon. Without this wait, a read that returns at once could run before the bytes are
    // there.
    while (ioctl(probe_, FIONREAD, &waiting) == 0 && waiting < static_cast<int>(bytes.size())) {
      ASSERT_LT(ElapsedMs(start), 5000) << "bytes never reached the slave side";
      std::this_thread::sleep_for(milliseconds(1));
    }
  }

  // What the port has sent, up to `count` bytes or until the wait is over.
  Bytes Receive(std::size_t count, long waitMs = 2000) {
    Bytes bytes;
    const auto start = Clock::now();
    while (bytes.size() < count && ElapsedMs(start) < waitMs) {
      pollfd entry{master_, POLLIN, 0};
      // Polls in slices of 100 ms so that the loop can look at its own deadline; a call may
      // therefore last up to about 100 ms longer than asked.
      if (poll(&entry, 1, 100) <= 0) continue;
      BYTE buffer[256];
      // Never takes more than is still wanted, so further bytes stay queued for a later call that
      // checks for surplus output.
      const ssize_t got = read(master_, buffer, std::min(sizeof buffer, count - bytes.size()));
      if (got <= 0) break;
      bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
  }

  termios SlaveSettings() const {
    termios settings{};
    // On a pseudo-terminal the master reports the slave's settings.
    EXPECT_EQ(tcgetattr(master_, &settings), 0);
    return settings;
  }

 private:
  int master_ = -1;
  int probe_ = -1;
  std::string slavePath_;
};

// Stores the path under the value name a COM port has in the registry, for example "COM7". The
// callers set up a ScopedRegistryDir first.
void MapCom(unsigned comNumber, const std::string& path) {
  reg::Store().SetValue(reg::Hive::LocalMachine, kSerialCommKey, "COM" + std::to_string(comNumber), path);
}

// The line the protocol runs on: 19200 8N1, no flow control, DTR off, RTS on.
void SetProtocolLine(Dcb& dcb) {
  // Sets just the fields named here and leaves the others, such as fAbortOnError, as the caller
  // had them.
  dcb.BaudRate = 19200;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = 1;
  dcb.fOutxCtsFlow = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = 0;
  dcb.fOutX = 0;
  dcb.fInX = 0;
  dcb.fNull = 0;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
}

Dcb ProtocolDcb() {
  Dcb dcb;
  SetProtocolLine(dcb);
  return dcb;
}

constexpr unsigned kCom = 7;

// The framework builds a new fixture for each test, so each starts with its own registry directory
// and its own terminal, already mapped to COM 7.
class SerialPortTest : public testing::Test {
 protected:
  void SetUp() override { MapCom(kCom, pty_.SlavePath()); }

  SerialPort OpenPort() {
    SerialPort port;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. A
    // failure here is recorded and the test runs on with the port as it is.
    EXPECT_EQ(port.Open(kCom), ERROR_SUCCESS);
    EXPECT_EQ(port.SetCommState(ProtocolDcb()), ERROR_SUCCESS);
    return port;
  }

  testsupport::ScopedRegistryDir registry_;
  PseudoTerminal pty_;
};

TEST(ComPortPath, RegistryMappingElseTtyS) {
  testsupport::ScopedRegistryDir registry;
  MapCom(3, "/dev/serial/by-id/usb-adapter");
  // A mapping in the registry wins. Without one, COM n becomes ttyS(n - 1), so COM 12 is ttyS11,
  // and COM 0, which has no such number, gives an empty path.
  EXPECT_EQ(ComPortPath(3), "/dev/serial/by-id/usb-adapter");
  EXPECT_EQ(ComPortPath(1), "/dev/ttyS0");
  EXPECT_EQ(ComPortPath(12), "/dev/ttyS11");
  EXPECT_EQ(ComPortPath(0), "");
}

// Three different refusals by the system all become ERROR_ACCESS_DENIED, the error for a port in
// use. For an errno without its own mapping the one demand is that it is not a success.
TEST(OpenErrorFromErrno, MapsToTheErrorsTheProtocolTellsApart) {
  EXPECT_EQ(OpenErrorFromErrno(ENOENT), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(OpenErrorFromErrno(EWOULDBLOCK), ERROR_ACCESS_DENIED);
  EXPECT_EQ(OpenErrorFromErrno(EBUSY), ERROR_ACCESS_DENIED);
  EXPECT_EQ(OpenErrorFromErrno(EACCES), ERROR_ACCESS_DENIED);
  EXPECT_NE(OpenErrorFromErrno(EINVAL), ERROR_SUCCESS);
}

TEST(SerialPortOpen, AnythingButATerminalIsNoPort) {
  testsupport::ScopedRegistryDir registry;
  testsupport::TempDir dir;
  const auto file = dir.Path() / "plain-file";
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the port opens it.
  std::ofstream(file) << "not a terminal";
  // The object stays alive after the hang-up, so its slave path can still be mapped below.
  PseudoTerminal hungUp;
  hungUp.CloseMaster();

  struct Case {
    const char* what;
    unsigned com;
    std::string path;
  };
  const Case cases[] = {
      {"missing device", 4, (dir.Path() / "missing").string()},
      {"plain file", 5, file.string()},
      {"pseudo-terminal without master", 6, hungUp.SlavePath()},
      {"COM 0", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // COM 0 is left unmapped and has to be refused by its number alone.
    if (c.com != 0) MapCom(c.com, c.path);
    SerialPort port;
    EXPECT_EQ(port.Open(c.com), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(port.IsOpen());
  }
}

TEST(SerialPortOpen, DamagedRegistryIsAnErrorNotADefaultPort) {
  testsupport::ScopedRegistryDir registry;
  std::ofstream(reg::Store().HiveFile(reg::Hive::LocalMachine)) << "[[[ not a hive\n\x01\x02";
  SerialPort port;
  // COM 1 has no mapping, and with a readable registry it would fall back to /dev/ttyS0. An
  // unreadable one must not lead to that fallback, since the port meant could be another.
  EXPECT_EQ(port.Open(1), ERROR_BADDB);
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialPortTest, PortIsHeldExclusivelyUntilClosed) {
  SerialPort first;
  ASSERT_EQ(first.Open(kCom), ERROR_SUCCESS);

  SerialPort second;
  // Both ports belong to the same process, so the hold must work between two opens and not just
  // between processes.
  EXPECT_EQ(second.Open(kCom), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(second.IsOpen());

  // A moved port still holds the line.
  SerialPort moved = std::move(first);
  EXPECT_FALSE(first.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  EXPECT_EQ(second.Open(kCom), ERROR_ACCESS_DENIED);

  // Closing the moved port frees the line, and a closed SerialPort object can be opened again.
  moved.Close();
  EXPECT_EQ(second.Open(kCom), ERROR_SUCCESS);
  second.Close();
  EXPECT_EQ(second.Open(kCom), ERROR_SUCCESS);
}

TEST_F(SerialPortTest, OpensInBinaryModeAndSetsRaw8N1) {
  // The line is first put into the state of a text terminal, so the raw flags found after Open are
  // the port's doing. In that state ICRNL would turn a received 0D into 0A, IXON would swallow 11
  // and 13, and ECHO would send the module's bytes back to it, which binary frames cannot bear.
  termios cooked = pty_.SlaveSettings();
  cooked.c_lflag |= ICANON | ECHO | ISIG;
  cooked.c_iflag |= ICRNL | IXON;
  cooked.c_oflag |= OPOST | ONLCR;
  ASSERT_EQ(tcsetattr(pty_.Master(), TCSANOW, &cooked), 0);

  SerialPort port;
  ASSERT_EQ(port.Open(kCom), ERROR_SUCCESS);
  const termios opened = pty_.SlaveSettings();
  EXPECT_EQ(opened.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(opened.c_iflag & (ICRNL | IXON), 0u);
  EXPECT_EQ(opened.c_oflag & OPOST, 0u);

  Dcb dcb;
  ASSERT_EQ(port.GetCommState(dcb), ERROR_SUCCESS);
  // termios has no counterpart for this flag, so finding it again at the end shows that the port
  // itself remembers it.
  dcb.fAbortOnError = 1;
  SetProtocolLine(dcb);
  ASSERT_EQ(port.SetCommState(dcb), ERROR_SUCCESS);

  const termios set = pty_.SlaveSettings();
  EXPECT_EQ(cfgetospeed(&set), static_cast<speed_t>(B19200));
  EXPECT_EQ(cfgetispeed(&set), static_cast<speed_t>(B19200));
  EXPECT_EQ(set.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(set.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(set.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
  EXPECT_EQ(set.c_iflag & (IXON | IXOFF | INPCK | ISTRIP | ICRNL), 0u);
  EXPECT_EQ(set.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  // With VMIN 1 and VTIME 0 the terminal does no timing of its own; the time-outs have to be kept
  // by the port.
  EXPECT_EQ(set.c_cc[VMIN], 1);
  EXPECT_EQ(set.c_cc[VTIME], 0);

  Dcb back;
  ASSERT_EQ(port.GetCommState(back), ERROR_SUCCESS);
  EXPECT_EQ(back.BaudRate, 19200u);
  EXPECT_EQ(back.ByteSize, 8);
  EXPECT_EQ(back.Parity, NOPARITY);
  EXPECT_EQ(back.StopBits, ONESTOPBIT);
  EXPECT_EQ(back.fBinary, 1u);
  EXPECT_EQ(back.fOutxCtsFlow, 0u);
  EXPECT_EQ(back.fOutX, 0u);
  EXPECT_EQ(back.fInX, 0u);
  EXPECT_EQ(back.fDtrControl, DTR_CONTROL_DISABLE);
  EXPECT_EQ(back.fRtsControl, RTS_CONTROL_ENABLE);
  EXPECT_EQ(back.fAbortOnError, 1u);
}

// A pseudo-terminal carries 8 data bits without parity and nothing else.
TEST_F(SerialPortTest, OtherRatesAndStopBitsReadBack) {
  struct Case {
    DWORD rate;
    BYTE stopBits;
    tcflag_t cflag;
    speed_t speed;
  };
  // The rows run on one open port, so the last one also shows that the line gets back from an
  // "other" rate to a standard one.
  const Case cases[] = {
      {9600, TWOSTOPBITS, CS8 | CSTOPB, B9600},
      {115200, ONESTOPBIT, CS8, B115200},
      {110, ONESTOPBIT, CS8, B110},
      // Rates with no speed constant: the line carries them as "other".
      {14400, ONESTOPBIT, CS8, CBAUDEX},
      {256000, ONESTOPBIT, CS8, CBAUDEX},
      {19200, ONESTOPBIT, CS8, B19200},
  };
  SerialPort port = OpenPort();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    Dcb dcb = ProtocolDcb();
    dcb.BaudRate = c.rate;
    dcb.StopBits = c.stopBits;
    ASSERT_EQ(port.SetCommState(dcb), ERROR_SUCCESS);
    const termios set = pty_.SlaveSettings();
    EXPECT_EQ(set.c_cflag & (CSIZE | PARENB | CSTOPB), c.cflag);
    EXPECT_EQ(cfgetospeed(&set), c.speed);
    Dcb back;
    ASSERT_EQ(port.GetCommState(back), ERROR_SUCCESS);
    // For 14400 and 256000 the speed constant no longer tells the rate, so the number itself has
    // to be kept or read back by other means.
    EXPECT_EQ(back.BaudRate, c.rate);
    EXPECT_EQ(back.StopBits, c.stopBits);
  }
}

TEST_F(SerialPortTest, RefusedSettingsLeaveTheLineAlone) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(Dcb&);
    DWORD error;
  };
  // ERROR_INVALID_PARAMETER is for settings that make no sense in themselves, ERROR_NOT_SUPPORTED
  // for meaningful ones that this port or line does not carry.
  const Case cases[] = {
      {"0 baud", [](Dcb& d) { d.BaudRate = 0; }, ERROR_INVALID_PARAMETER},
      {"9 data bits", [](Dcb& d) { d.ByteSize = 9; }, ERROR_INVALID_PARAMETER},
      {"1.5 stop bits with 8 data bits", [](Dcb& d) { d.StopBits = ONE5STOPBITS; }, ERROR_INVALID_PARAMETER},
      {"text mode", [](Dcb& d) { d.fBinary = 0; }, ERROR_INVALID_PARAMETER},
      {"DSR flow control", [](Dcb& d) { d.fOutxDsrFlow = 1; }, ERROR_NOT_SUPPORTED},
      {"DTR handshake", [](Dcb& d) { d.fDtrControl = DTR_CONTROL_HANDSHAKE; }, ERROR_NOT_SUPPORTED},
      {"null stripping", [](Dcb& d) { d.fNull = 1; }, ERROR_NOT_SUPPORTED},
      {"parity the line cannot carry", [](Dcb& d) { d.Parity = EVENPARITY; }, ERROR_NOT_SUPPORTED},
  };
  SerialPort port = OpenPort();
  const termios before = pty_.SlaveSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dcb dcb = ProtocolDcb();
    // The rate differs from the 19200 set by OpenPort, and so do the stop bits unless the row
    // changes them, so a refusal that had applied part of the settings would show in the speed or
    // in c_cflag.
    dcb.BaudRate = 4800;
    dcb.StopBits = TWOSTOPBITS;
    c.change(dcb);
    EXPECT_EQ(port.SetCommState(dcb), c.error);
    const termios after = pty_.SlaveSettings();
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    EXPECT_EQ(after.c_cflag, before.c_cflag);
  }
}

// The first three time-outs are the read interval, the total per byte asked and the total
// constant; the last two are for writes. A read's total limit is multiplier times bytes asked plus
// constant: the rest row allows 4 * 4 + 5 = 21 ms. MAXDWORD is special: as the interval alone it
// means return at once, and as interval and multiplier it means wait up to the constant for a
// first byte.
struct ReadCase {
  const char* what;
  CommTimeouts timeouts;
  Bytes waiting;
  std::size_t asked;
  std::size_t expected;
  long atLeastMs;
  long belowMs;
};

// Bounds are generous: they tell a deadline kept from one ignored, not how
// precisely it is kept.
TEST_F(SerialPortTest, ReadsKeepTheirTimeouts) {
  // Each row reads all the bytes it sends, so nothing stays queued for the next row on the same
  // port.
  const ReadCase cases[] = {
      {"first byte: none within the constant", {MAXDWORD, MAXDWORD, 500, 0, 0}, {}, 1, 0, 490, 3000},
      {"first byte: returns with what is there", {MAXDWORD, MAXDWORD, 10000, 0, 0}, {1, 2, 3}, 8, 3, 0, 5000},
      {"interval ends a read after the last byte", {100, 0, 0, 0, 0}, {1, 2, 3}, 10, 3, 95, 3000},
      {"total constant", {0, 0, 300, 0, 0}, {}, 4, 0, 295, 3000},
      {"total multiplier per byte asked", {0, 100, 0, 0, 0}, {}, 5, 0, 495, 3000},
      {"rest row: all bytes there", {42, 4, 5, 0, 0}, {4, 0, 0x61, 0x2A}, 4, 4, 0, 2000},
      {"no time-outs: returns once all have come", {0, 0, 0, 0, 0}, {9, 8, 7, 6}, 4, 4, 0, 2000},
      {"at once: what is there", {MAXDWORD, 0, 0, 0, 0}, {5, 6}, 8, 2, 0, 2000},
      {"at once: nothing", {MAXDWORD, 0, 0, 0, 0}, {}, 8, 0, 0, 2000},
  };
  SerialPort port = OpenPort();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(port.SetCommTimeouts(c.timeouts), ERROR_SUCCESS);
    if (!c.waiting.empty()) pty_.Send(c.waiting);
    Bytes buffer(c.asked, 0xEE);
    DWORD read = 99;
    const auto start = Clock::now();
    // Running out of time is not an error: the read succeeds with a smaller count, which may be 0.
    EXPECT_EQ(port.ReadFile(buffer, read), ERROR_SUCCESS);
    const long elapsed = ElapsedMs(start);
    // Has to be an ASSERT, because the ranges compared next are built from these counts.
    ASSERT_EQ(read, c.expected);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(read)),
              Bytes(c.waiting.begin(), c.waiting.begin() + static_cast<long>(c.expected)));
    EXPECT_GE(elapsed, c.atLeastMs);
    EXPECT_LT(elapsed, c.belowMs);
  }
}

TEST_F(SerialPortTest, WaitingForTheFirstByteSleeps) {
  SerialPort port = OpenPort();
  ASSERT_EQ(port.SetCommTimeouts({MAXDWORD, MAXDWORD, 500, 0, 0}), ERROR_SUCCESS);
  BYTE byte = 0;
  DWORD read = 0;
  const long cpuBefore = ThreadCpuMs();
  EXPECT_EQ(port.ReadFile({&byte, 1}, read), ERROR_SUCCESS);
  EXPECT_EQ(read, 0u);
  // A loop that kept asking for the byte would use close to the whole 500 ms of CPU time.
  EXPECT_LT(ThreadCpuMs() - cpuBefore, 100);
}

TEST_F(SerialPortTest, FirstByteArrivingLateEndsTheWait) {
  SerialPort port = OpenPort();
  ASSERT_EQ(port.SetCommTimeouts({MAXDWORD, MAXDWORD, 10000, 0, 0}), ERROR_SUCCESS);
  // The thread is declared after the port, so it is joined before the port is destroyed. The byte
  // comes after about 200 ms, far below the limit of 10 s, so a quick return shows that the byte
  // ended the wait.
  std::jthread module([this] {
    std::this_thread::sleep_for(milliseconds(200));
    pty_.Write({0x84});
  });
  BYTE byte = 0;
  DWORD read = 0;
  const auto start = Clock::now();
  EXPECT_EQ(port.ReadFile({&byte, 1}, read), ERROR_SUCCESS);
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(byte, 0x84);
  EXPECT_LT(ElapsedMs(start), 5000);
}

TEST_F(SerialPortTest, IntervalCountsFromEachByte) {
  SerialPort port = OpenPort();
  // Bytes 60 ms apart: an interval of 1 s never runs out.
  ASSERT_EQ(port.SetCommTimeouts({1000, 0, 0, 0, 0}), ERROR_SUCCESS);
  {
    // The inner block joins this thread at its end, so the second part starts with no writer still
    // running.
    std::jthread module([this] {
      for (BYTE b = 1; b <= 5; ++b) {
        pty_.Write({b});
        std::this_thread::sleep_for(milliseconds(60));
      }
    });
    Bytes buffer(5);
    DWORD read = 0;
    EXPECT_EQ(port.ReadFile(buffer, read), ERROR_SUCCESS);
    EXPECT_EQ(read, 5u);
    EXPECT_EQ(buffer, (Bytes{1, 2, 3, 4, 5}));
  }
  // A pause longer than the interval ends the read with what came before it.
  ASSERT_EQ(port.SetCommTimeouts({200, 0, 0, 0, 0}), ERROR_SUCCESS);
  // Declared before the thread that refers to it, so it outlives the thread, which is joined first
  // when the test ends.
  std::atomic<bool> stop = false;
  std::jthread module([this, &stop] {
    pty_.Write({7, 8});
    // Pauses for up to 3 s, far beyond the interval of 200 ms, but ends early once the read is
    // over. If the interval were ignored, 9 and 10 would arrive and the read would return four
    // bytes.
    for (int i = 0; i < 300 && !stop; ++i) std::this_thread::sleep_for(milliseconds(10));
    if (!stop) pty_.Write({9, 10});
  });
  Bytes buffer(4);
  DWORD read = 0;
  const auto start = Clock::now();
  EXPECT_EQ(port.ReadFile(buffer, read), ERROR_SUCCESS);
  const long elapsed = ElapsedMs(start);
  stop = true;
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(buffer[0], 7);
  EXPECT_EQ(buffer[1], 8);
  EXPECT_LT(elapsed, 3000);
}

// Bytes come about every 40 ms, so 100 of them would take about 4 s. If each byte restarted the
// limit of 400 ms it would never run out; counted from the start of the read, it ends with roughly
// ten bytes.
TEST_F(SerialPortTest, TotalDeadlineHoldsWhileBytesTrickle) {
  SerialPort port = OpenPort();
  ASSERT_EQ(port.SetCommTimeouts({0, 0, 400, 0, 0}), ERROR_SUCCESS);
  std::atomic<bool> stop = false;
  std::jthread module([this, &stop] {
    for (int i = 0; i < 100 && !stop; ++i) {
      pty_.Write({0x55});
      std::this_thread::sleep_for(milliseconds(40));
    }
  });
  Bytes buffer(100);
  DWORD read = 0;
  const auto start = Clock::now();
  EXPECT_EQ(port.ReadFile(buffer, read), ERROR_SUCCESS);
  const long elapsed = ElapsedMs(start);
  stop = true;
  EXPECT_GE(read, 1u);
  EXPECT_LT(read, 100u);
  EXPECT_GE(elapsed, 395);
  EXPECT_LT(elapsed, 2500);
}

TEST_F(SerialPortTest, SendsByteByByteAndDrains) {
  SerialPort port = OpenPort();
  DWORD mask = 99;
  ASSERT_EQ(port.GetCommMask(mask), ERROR_SUCCESS);
  EXPECT_EQ(mask, 0u);
  DWORD events = 99;
  // With an empty mask there is no event that could end the wait, so the call is refused instead
  // of blocking.
  EXPECT_EQ(port.WaitCommEvent(events), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(port.SetCommMask(0x0001), ERROR_NOT_SUPPORTED);
  ASSERT_EQ(port.SetCommMask(EV_TXEMPTY), ERROR_SUCCESS);
  ASSERT_EQ(port.SetCommTimeouts({17, 4, 5, 4, 15}), ERROR_SUCCESS);

  const Bytes frame{0x84, 0x00, 0x17, 0x01, 0x64};
  for (BYTE byte : frame) {
    // The write limit for a single byte is 4 * 1 + 15 = 19 ms, and the count shows that the byte
    // was taken within it.
    DWORD written = 0;
    ASSERT_EQ(port.WriteFile({&byte, 1}, written), ERROR_SUCCESS);
    EXPECT_EQ(written, 1u);
  }
  ASSERT_EQ(port.WaitCommEvent(events), ERROR_SUCCESS);
  EXPECT_EQ(events, EV_TXEMPTY);
  EXPECT_EQ(pty_.Receive(frame.size()), frame);
  // Another 100 ms of listening shows that nothing was sent beyond the frame.
  EXPECT_EQ(pty_.Receive(1, 100), Bytes{});
}

TEST_F(SerialPortTest, WriteStopsAtItsDeadlineWhenTheLineIsFull) {
  SerialPort port = OpenPort();
  ASSERT_EQ(port.SetCommTimeouts({0, 0, 0, 0, 300}), ERROR_SUCCESS);
  // Nobody reads the master: the line fills up long before this is written.
  const Bytes lots(1 << 20, 0x33);
  DWORD written = 0;
  const auto start = Clock::now();
  // As with reads, a write that runs out of time succeeds and reports how much it got rid of, so
  // callers have to compare the count with what they asked for.
  EXPECT_EQ(port.WriteFile(lots, written), ERROR_SUCCESS);
  const long elapsed = ElapsedMs(start);
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, lots.size());
  EXPECT_GE(elapsed, 295);
  EXPECT_LT(elapsed, 5000);
}

TEST_F(SerialPortTest, HangUpIsAnErrorNotAHang) {
  struct Case {
    CommTimeouts timeouts;
    int hangUpAfterMs;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, 100},                   // waiting for ever
      {{MAXDWORD, MAXDWORD, 500, 4, 15}, 100},  // waiting for the first byte
      {{42, 4, 5, 4, 15}, 0},                   // the rest of a frame, gone before
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeouts.ReadIntervalTimeout);
    // Each row hangs up its own terminal, so COM 7 is mapped anew before OpenPort, and the
    // fixture's terminal is not used.
    PseudoTerminal pty;
    MapCom(kCom, pty.SlavePath());
    SerialPort port = OpenPort();
    ASSERT_EQ(port.SetCommTimeouts(c.timeouts), ERROR_SUCCESS);
    std::jthread module([&pty, &c] {
      std::this_thread::sleep_for(milliseconds(c.hangUpAfterMs));
      pty.CloseMaster();
    });
    // Joining first makes sure that the hang-up comes before the read; in the other rows it
    // strikes while the read is waiting.
    if (c.hangUpAfterMs == 0) module.join();
    Bytes buffer(8);
    DWORD read = 0;
    const auto start = Clock::now();
    EXPECT_EQ(port.ReadFile(buffer, read), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_LT(ElapsedMs(start), 3000);
    // Joining a thread a second time would throw, hence the question. After this the master is
    // closed for certain.
    if (module.joinable()) module.join();

    // Gone for good: reads, writes and the drain all fail at once.
    EXPECT_EQ(port.ReadFile(buffer, read), ERROR_DEVICE_NOT_CONNECTED);
    const BYTE byte = 0x03;
    DWORD written = 0;
    EXPECT_EQ(port.WriteFile({&byte, 1}, written), ERROR_DEVICE_NOT_CONNECTED);
    // Choosing the event still succeeds on the dead line; it is the wait that has to report the
    // loss and not an empty transmitter.
    ASSERT_EQ(port.SetCommMask(EV_TXEMPTY), ERROR_SUCCESS);
    DWORD events = 0;
    EXPECT_EQ(port.WaitCommEvent(events), ERROR_DEVICE_NOT_CONNECTED);
  }
}

TEST_F(SerialPortTest, ModemLinesOnAPseudoTerminalAreAccepted) {
  SerialPort port = OpenPort();
  // A pseudo-terminal has no modem lines to switch, and the calls must still succeed, while an
  // unknown function number is refused.
  for (DWORD function : {SETRTS, CLRRTS, SETDTR, CLRDTR}) {
    EXPECT_EQ(port.EscapeCommFunction(function), ERROR_SUCCESS) << function;
  }
  EXPECT_EQ(port.EscapeCommFunction(99), ERROR_INVALID_PARAMETER);
}

// The handle is checked before anything else: waiting with no mask set is ERROR_INVALID_PARAMETER
// on an open port, but here it is ERROR_INVALID_HANDLE.
TEST(SerialPortClosed, EveryCallIsAnInvalidHandle) {
  SerialPort port;
  Dcb dcb;
  CommTimeouts timeouts;
  DWORD value = 0;
  BYTE byte = 0;
  EXPECT_EQ(port.GetCommState(dcb), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.SetCommState(ProtocolDcb()), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.GetCommTimeouts(timeouts), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.SetCommTimeouts(timeouts), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.EscapeCommFunction(SETRTS), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.GetCommMask(value), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.SetCommMask(EV_TXEMPTY), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.WaitCommEvent(value), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.WriteFile({&byte, 1}, value), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.ReadFile({&byte, 1}, value), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace serial
