// A small document base of our own with what the framework gives a document:
// path, title, modified flag, SetPathName with the recent-file list, and the
// open and save flow with the framework's messages. Files are read and written
// through CFile and CArchive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "document/archive.h"

// The framework's texts. "%1" stands for the document's file or title.
namespace framework_text {
constexpr const char* kAppCaption = "TEP Configuration";
constexpr const char* kUntitled = "Untitled";
constexpr const char* kUnexpectedFileFormat = "Unexpected file format.";
constexpr const char* kFailedToOpenDocument = "Failed to open document.";
constexpr const char* kFailedToSaveDocument = "Failed to save document.";
constexpr const char* kAskToSave = "Save changes to %1?";
}  // namespace framework_text

// "%1" in `format` replaced by `argument`.
std::string FormatMessage1(std::string_view format, std::string_view argument);

// The framework's message for a file error, naming the file as `path`.
std::string FileErrorMessage(const CFileException& error, std::string_view path);

class CDocument {
 public:
  CDocument() = default;
  virtual ~CDocument() = default;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // Reads (IsLoading) or writes (IsStoring) the document's contents.
  virtual void Serialize(CArchive& ar);
  // Called before a file is read into the document and by the new-document
  // step. Our document keeps its values, so the default does nothing.
  virtual void DeleteContents() {}

  const std::string& GetPathName() const { return pathName_; }
  const std::string& GetTitle() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  // The path made absolute, the title after its file name and, when asked, the
  // path put at the top of the recent-file list.
  virtual void SetPathName(const std::string& path, bool addToRecentFileList = true);
  void ClearPathName() { pathName_.clear(); }

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  // The new-document step: DeleteContents, no path, not modified.
  virtual bool OnNewDocument();
  // Opens the file, marks the document modified, runs Serialize (loading)
  // unless the file is empty and clears the flag when that succeeded. Every
  // failure is reported with the framework's box; false then.
  virtual bool OnOpenDocument(const std::string& path);
  // Runs Serialize (storing) through SaveFile: the file the path names is
  // saved, keeping what it is; a file the user may not write is not
  // touched. Clears the modified flag on success; failures are reported
  // with the framework's box.
  virtual bool OnSaveDocument(const std::string& path);

  // Asks "Save changes to %1?" when the document is modified: Yes saves it,
  // Cancel (or a failed save) answers false.
  virtual bool SaveModified();
  // Saves to the document's path, or through the Save As prompt when it has
  // none or the file is missing or read-only.
  bool DoFileSave();
  // Saves to `path`, or to a name from the Save As prompt when it is empty;
  // with `replace` the document then takes that path.
  bool DoSave(const std::string& path, bool replace = true);

  // The window layer's Save As dialog: a chosen path, nothing for Cancel.
  // Without a prompt, saving an untitled document fails quietly.
  using SaveAsPrompt = std::function<std::optional<std::string>(const CDocument&)>;
  void SetSaveAsPrompt(SaveAsPrompt prompt) { saveAsPrompt_ = std::move(prompt); }

 protected:
  // The framework's message box for a failed load or save.
  void ReportSaveLoadException(const std::string& path, const std::exception& error,
                               const char* defaultMessage);

 private:
  std::string pathName_;
  std::string title_;
  bool modified_ = false;
  SaveAsPrompt saveAsPrompt_;
};

// The single-document template's steps around the one document.
// A new document: titled "Untitled", then the new-document step.
bool NewDocumentFile(CDocument& doc);
// Asks to save a modified document, then reads `path` into it. On success the
// document takes the path (and the recent-file list the path); on a failure
// before anything was read the document is as it was, after a read that
// failed part-way it is made untitled without a path and not modified.
bool OpenDocumentFile(CDocument& doc, const std::string& path, bool addToRecentFileList = true);
// Opens entry `index` of the recent-file list; an entry that fails to open is
// removed from the list.
bool OpenRecentFile(CDocument& doc, std::size_t index);
