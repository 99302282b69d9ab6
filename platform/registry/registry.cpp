/*
 * Keeps each registry hive as one text file and works on it as a tree of keys in memory. Reads go
 * through ReadHive, which parses the file or copies a tree from a cache shared by the whole
 * process, and then search that copy. Writes go through Update, which takes a lock file, reads the
 * current tree, lets a callback change it and, if it differs, renames a newly formatted file into
 * place. FormatHive and ParseHive must stay in step, since the next read depends on what the last
 * write produced.
 */
#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>

namespace reg {

namespace {

// Folds ASCII letters only and ignores the locale. Names that differ in the case of an accented
// letter are therefore different names.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

// "A\\B\\C" into its parts; empty parts (doubled or outer backslashes) are skipped.
std::vector<std::string_view> SplitPath(std::string_view path) {
  // The parts are views into the caller's text, which must outlive them. An empty path gives no
  // parts, which the callers take as the key they start from.
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const auto cut = path.find('\\');
    const auto part = path.substr(0, cut);
    if (!part.empty()) parts.push_back(part);
    if (cut == std::string_view::npos) break;
    path.remove_prefix(cut + 1);
  }
  return parts;
}

std::string ErrnoText(int error) { return std::system_category().message(error); }

}  // namespace

// The base class is initialised before the members, so the message is built while file and reason
// still hold their text; the moves come afterwards.
DamagedHiveError::DamagedHiveError(std::string file, int line, std::string reason)
    : RegistryError("registry file " + file + " is damaged at line " + std::to_string(line) + ": " + reason),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

// These names also form the hive file names, so changing one would make the store look for a
// different file.
std::string_view HiveName(Hive hive) {
  switch (hive) {
    case Hive::ClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case Hive::CurrentUser:
      return "HKEY_CURRENT_USER";
    case Hive::LocalMachine:
      return "HKEY_LOCAL_MACHINE";
  }
  return "HKEY_UNKNOWN";
}

// ---------------------------------------------------------------------------
// Key

Key* Key::FindChild(std::string_view name) {
  for (auto& child : subkeys_) {
    if (SameName(child.name_, name)) return &child;
  }
  return nullptr;
}

const Key* Key::FindChild(std::string_view name) const {
  // The cast only lets both overloads share one search, which changes nothing.
  return const_cast<Key*>(this)->FindChild(name);
}

// Returns this key for an empty path and null at the first part that is missing.
Key* Key::Find(std::string_view path) {
  Key* key = this;
  for (const auto part : SplitPath(path)) {
    key = key->FindChild(part);
    if (key == nullptr) return nullptr;
  }
  return key;
}

const Key* Key::Find(std::string_view path) const { return const_cast<Key*>(this)->Find(path); }

// Adds only the parts that are missing. With "SOFTWARE" present, Create("Software\\A") adds A
// below it and the old spelling stays. The reference points into the tree, so it must not be used
// after the tree is gone.
Key& Key::Create(std::string_view path) {
  Key* key = this;
  for (const auto part : SplitPath(path)) {
    Key* child = key->FindChild(part);
    if (child == nullptr) {
      key->subkeys_.emplace_back(std::string(part));
      child = &key->subkeys_.back();
    }
    key = child;
  }
  return *key;
}

bool Key::RemoveTree(std::string_view path) {
  auto parts = SplitPath(path);
  // A key cannot remove itself, so an empty path, or one of backslashes only, is refused.
  if (parts.empty()) return false;
  const auto last = parts.back();
  parts.pop_back();
  Key* parent = this;
  for (const auto part : parts) {
    parent = parent->FindChild(part);
    if (parent == nullptr) return false;
  }
  // For "A\\B\\C" the loop has stopped at B, and C is erased from B's list with everything below
  // it. The erase needs an iterator, which FindChild does not give.
  const auto it = std::find_if(parent->subkeys_.begin(), parent->subkeys_.end(),
                               [&](const Key& child) { return SameName(child.name_, last); });
  if (it == parent->subkeys_.end()) return false;
  parent->subkeys_.erase(it);
  return true;
}

// The empty name stands for the key's default value. The pointer leads into this key and must not
// outlive it.
const Value* Key::GetValue(std::string_view name) const {
  for (const auto& [valueName, value] : values_) {
    if (SameName(valueName, name)) return &value;
  }
  return nullptr;
}

void Key::SetValue(std::string_view name, Value value) {
  for (auto& [valueName, old] : values_) {
    if (SameName(valueName, name)) {
      // Replacing in place keeps the value's position and first spelling, so rewriting a hive does
      // not reorder its lines. The new value may be of the other type.
      old = std::move(value);
      return;
    }
  }
  values_.emplace_back(std::string(name), std::move(value));
}

bool Key::RemoveValue(std::string_view name) {
  const auto it = std::find_if(values_.begin(), values_.end(),
                               [&](const auto& entry) { return SameName(entry.first, name); });
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

// ---------------------------------------------------------------------------
// Text form
//
//   ; comment
//   [Software\Quillon Industries\TEP Configuration\Communications]
//   @="default value"
//   "Comm Port"=dword:00000001
//   "Name"="a \"quoted\" text with a backslash \\ in it"
//
// Every key has its own section, the empty ones too; "[]" holds the values of
// the hive's root.

namespace {

// The parser cuts the text at newlines before it looks at quotes, so a raw newline inside a value
// would split it in two. Each escape written here needs its counterpart in ParseQuoted.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Where char is signed, bytes from 0x80 up are negative. Without the cast they would pass
        // the < 0x20 test, and UTF-8 text would be written as escapes.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += hex;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

void FormatKey(const Key& key, const std::string& path, std::string& out) {
  // A key without values still needs its section, or it would be gone after the next read. Only a
  // root without values is left out, since parsing creates the root anyway.
  if (!path.empty() || !key.Values().empty()) {
    out += '[';
    out += path;
    out += "]\n";
    for (const auto& [name, value] : key.Values()) {
      out += name.empty() ? std::string("@") : Quote(name);
      out += '=';
      if (const auto* text = std::get_if<std::string>(&value)) {
        out += Quote(*text);
      } else {
        char dword[24];
        // Always eight digits: 16 becomes dword:00000010. With the terminator that is 15
        // characters.
        std::snprintf(dword, sizeof dword, "dword:%08X", static_cast<unsigned>(std::get<std::uint32_t>(value)));
        out += dword;
      }
      out += '\n';
    }
    out += '\n';
  }
  for (const auto& child : key.SubKeys()) {
    FormatKey(child, path.empty() ? child.Name() : path + "\\" + child.Name(), out);
  }
}

class HiveParser {
 public:
  // Both the text and the file name are only referred to, so they must outlive the parser.
  HiveParser(std::string_view text, const std::string& fileName) : text_(text), fileName_(fileName) {}

  Key Parse() {
    Key root;
    // The key of the latest section line, null until there is one.
    Key* current = nullptr;
    while (NextLine()) {
      std::string_view line = line_;
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      if (line.empty() || line.front() == ';' || line.front() == '#') continue;
      if (line.front() == '[') {
        // A lone '[' fails here too, so the line has at least two characters and size() - 2 below
        // cannot wrap around.
        if (line.back() != ']') Fail("a key line must end in ']'");
        const auto path = line.substr(1, line.size() - 2);
        // SplitPath would silently skip an empty part and merge this section into another key, so
        // it is reported as damage first.
        if (path.find("\\\\") != std::string_view::npos || (!path.empty() && (path.front() == '\\' || path.back() == '\\'))) {
          Fail("the key path has an empty part");
        }
        // A section that appears twice continues the same key, and a repeated value name keeps the
        // later value.
        current = &root.Create(path);
        continue;
      }
      if (current == nullptr) Fail("a value stands before the first key line");
      ParseValue(line, *current);
    }
    return root;
  }

 private:
  // Accepts a last line without a newline, and a final newline adds no empty line. The number goes
  // up as a line is taken, so errors count from 1.
  bool NextLine() {
    if (pos_ >= text_.size()) return false;
    const auto end = text_.find('\n', pos_);
    line_ = text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++lineNumber_;
    return true;
  }

  [[noreturn]] void Fail(const std::string& what) const { throw DamagedHiveError(fileName_, lineNumber_, what); }

  // A quoted text at the start of `rest`; `rest` is left after the closing quote.
  std::string ParseQuoted(std::string_view& rest) {
    if (rest.empty() || rest.front() != '"') Fail("a quoted text was expected");
    std::string out;
    std::size_t i = 1;
    for (;; ++i) {
      if (i >= rest.size()) Fail("a quoted text is not closed");
      const char c = rest[i];
      if (c == '"') break;
      if (c != '\\') {
        out += c;
        continue;
      }
      // Steps from the backslash to the escape letter. The check catches text that ends in a
      // backslash.
      if (++i >= rest.size()) Fail("a quoted text is not closed");
      switch (rest[i]) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'x': {
          // i is on the x, so the second digit is at i + 2 and must still lie inside the text.
          if (i + 2 >= rest.size()) Fail("a \\x escape needs two hexadecimal digits");
          const std::string hex(rest.substr(i + 1, 2));
          char* end = nullptr;
          const auto code = std::strtoul(hex.c_str(), &end, 16);
          // strtoul stops at the first character it cannot use: for \x4G it stops after one digit,
          // and the escape is refused.
          if (end != hex.c_str() + 2) Fail("a \\x escape needs two hexadecimal digits");
          out += static_cast<char>(code);
          // Leaves i on the second digit; the loop's own step then moves past it.
          i += 2;
          break;
        }
        default:
          Fail(std::string("unknown escape \\") + rest[i]);
      }
    }
    rest.remove_prefix(i + 1);
    return out;
  }

  // The caller has trimmed the line and skipped empty ones, so front() is valid. For '@' the name
  // stays empty, which is how the default value is stored.
  void ParseValue(std::string_view line, Key& key) {
    std::string name;
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else {
      name = ParseQuoted(line);
    }
    if (line.empty() || line.front() != '=') Fail("'=' was expected after the value name");
    line.remove_prefix(1);
    if (!line.empty() && line.front() == '"') {
      std::string text = ParseQuoted(line);
      // Nothing may follow a value, so a comment is possible only on a line of its own.
      if (!line.empty()) Fail("text follows the closing quote");
      key.SetValue(name, std::move(text));
      return;
    }
    constexpr std::string_view kDword = "dword:";
    if (line.substr(0, kDword.size()) != kDword) Fail("a value must be a quoted text or dword:XXXXXXXX");
    line.remove_prefix(kDword.size());
    // Eight hexadecimal digits are at most 32 bits, so the cast below loses nothing. Shorter forms
    // are accepted: dword:1F is 31.
    if (line.empty() || line.size() > 8 ||
        !std::all_of(line.begin(), line.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
      Fail("dword: needs one to eight hexadecimal digits");
    }
    key.SetValue(name, static_cast<std::uint32_t>(std::strtoul(std::string(line).c_str(), nullptr, 16)));
  }

  std::string_view text_;
  const std::string& fileName_;
  std::size_t pos_ = 0;
  std::string_view line_;
  int lineNumber_ = 0;
};

}  // namespace

std::string FormatHive(Hive hive, const Key& root) {
  std::string out = "; Registry hive ";
  out += HiveName(hive);
  out += ". Keys in [brackets]; @ is a key's default value; values are \"text\" or dword:hex.\n\n";
  FormatKey(root, "", out);
  return out;
}

Key ParseHive(std::string_view text, const std::string& fileName) { return HiveParser(text, fileName).Parse(); }

// ---------------------------------------------------------------------------
// Store

std::filesystem::path DefaultFolder() {
  // This variable names the folder itself, so no subfolders are added to it, unlike the choices
  // below.
  if (const char* dir = std::getenv("TEP_REGISTRY_DIR"); dir != nullptr && *dir != '\0') return dir;
  std::filesystem::path config;
  // A relative XDG_CONFIG_HOME is ignored, as the XDG specification asks, and HOME is tried next.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    config = std::filesystem::path(home) / ".config";
  } else {
    config = "/tmp";
  }
  return config / "tep-configuration" / "registry";
}

Store::Store() : folder_(DefaultFolder()) {}

Store::Store(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path Store::HiveFile(Hive hive) const { return folder_ / (std::string(HiveName(hive)) + ".txt"); }

namespace {

// Which version of a hive file a parse came from. Every write renames a new
// file into place, so a changed hive always has another inode.
struct HiveStamp {
  // Inode numbers are unique only within one device, so the two belong together.
  dev_t device = 0;
  ino_t inode = 0;
  // Size and time catch a file edited in place, for example by hand, which keeps its inode.
  off_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const HiveStamp&) const = default;
};

HiveStamp StampOf(const struct stat& info) {
  return {info.st_dev, info.st_ino, info.st_size,
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// The last parse of each hive file read in this process: the serial ports'
// names are looked up at every port open.
struct ParsedHive {
  HiveStamp stamp;
  Key root;
};
// Guards parsedHives. It is held for lookups and copies but not while a file is read, so two
// threads may parse the same file at once, and the later one replaces the entry.
std::mutex parsedHivesMutex;
std::map<std::filesystem::path, ParsedHive> parsedHives;

}  // namespace

Key Store::ReadHive(Hive hive) const {
  const auto file = HiveFile(hive);
  struct stat info {};
  // A hive that was never written is an empty one, not an error. After any other stat failure info
  // stays zeroed, so no stamp is made and opening the file decides.
  if (stat(file.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) return Key();
  std::optional<HiveStamp> stamp;
  // Only regular files are cached; anything else is read anew each time.
  if (S_ISREG(info.st_mode)) stamp = StampOf(info);
  if (stamp) {
    const std::lock_guard lock(parsedHivesMutex);
    const auto cached = parsedHives.find(file);
    // Returns a copy made under the lock, so the caller may change its tree without touching the
    // cache.
    if (cached != parsedHives.end() && cached->second.stamp == *stamp) return cached->second.root;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RegistryError("cannot read registry file " + file.string() + ": " + ErrnoText(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw RegistryError("cannot read registry file " + file.string());
  Key root = ParseHive(text.str(), file.string());
  // Kept only when the file did not change while it was read.
  struct stat after {};
  if (stamp && stat(file.c_str(), &after) == 0 && StampOf(after) == *stamp) {
    const std::lock_guard lock(parsedHivesMutex);
    parsedHives[file] = {*stamp, root};
  }
  return root;
}

// An empty path names the root, which exists even when the hive has no file.
bool Store::KeyExists(Hive hive, std::string_view path) const { return ReadHive(hive).Find(path) != nullptr; }

std::optional<Value> Store::GetValue(Hive hive, std::string_view path, std::string_view name) const {
  const Key root = ReadHive(hive);
  const Key* key = root.Find(path);
  if (key == nullptr) return std::nullopt;
  const Value* value = key->GetValue(name);
  if (value == nullptr) return std::nullopt;
  // Copied out, because value points into root, which ends with this call.
  return *value;
}

std::optional<std::string> Store::GetString(Hive hive, std::string_view path, std::string_view name) const {
  auto value = GetValue(hive, path, name);
  // A value of the other type counts as absent; nothing is converted.
  if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
  return std::get<std::string>(std::move(*value));
}

std::optional<std::uint32_t> Store::GetDword(Hive hive, std::string_view path, std::string_view name) const {
  const auto value = GetValue(hive, path, name);
  if (!value || !std::holds_alternative<std::uint32_t>(*value)) return std::nullopt;
  return std::get<std::uint32_t>(*value);
}

// A missing key and a key without subkeys both give an empty list.
std::vector<std::string> Store::SubKeyNames(Hive hive, std::string_view path) const {
  std::vector<std::string> names;
  const Key root = ReadHive(hive);
  if (const Key* key = root.Find(path)) {
    for (const auto& child : key->SubKeys()) names.push_back(child.Name());
  }
  return names;
}

std::vector<std::string> Store::ValueNames(Hive hive, std::string_view path) const {
  std::vector<std::string> names;
  const Key root = ReadHive(hive);
  if (const Key* key = root.Find(path)) {
    // The default value appears in the list as an empty name.
    for (const auto& entry : key->Values()) names.push_back(entry.first);
  }
  return names;
}

namespace {

// An exclusive lock on a hive's lock file, held for one transaction. The
// lock file stays: removing it would let two writers lock different files.
class HiveLock {
 public:
  explicit HiveLock(const std::filesystem::path& lockFile) {
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile; one that inherited it
    // would hold the lock after this object is gone.
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) throw RegistryError("cannot open registry lock " + lockFile.string() + ": " + ErrnoText(errno));
    // Waits until the current holder lets go. A signal may interrupt the wait, which is then
    // simply started again.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        // close may change errno, so the reason is saved first.
        const int error = errno;
        ::close(fd_);
        throw RegistryError("cannot lock registry " + lockFile.string() + ": " + ErrnoText(error));
      }
    }
  }
  // Closing the descriptor also releases the lock.
  ~HiveLock() { ::close(fd_); }
  // A copy would close the same descriptor a second time.
  HiveLock(const HiveLock&) = delete;
  HiveLock& operator=(const HiveLock&) = delete;

 private:
  int fd_ = -1;
};

void WriteWhole(int fd, const std::string& text, const std::filesystem::path& file) {
  std::size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text: if 4 of 10 bytes go out, the next round starts at byte
    // 4 with 6 left.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw RegistryError("cannot write registry file " + file.string() + ": " + ErrnoText(errno));
    }
    done += static_cast<std::size_t>(n);
  }
}

// Writes the text beside `file` and renames it over `file`, so that a reader
// sees either the old hive or the new one.
void ReplaceFile(const std::filesystem::path& file, const std::string& text) {
  std::string temp = file.string() + ".XXXXXX";
  // mkstemp puts the chosen name into temp itself. The file must be in the same folder, because
  // rename cannot move it across file systems.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw RegistryError("cannot create a file beside " + file.string() + ": " + ErrnoText(errno));
  try {
    WriteWhole(fd, text, temp);
    // The data must reach the disk before the rename, or a power failure could leave the hive's
    // name on an incomplete file.
    if (::fsync(fd) != 0) throw RegistryError("cannot write registry file " + temp + ": " + ErrnoText(errno));
    if (::close(fd) != 0) {
      throw RegistryError("cannot write registry file " + temp + ": " + ErrnoText(errno));
    }
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    throw RegistryError("cannot replace registry file " + file.string() + ": " + ErrnoText(error));
  }
}

}  // namespace

// The lock is taken before the read and kept until the file is replaced; otherwise two writers
// could start from the same tree and one change would be lost. The callback must not update the
// same hive again: flock treats the second open as another holder, and it would wait forever. If
// the callback throws, the file stays as it was.
void Store::Update(Hive hive, const std::function<void(Key& root)>& change) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) throw RegistryError("cannot create the registry folder " + folder_.string() + ": " + error.message());
  const auto file = HiveFile(hive);
  HiveLock lock(file.string() + ".lock");
  // A damaged hive throws here, before anything is written over it.
  Key root = ReadHive(hive);
  const Key before = root;
  change(root);
  // An unchanged tree is not written, so the file keeps its stamp and cached parses stay valid.
  if (root == before) return;
  ReplaceFile(file, FormatHive(hive, root));
}

void Store::CreateKey(Hive hive, std::string_view path) {
  Update(hive, [&](Key& root) { root.Create(path); });
}

void Store::SetValue(Hive hive, std::string_view path, std::string_view name, Value value) {
  // Moving the captured value out works because Update calls the callback just once. Missing keys
  // on the path are created along with the value.
  Update(hive, [&](Key& root) { root.Create(path).SetValue(name, std::move(value)); });
}

bool Store::DeleteValue(Hive hive, std::string_view path, std::string_view name) {
  bool removed = false;
  Update(hive, [&](Key& root) {
    // Uses Find rather than Create, so deleting from a missing key does not create that key.
    if (Key* key = root.Find(path)) removed = key->RemoveValue(name);
  });
  return removed;
}

bool Store::DeleteKeyTree(Hive hive, std::string_view path) {
  bool removed = false;
  // When nothing matches, the tree stays equal and Update leaves the file alone.
  Update(hive, [&](Key& root) { removed = root.RemoveTree(path); });
  return removed;
}

}  // namespace reg
