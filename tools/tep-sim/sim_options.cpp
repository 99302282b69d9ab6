/*
 * Turns the argument list into a SimOptions, or throws OptionError at the first thing it cannot
 * use, and supplies the help text. ParseOptions walks the arguments once and looks each name up in
 * one of two tables: flags that only set a bool, and options whose handler converts a value and
 * stores it. Numeric handlers go through Number, which checks form and range before the result is
 * narrowed to its field. Nothing is opened or started here; the result only describes what was
 * asked for.
 */
#include "tools/tep-sim/sim_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace tepsim {
namespace {

// How a number without a 0x prefix is read, and how its range is worded in the error: "21" is 21
// under Decimal but 33 under Hex.
enum class Base { Decimal, Hex };

// A whole number within [0, max]: decimal (or with 0x, hexadecimal) for
// Base::Decimal; hexadecimal with or without 0x for Base::Hex.
unsigned long Number(const std::string& option, const std::string& text, Base base, unsigned long max,
                     unsigned long min = 0) {
  std::string digits = text;
  int radix = 10;
  // The size test requires a digit after the prefix. A bare "0x" keeps its x and is then refused
  // by the digit check, whichever base applies.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits = digits.substr(2);
    radix = 16;
  }
  // Hex only widens the choice: a 0x prefix has already switched a Decimal option to radix 16, so
  // "--com 0x10" gives 16, while "010" stays ten because the radix is passed explicitly and no
  // octal guess is made.
  if (base == Base::Hex) radix = 16;
  // Checked by hand because strtoul is more lenient: it skips leading spaces, accepts a sign
  // (turning "-1" into a huge value) and stops quietly at trailing junk, so "12z" would pass as
  // 12. With every character known to be a digit, no end pointer is needed below.
  const bool valid = !digits.empty() && digits.find_first_not_of(radix == 16 ? "0123456789abcdefABCDEF" : "0123456789") ==
                                            std::string::npos;
  // strtoul sets errno on overflow but does not clear it on success, so a leftover ERANGE from an
  // earlier call would reject a good number.
  errno = 0;
  const unsigned long value = valid ? std::strtoul(digits.c_str(), nullptr, radix) : 0;
  if (!valid || errno == ERANGE || value > max || value < min) {
    // Large enough for the longest wording: the hexadecimal text with two 16-digit limits takes 62
    // characters plus the terminator. A longer phrase needs a bigger buffer, or snprintf cuts it
    // short.
    char range[64];
    if (base == Base::Hex) {
      std::snprintf(range, sizeof range, "a hexadecimal number from %lX to %lX", min, max);
    } else {
      std::snprintf(range, sizeof range, "a number from %lu to %lu", min, max);
    }
    // Quotes the text as typed, prefix included. For example, "--model 100" is 256 in hexadecimal
    // and yields "--model needs a hexadecimal number from 0 to FF, not '100'".
    throw OptionError(option + " needs " + range + ", not '" + text + "'");
  }
  return value;
}

}  // namespace

// Options may come in any order, and a repeated one overwrites the earlier value. --help does not
// end parsing, so a mistake elsewhere on the line still throws.
SimOptions ParseOptions(const std::vector<std::string>& args) {
  // Must be declared before both tables: the handlers capture it by reference and the flag table
  // holds pointers into it.
  SimOptions options;
  using Handler = std::function<void(const std::string& option, const std::string& value)>;
  // Each maximum passed to Number must fit the field it is cast to, since the cast itself would
  // silently drop high bits. --tunnel-point, --baud and --corrupt-every start at 1 because 0 in
  // those fields already means none. --link is made absolute at once, so a later change of working
  // directory does not move it.
  const std::map<std::string, Handler> valued = {
      {"--link", [&](auto&, auto& v) { options.link = std::filesystem::absolute(v); }},
      {"--com", [&](auto& o, auto& v) { options.com = static_cast<unsigned>(Number(o, v, Base::Decimal, 255, 1)); }},
      {"--firmware",
       [&](auto& o, auto& v) { options.module.firmware = static_cast<std::uint16_t>(Number(o, v, Base::Hex, 0xFFFF)); }},
      {"--model", [&](auto& o, auto& v) { options.module.model = static_cast<std::uint8_t>(Number(o, v, Base::Hex, 0xFF)); }},
      {"--status",
       [&](auto& o, auto& v) { options.module.status = static_cast<std::uint16_t>(Number(o, v, Base::Hex, 0xFFFF)); }},
      {"--device-type",
       [&](auto& o, auto& v) {
         options.module.deviceType = static_cast<std::uint16_t>(Number(o, v, Base::Decimal, 0xFFFF));
       }},
      {"--tunnel-point",
       [&](auto& o, auto& v) { options.module.tunnelPoint = static_cast<std::uint16_t>(Number(o, v, Base::Decimal, 0xFFFF, 1)); }},
      {"--baud", [&](auto& o, auto& v) { options.faults.baud = static_cast<unsigned>(Number(o, v, Base::Decimal, 4000000, 1)); }},
      {"--delay-ms",
       [&](auto& o, auto& v) { options.faults.delayMs = static_cast<unsigned>(Number(o, v, Base::Decimal, 60000)); }},
      {"--error-code",
       [&](auto& o, auto& v) { options.faults.errorCode = static_cast<std::uint8_t>(Number(o, v, Base::Decimal, 255)); }},
      {"--error-point",
       [&](auto& o, auto& v) { options.faults.errorPoint = static_cast<std::uint16_t>(Number(o, v, Base::Decimal, 0xFFFF)); }},
      {"--corrupt-every",
       [&](auto& o, auto& v) {
         options.faults.corruptEvery = static_cast<unsigned>(Number(o, v, Base::Decimal, 1000000, 1));
       }},
      {"--log", [&](auto&, auto& v) { options.logFile = v; }},
  };
  // Names that take no value. Both help spellings share one bool, and a new switch needs only a
  // row here.
  const std::map<std::string, bool*> flags = {
      {"--silent", &options.faults.silent},
      {"--first-byte-zero", &options.faults.firstByteZero},
      {"--truncate", &options.faults.truncate},
      {"--help", &options.help},
      {"-h", &options.help},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Splits at the first equals sign, so "--log=a=b" gives the value "a=b". Only names starting
    // with two dashes are split: "-h=1" stays whole and is reported as an unknown option.
    if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
      // The value has to be copied out before the name is shortened, as the resize discards it.
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    if (const auto flag = flags.find(name); flag != flags.end()) {
      // Refused rather than ignored, because "--silent=no" would otherwise switch silence on.
      if (value) throw OptionError(name + " takes no value");
      *flag->second = true;
      continue;
    }
    const auto handler = valued.find(name);
    if (handler == valued.end()) {
      // The name has already lost its value here, so "--foo=1" is reported as "--foo". Anything
      // without a leading dash is called an unexpected argument, since the program takes no
      // positional ones.
      throw OptionError(name.rfind('-', 0) == 0 ? "unknown option " + name : "unexpected argument '" + name + "'");
    }
    if (!value) {
      if (i + 1 >= args.size()) throw OptionError(name + " needs a value");
      // Advancing i consumes the value so the loop does not look it up as a name. It is taken
      // whatever it looks like: "--log --silent" names a log file "--silent" and leaves the flag
      // off.
      value = args[++i];
    }
    // Catches both "--log=" and a separate empty argument, so the path handlers do not receive an
    // empty string.
    if (value->empty()) throw OptionError(name + " needs a value");
    handler->second(name, *value);
  }
  // Tested after the loop so the two options may come in either order. The point only narrows
  // which requests get the error code, so alone it would have no effect.
  if (options.faults.errorPoint && !options.faults.errorCode) throw OptionError("--error-point needs --error-code");
  return options;
}

// The defaults, ranges and option names in this text are written by hand, so a change to
// ParseOptions or to the ModuleConfig defaults has to be repeated here. The text starts right
// after the opening parenthesis to avoid a blank first line, and a closing parenthesis directly
// followed by a double quote inside it would end the raw string early.
std::string HelpText() {
  return R"(Usage: tep-sim [options]

A simulated TEP on a pseudo-terminal: the module side of VELD with the
module's points, for trying the program and the protocol without a module.
It prints the terminal's path, answers until SIGINT or SIGTERM, and then
writes the module's state (every point with its value, the custom curve, the
command and output state, the request counters) to standard output.

Where the module is:
  --link PATH          make PATH a symbolic link to the terminal (an existing
                       link there is replaced; removed at exit while it still
                       points at the terminal)
  --com N              map COM N (1..255) to the terminal (or to the --link
                       path) in the registry store: value "COMN" of
                       HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM, in the
                       folder $TEP_REGISTRY_DIR names; removed at exit unless
                       it names another device by then

What the module reports:
  --firmware HEX       software revision, point 104 (default 309). Points
                       1032, 1048, 1310, 1311 exist from 200 on, 1541..1543
                       from 300, 103 from 309; below, they answer code 62.
                       Point 103 reads major.minor of HEX with build 1.
  --model HEX          model byte, point 110 (default 21: three analog
                       outputs, two relays)
  --status HEX         status word, point 26 (default 0)
  --device-type N      device type, point 97 (default 29)
  --tunnel-point P     answer tunnelled requests: a write to point P carries
                       a whole request frame, answered as if it had come
                       alone, and the reply frame travels back as the data of
                       the reply to P (without it there is no tunnel point)

The line:
  --baud N             add each byte's wire time at N baud (10 bits a byte):
                       a request is answered no earlier than its last byte
                       would have arrived, and the reply goes out byte by byte
                       at that rate (a pseudo-terminal has no wire time)
  --delay-ms D         wait D ms (0..60000) before each answer
  --log FILE           append every frame in and out to FILE, one line each:
                       time stamp, direction (in, out, in-dropped for a
                       partial frame dropped after 100 ms of silence,
                       out-dropped for a reply no one was there to take) and
                       the bytes in hexadecimal

Faults:
  --silent             never answer
  --error-code C       answer every request with the device error reply
                       84 <point> C <checksum> (C 0..255; nothing is changed)
  --error-point P      with --error-code: only requests for point P (a
                       tunnelled request for P too)
  --corrupt-every N    every Nth reply gets a wrong checksum
  --first-byte-zero    send a single 0x00 byte in place of each reply
  --truncate           each reply loses its last byte (shorter than its LEN)

  -h, --help           this text

How the module answers (frames: byte 0 = LEN, plus 0x80 for a write; the
point big-endian; data; checksum making all bytes add up to 0 mod 256):
  read   LEN 3 + width, write flag clear: the point echoed, the value
         big-endian (floats as their IEEE-754 bits; arrays in their order)
  write  LEN 3 without data: 03 <point> <checksum>. Never a first byte of
         0x84, which is the device error reply.
  error  84 <point> <code> <checksum>, the point echoed (00 00 when the frame
         has none):
           2   a write whose data is not the point's width, a read with data,
               or a value the point has no meaning for (command register,
               trim reset other than 0, pass-through other than 0/1, clear
               alarms other than 255, display test other than 1, a DAC frame
               that is no valid write frame for point 0x5500)
           13  a curve row (points 24, 25) above 127, a curve count above 128
           18  a frame shorter than 4 bytes (LEN below 3)
           19  a frame whose checksum is wrong
           60  a read of a write-only point
           61  a write to a read-only point
           62  a point the module has not, or not in its software revision
  Writes are taken in any command-register state: the register is kept and
  acted on (0 unfixes outputs, fix commands fix them at 4 mA, 20 mA or the
  current written to point 266, 0x55 clears the trims, 0xAA restores the
  configuration points and the curve to their defaults), but it does not
  lock the configuration. The curve is 128 rows: writes to 19 and 20 stage
  x and y, a write of N to 24 stores them as row N; a write of N to 25 makes
  row N the one that reads of 19 and 20 return. Without --tunnel-point a
  tunnelled request is a write to an unknown point and answers 62.
  Live values (PV, SV, TV, scaled values, output currents, the curve
  variable, loop current, display text) follow slow sine waves.
)";
}

}  // namespace tepsim
