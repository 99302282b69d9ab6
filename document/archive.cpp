#include "document/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4,
              "files hold floats as IEEE 754 single precision");

CFileException::CFileException(Cause cause, int osError, std::string fileName)
    : std::runtime_error(fileName + ": " + std::strerror(osError)),
      cause_(cause),
      osError_(osError),
      fileName_(std::move(fileName)) {}

// Groups errno values into the coarser causes; the original number stays available through
// osError().
CFileException CFileException::FromErrno(int osError, const std::string& fileName) {
  switch (osError) {
    case ENOENT: {
      // A missing folder is a bad path, a missing file in an existing folder
      // is a file that was not found.
      std::error_code ec;
      const auto parent = std::filesystem::path(fileName).parent_path();
      // An empty parent, as in "a.cfg", means the current folder and counts as existing. With
      // "/x/a.cfg" and no folder /x the cause is badPath. The error_code overload keeps a failing
      // lookup from throwing a different exception here.
      const bool folderExists = parent.empty() || std::filesystem::is_directory(parent, ec);
      return {folderExists ? fileNotFound : badPath, osError, fileName};
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return {badPath, osError, fileName};
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return {accessDenied, osError, fileName};
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY:
      return {sharingViolation, osError, fileName};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return {diskFull, osError, fileName};
    case EIO:
      return {hardIO, osError, fileName};
    default:
      return {generic, osError, fileName};
  }
}

const char* CFileException::MessageFormat(Cause cause) {
  switch (cause) {
    case fileNotFound:
      return "%1 was not found.";
    case badPath:
      return "%1 contains an invalid path.";
    case accessDenied:
      return "Access to %1 was denied.";
    case sharingViolation:
      return "A sharing violation occurred while accessing %1.";
    case diskFull:
      return "Disk full while accessing %1.";
    case hardIO:
      return "A hardware I/O error was reported while accessing %1.";
    case generic:
      break;
  }
  // Placed after the switch so that generic and a value outside the enum both get a text.
  return "An unexpected error occurred while accessing %1.";
}

CArchiveException::CArchiveException(Cause cause)
    : std::runtime_error(cause == endOfFile  ? "end of file"
                         : cause == badValue ? "value out of range"
                                             : "archive error"),
      cause_(cause) {}

namespace {

// Opens a plain file without waiting: a pipe opens at once and is refused
// like a folder or a device, which is never opened at all, since opening one
// can act on it. Throws CFileException naming `path`.
int OpenPlainFile(const std::string& path, int access) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) throw CFileException::FromErrno(errno, path);
  if (!S_ISREG(status.st_mode)) throw CFileException::FromErrno(EACCES, path);
  const int fd = ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw CFileException::FromErrno(errno, path);
  // What was opened may have taken the name since it was looked at.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw CFileException::FromErrno(EACCES, path);
  }
  if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

CFile::CFile(const std::string& path) : fd_(OpenPlainFile(path, O_RDONLY)), path_(path) {}

std::unique_ptr<CFile> CFile::OpenForRewriting(const std::string& path) {
  return std::unique_ptr<CFile>(new CFile(OpenPlainFile(path, O_WRONLY), path));
}

std::unique_ptr<CFile> CFile::CreateBeside(const std::string& target) {
  // Shared by all calls in the process, so concurrent calls draw different numbers; the process id
  // in the stem separates running programs. For target "/d/a.cfg", process 812 and counter 0 the
  // name is "/d/.a.cfg.812.0.tmp".
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path targetPath(target);
  const std::filesystem::path folder = targetPath.parent_path();
  const std::string stem = "." + targetPath.filename().string() + "." + std::to_string(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = folder / (stem + "." + std::to_string(counter++) + ".tmp");
    // O_EXCL makes the open fail when the name is taken, so an existing file is never opened or
    // truncated; the loop then tries the next number. The umask still reduces the 0666.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      throw CFileException::FromErrno(errno, target);
    }
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
      // Best effort: the new file keeps the permissions of the one it replaces.
      (void)::fchmod(fd, old.st_mode & 07777);
    }
    // The object's path is the temporary name, not the target. Destroying it closes the descriptor
    // but leaves the file on disk.
    return std::unique_ptr<CFile>(new CFile(fd, candidate.string()));
  }
  throw CFileException::FromErrno(EEXIST, target);
}

// A close error is dropped here because a destructor must not throw; a writer that needs to know
// calls Close first.
CFile::~CFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t CFile::Read(void* buffer, std::size_t count) {
  auto* bytes = static_cast<BYTE*>(buffer);
  std::size_t done = 0;
  // One read may deliver less than asked: for 4 bytes it can return 3, then 1. Only a return of 0
  // ends the loop early, and an interrupted call is repeated.
  while (done < count) {
    const ssize_t n = ::read(fd_, bytes + done, count - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw CFileException::FromErrno(errno, path_);
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const BYTE*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw CFileException::FromErrno(errno, path_);
    }
    done += static_cast<std::size_t>(n);
  }
}

std::uint64_t CFile::GetLength() const {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) throw CFileException::FromErrno(errno, path_);
  return static_cast<std::uint64_t>(status.st_size);
}

void CFile::Reserve(std::uint64_t length) {
  if (length == 0) return;
  int result;
  do {
    result = ::fallocate(fd_, 0, 0, static_cast<off_t>(length));
  } while (result != 0 && errno == EINTR);
  if (result == 0) return;
  if (errno != EOPNOTSUPP) throw CFileException::FromErrno(errno, path_);
  // The file system cannot reserve room, so the room is had by writing
  // zeros past the old end. The bytes before it are neither read, which a
  // file open only for writing would refuse, nor changed.
  static constexpr BYTE kZeros[4096] = {};
  for (std::uint64_t end = GetLength(); end < length;) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof kZeros, length - end));
    const ssize_t n = ::pwrite(fd_, kZeros, count, static_cast<off_t>(end));
    if (n < 0 && errno == EINTR) continue;
    // A write that moves nothing would never end: the disk is taken as full.
    if (n <= 0) throw CFileException::FromErrno(n < 0 ? errno : ENOSPC, path_);
    end += static_cast<std::uint64_t>(n);
  }
}

void CFile::SetLength(std::uint64_t length) {
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) throw CFileException::FromErrno(errno, path_);
}

void CFile::Flush() {
  // EINVAL means the descriptor's kind of file cannot be synchronised, which is not treated as a
  // failure.
  if (::fsync(fd_) != 0 && errno != EINVAL) throw CFileException::FromErrno(errno, path_);
}

void CFile::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  // Cleared before closing, so after a throw the destructor does not close the same number again,
  // when it might already belong to another file. It also makes a second Close do nothing.
  fd_ = -1;
  // Some file systems report a failed write only here.
  if (::close(fd) != 0 && errno != EINTR) throw CFileException::FromErrno(errno, path_);
}

namespace {

namespace fs = std::filesystem;

// As many links as the system follows before it calls them a loop.
constexpr int kMaxLinks = 40;

// The system's own path of what `path` names; nothing, with errno, when the
// system finds nothing there.
std::optional<std::string> RealPath(const std::string& path) {
  char* const real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  std::string found(real);
  std::free(real);
  return found;
}

// Where a save of `path` lands, as opening it would find it: the real path
// of the file there; for a name that is not there yet, a link that names
// nothing included, the name in the real path of the folder it would be
// made in. Each link's text is taken from the folder the link really is in.
std::string SaveTarget(const std::string& path) {
  std::string name = path;
  for (int link = 0; link <= kMaxLinks; ++link) {
    if (const auto real = RealPath(name)) return *real;
    // A loop, or a folder on the way that may not be searched.
    if (errno != ENOENT) throw CFileException::FromErrno(errno, path);
    const fs::path named(name);
    const auto folder = RealPath(named.has_parent_path() ? named.parent_path().string() : ".");
    if (!folder) {
      if (errno == ENOENT) throw CFileException(CFileException::badPath, errno, path);
      throw CFileException::FromErrno(errno, path);
    }
    const fs::path entry = fs::path(*folder) / named.filename();
    std::error_code notALink;
    const fs::path linkText = fs::read_symlink(entry, notALink);
    if (notALink) return entry.string();
    name = linkText.is_absolute() ? linkText.string() : (fs::path(*folder) / linkText).string();
  }
  throw CFileException::FromErrno(ELOOP, path);
}

// The rename is on the disk only once its folder is.
void SyncFolder(const fs::path& file) {
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool SameOwnerGroupAndMode(const struct stat& a, const struct stat& b) {
  return a.st_uid == b.st_uid && a.st_gid == b.st_gid && (a.st_mode & 07777) == (b.st_mode & 07777);
}

// Replaces `target` (`old` when it exists) by a new complete file beside it.
// False, with nothing written, where the new file would not be what the old
// one was: a folder that takes no new file, another owner, group or mode, a
// second name that would keep the old contents.
bool ReplaceByNewFile(const std::string& target, const struct stat* old, std::span<const BYTE> contents) {
  if (old != nullptr && old->st_nlink != 1) return false;
  std::unique_ptr<CFile> file;
  try {
    file = CFile::CreateBeside(target);
  } catch (const CFileException&) {
    if (old != nullptr) return false;
    throw;
  }
  const std::string temporary = file->GetFilePath();
  const auto discard = [&] {
    file.reset();
    std::remove(temporary.c_str());
  };
  try {
    struct stat made {};
    if (old != nullptr && (::stat(temporary.c_str(), &made) != 0 || !SameOwnerGroupAndMode(made, *old))) {
      discard();
      return false;
    }
    file->Write(contents.data(), contents.size());
    file->Flush();
    file->Close();
    if (std::rename(temporary.c_str(), target.c_str()) != 0) throw CFileException::FromErrno(errno, target);
  } catch (...) {
    discard();
    throw;
  }
  SyncFolder(target);
  return true;
}

// Writes the file itself over, which keeps everything it is but its
// contents. The room comes first: a full disk is told before a byte changes.
void RewriteInPlace(const std::string& target, std::span<const BYTE> contents) {
  const std::unique_ptr<CFile> file = CFile::OpenForRewriting(target);
  const std::uint64_t oldLength = file->GetLength();
  try {
    file->Reserve(contents.size());
  } catch (const CFileException&) {
    // Where the system reserves by writing, a failed reserve may have made
    // the file longer.
    try {
      if (file->GetLength() != oldLength) file->SetLength(oldLength);
    } catch (const CFileException&) {
      // The reserve's failure is the one to tell.
    }
    throw;
  }
  file->Write(contents.data(), contents.size());
  file->SetLength(contents.size());
  file->Flush();
  file->Close();
}

}  // namespace

void SaveFile(const std::string& path, const std::function<void(CFile&)>& write) {
  // The whole contents first: a writer that fails touches no file, and the
  // room for them is known.
  CMemFile contents;
  write(contents);
  try {
    const std::string target = SaveTarget(path);
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
      if (errno != ENOENT) throw CFileException::FromErrno(errno, target);
      ReplaceByNewFile(target, nullptr, contents.Bytes());
      return;
    }
    // Neither replaced by a plain file nor written: a device, a pipe, a folder.
    if (!S_ISREG(old.st_mode)) throw CFileException::FromErrno(EACCES, target);
    if (::access(target.c_str(), W_OK) != 0) throw CFileException::FromErrno(errno, target);
    if (!ReplaceByNewFile(target, &old, contents.Bytes())) RewriteInPlace(target, contents.Bytes());
  } catch (const CFileException& error) {
    // The user knows the file by the name they gave, not the one it has.
    throw CFileException(error.cause(), error.osError(), path);
  }
}

std::size_t CMemFile::Read(void* buffer, std::size_t count) {
  // position_ never passes the size, because n is capped here and writes only grow the buffer, so
  // the subtraction cannot wrap. With 10 bytes, position 8 and count 4, n is 2.
  const std::size_t n = std::min(count, bytes_.size() - position_);
  if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

void CMemFile::Write(const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const BYTE*>(buffer);
  // The read position stays put, so appended bytes become readable after those not yet read.
  bytes_.insert(bytes_.end(), bytes, bytes + count);
}

namespace {

// Shifts work on the value, not its memory layout, so the result is the same on any host. 0x1234
// with N = 2 gives 34 12.
template <std::size_t N>
void WriteLittleEndian(CArchive& ar, std::uint32_t value) {
  BYTE bytes[N];
  for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
  ar.Write(bytes, N);
}

template <std::size_t N>
std::uint32_t FromLittleEndian(const BYTE (&bytes)[N]) {
  std::uint32_t value = 0;
  // Widening before the shift matters: a BYTE would promote to signed int, and a top byte of 0x80
  // or more would reach the sign bit. Bytes 78 56 34 12 give 0x12345678.
  for (std::size_t i = 0; i < N; ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
  return value;
}

}  // namespace

// Extractions read into a local array and assign only after this returns, which is what protects
// their target. The bytes of a short read are consumed all the same.
void CArchive::ReadExactly(BYTE* bytes, std::size_t count) {
  if (Read(bytes, count) != count) throw CArchiveException(CArchiveException::endOfFile);
}

CArchive& CArchive::operator<<(BYTE value) {
  Write(&value, 1);
  return *this;
}

CArchive& CArchive::operator<<(WORD value) {
  WriteLittleEndian<2>(*this, value);
  return *this;
}

CArchive& CArchive::operator<<(DWORD value) {
  WriteLittleEndian<4>(*this, value);
  return *this;
}

CArchive& CArchive::operator<<(float value) {
  // Copies the bit pattern without numeric conversion: 1.0f is 0x3F800000 and is stored as 00 00
  // 80 3F.
  WriteLittleEndian<4>(*this, std::bit_cast<std::uint32_t>(value));
  return *this;
}

CArchive& CArchive::operator>>(BYTE& value) {
  BYTE bytes[1];
  ReadExactly(bytes, 1);
  value = bytes[0];
  return *this;
}

CArchive& CArchive::operator>>(WORD& value) {
  BYTE bytes[2];
  ReadExactly(bytes, 2);
  value = static_cast<WORD>(FromLittleEndian(bytes));
  return *this;
}

CArchive& CArchive::operator>>(DWORD& value) {
  BYTE bytes[4];
  ReadExactly(bytes, 4);
  value = FromLittleEndian(bytes);
  return *this;
}

CArchive& CArchive::operator>>(float& value) {
  BYTE bytes[4];
  ReadExactly(bytes, 4);
  // Every bit pattern is accepted, NaN and infinities included, so callers that need a finite
  // number must check it themselves.
  value = std::bit_cast<float>(FromLittleEndian(bytes));
  return *this;
}
