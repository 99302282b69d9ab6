// The framework's file and archive: a CFile on a file descriptor or in memory,
// and a CArchive that reads or writes little-endian values through it. Reads
// report how much they read; the typed extractions throw CArchiveException
// at the end of the file and leave their target as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com/types.h"

// What went wrong with a file, as the framework tells the causes apart.
class CFileException : public std::runtime_error {
 public:
  enum Cause {
    generic,
    fileNotFound,
    badPath,
    accessDenied,
    sharingViolation,
    diskFull,
    hardIO,
  };
  CFileException(Cause cause, int osError, std::string fileName);
  // The cause of an errno from opening, reading or writing `fileName`.
  static CFileException FromErrno(int osError, const std::string& fileName);

  Cause cause() const { return cause_; }
  int osError() const { return osError_; }
  const std::string& fileName() const { return fileName_; }
  // The framework's message for the cause, with "%1" for the file name.
  static const char* MessageFormat(Cause cause);

 private:
  Cause cause_;
  int osError_;
  std::string fileName_;
};

class CArchiveException : public std::runtime_error {
 public:
  // badValue: the file holds a value its field cannot take.
  enum Cause { generic, endOfFile, badValue };
  explicit CArchiveException(Cause cause);
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

class CFile {
 public:
  CFile() = default;
  // Opens a plain file for reading; throws CFileException. Anything else (a
  // folder, a pipe, a device) is refused as access denied, without waiting
  // on it or opening a device.
  explicit CFile(const std::string& path);
  virtual ~CFile();
  // A new empty file with a name of its own in the folder of `target`, with
  // the permissions of `target` when it exists; throws CFileException naming
  // `target`.
  static std::unique_ptr<CFile> CreateBeside(const std::string& target);
  // Opens a plain file for writing over its contents from the start, as the
  // reading constructor opens one.
  static std::unique_ptr<CFile> OpenForRewriting(const std::string& path);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Up to `count` bytes; fewer only at the end of the file.
  virtual std::size_t Read(void* buffer, std::size_t count);
  virtual void Write(const void* buffer, std::size_t count);
  // The length as the file system reports it now.
  virtual std::uint64_t GetLength() const;
  // Makes sure the disk holds the first `length` bytes, so that writing them
  // cannot fail for room. Where the file system cannot reserve, the file
  // grows to `length` with zeros; a failure may leave it partly grown.
  void Reserve(std::uint64_t length);
  void SetLength(std::uint64_t length);
  // Forces the written bytes to the disk.
  virtual void Flush();
  virtual void Close();
  const std::string& GetFilePath() const { return path_; }

 private:
  CFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  int fd_ = -1;
  std::string path_;
};

// Saves what `write` writes as the file `path` names, found as opening it
// finds it, through every symbolic link. Where a new file changes nothing of
// what the file was (its owner, group, mode and only name), a new complete
// file beside it replaces it, so a failure leaves the old file as it was and
// nothing new behind. Otherwise the file itself is written over, after the
// room is reserved, so a full disk is told before its contents change. A
// file the user may not write, one that is no plain file, and links that
// loop or end where no file can be made are refused before anything is
// written. Throws what `write` throws, and CFileException naming `path` for
// the file's own failures.
void SaveFile(const std::string& path, const std::function<void(CFile&)>& write);

// A file in memory: reads from the bytes it was given, writes append.
class CMemFile : public CFile {
 public:
  CMemFile() = default;
  explicit CMemFile(std::span<const BYTE> bytes) : bytes_(bytes.begin(), bytes.end()) {}

  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  std::uint64_t GetLength() const override { return bytes_.size(); }
  void Flush() override {}
  void Close() override {}
  const std::vector<BYTE>& Bytes() const { return bytes_; }

 private:
  std::vector<BYTE> bytes_;
  std::size_t position_ = 0;
};

class CArchive {
 public:
  enum Mode { store, load };
  CArchive(CFile& file, Mode mode) : file_(file), mode_(mode) {}

  bool IsStoring() const { return mode_ == store; }
  bool IsLoading() const { return mode_ == load; }
  CFile* GetFile() const { return &file_; }

  // Up to `count` bytes; fewer at the end of the file.
  std::size_t Read(void* buffer, std::size_t count) { return file_.Read(buffer, count); }
  void Write(const void* buffer, std::size_t count) { file_.Write(buffer, count); }

  // Little-endian values; floats as their IEEE 754 single-precision bits.
  CArchive& operator<<(BYTE value);
  CArchive& operator<<(WORD value);
  CArchive& operator<<(DWORD value);
  CArchive& operator<<(float value);
  CArchive& operator>>(BYTE& value);
  CArchive& operator>>(WORD& value);
  CArchive& operator>>(DWORD& value);
  CArchive& operator>>(float& value);

 private:
  void ReadExactly(BYTE* bytes, std::size_t count);

  CFile& file_;
  Mode mode_;
};
