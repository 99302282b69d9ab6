// What the document tests share: a private home and registry, recorded
// message boxes, the fixture files and records in memory.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "platform/ui/message_box.h"
#include "tests/support/test_support.h"

namespace doctest {

using Bytes = std::vector<BYTE>;

// Records every box and answers it with `answer`.
class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  std::vector<platform::MessageBoxRequest> shown;
  int answer = IDOK;

 private:
  platform::MessageBoxHandler previous_;
};

// Each test has its own home folder (the data folders), registry and boxes.
class DocumentTest : public testing::Test {
 protected:
  testsupport::ScopedRegistryDir registry;
  testsupport::TempDir home;
  testsupport::ScopedEnv homeEnv{"HOME", home.Path().string()};
  MessageBoxRecorder boxes;

  // The texts of the boxes shown so far.
  std::vector<std::string> BoxTexts() const;
};

// GTK sets the user's locale at start-up: a locale with a decimal comma for
// the object's lifetime, when the system has one or the build made one.
class ScopedCommaLocale {
 public:
  ScopedCommaLocale();
  ~ScopedCommaLocale();
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;
  bool Active() const { return active_; }

 private:
  std::string saved_;
  std::optional<testsupport::ScopedEnv> localePath_;
  bool active_ = false;
};
#define TEP_SKIP_WITHOUT_COMMA_LOCALE(locale) \
  if (!(locale).Active()) GTEST_SKIP() << "no locale with a decimal comma is available (install de_DE.UTF-8)"

// Writes past `bytes` into any file fail as on a full disk, for the
// object's lifetime.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

// A folder on a disk that Fill makes full: a small file system of its own
// where one can be mounted, else a limit on the size of written files.
class FullDisk {
 public:
  FullDisk();
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  // From here on, no file in the folder can grow.
  void Fill();

 private:
  testsupport::TempDir dir_;
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::optional<FileSizeLimit> limit_;
};

// A folder on a small ext2 file system of its own, mounted through a loop
// device: a disk that cannot reserve room for a file but by writing it.
class Ext2Disk {
 public:
  Ext2Disk();
  ~Ext2Disk();
  Ext2Disk(const Ext2Disk&) = delete;
  Ext2Disk& operator=(const Ext2Disk&) = delete;

  // Why there is no such disk here (not root, no mkfs.ext2, no loop
  // device); empty when it is mounted.
  const std::string& Unavailable() const { return unavailable_; }
  const std::filesystem::path& Folder() const { return folder_; }
  // From here on, no file in the folder can grow.
  void Fill();

 private:
  testsupport::TempDir dir_;
  std::filesystem::path folder_;
  std::string unavailable_;
};

using testsupport::OrdinaryUser;
using testsupport::RunAsOrdinaryUser;
using testsupport::UserIds;

Bytes Fixture(const std::string& name);
Bytes ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes);

Bytes Concat(Bytes head, const Bytes& tail);
// The first `n` bytes, and the bytes from `from` on.
Bytes Prefix(const Bytes& bytes, std::size_t n);
Bytes Suffix(const Bytes& bytes, std::size_t from);

// The record Serialize writes for the document.
Bytes RecordOf(CTEPConfigurationDoc& doc);
// Serialize (loading) from the bytes as if they were a file of that length.
void Load(CTEPConfigurationDoc& doc, const Bytes& bytes);

void SetText(std::array<char, kCustomLabelLength + 1>& field, const char* text);
void SetText(std::array<char, kTagLength + 1>& field, const char* text);

// A document holding the values of fixtures/all_fields.cfg.
void SetAllFields(CTEPConfigurationDoc& d);

}  // namespace doctest
