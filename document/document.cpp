#include "document/document.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "document/recent_file_list.h"
#include "platform/ui/message_box.h"

namespace fs = std::filesystem;

std::string FormatMessage1(std::string_view format, std::string_view argument) {
  std::string text;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '1') {
      // The argument is not scanned again, so a file name that contains "%1" is shown unchanged.
      text += argument;
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

std::string FileErrorMessage(const CFileException& error, std::string_view path) {
  return FormatMessage1(CFileException::MessageFormat(error.cause()), path);
}

namespace {

int ShowFrameworkBox(const std::string& text, UINT type) {
  return MessageBoxA(nullptr, text.c_str(), framework_text::kAppCaption, type);
}

// The path made absolute, without "." and doubled separators. A ".." stays:
// after a folder that is a link it leads elsewhere than the text before it.
std::string FullPath(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  fs::path full;
  for (const fs::path& part : absolute) {
    if (!part.empty() && part != ".") full /= part;
  }
  return full.string();
}

}  // namespace

void CDocument::Serialize(CArchive&) {}

void CDocument::SetPathName(const std::string& path, bool addToRecentFileList) {
  pathName_ = FullPath(path);
  SetTitle(fs::path(pathName_).filename().string());
  if (addToRecentFileList) AddToRecentFileList(pathName_);
}

bool CDocument::OnNewDocument() {
  DeleteContents();
  ClearPathName();
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnOpenDocument(const std::string& path) {
  // The file is opened before anything in the document changes. A file that cannot be opened
  // therefore leaves contents and modified flag alone, which OpenDocumentFile relies on.
  std::unique_ptr<CFile> file;
  try {
    file = std::make_unique<CFile>(path);
  } catch (const CFileException& error) {
    ReportSaveLoadException(path, error, framework_text::kFailedToOpenDocument);
    return false;
  }
  DeleteContents();
  SetModifiedFlag();  // modified while it is being read
  try {
    // An empty file counts as a successful open, with the document left as DeleteContents leaves
    // it.
    if (file->GetLength() != 0) {
      CArchive ar(*file, CArchive::load);
      Serialize(ar);
    }
    file->Close();
  } catch (const std::exception& error) {
    // The modified flag stays set on this path, which tells OpenDocumentFile that reading had
    // begun.
    DeleteContents();
    ReportSaveLoadException(path, error, framework_text::kFailedToOpenDocument);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnSaveDocument(const std::string& path) {
  try {
    SaveFile(path, [this](CFile& file) {
      CArchive ar(file, CArchive::store);
      Serialize(ar);
    });
  } catch (const std::exception& error) {
    ReportSaveLoadException(path, error, framework_text::kFailedToSaveDocument);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

void CDocument::ReportSaveLoadException(const std::string& path, const std::exception& error,
                                        const char* defaultMessage) {
  std::string text = defaultMessage;
  if (const auto* archiveError = dynamic_cast<const CArchiveException*>(&error)) {
    if (archiveError->cause() == CArchiveException::endOfFile ||
        archiveError->cause() == CArchiveException::badValue) {
      text = framework_text::kUnexpectedFileFormat;
    }
  } else if (const auto* fileError = dynamic_cast<const CFileException*>(&error)) {
    // The message names the file as the user gave it.
    text = FileErrorMessage(*fileError, path);
  }
  ShowFrameworkBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool CDocument::SaveModified() {
  if (!IsModified()) return true;
  std::string name = pathName_.empty() ? title_ : fs::path(pathName_).filename().string();
  if (name.empty()) name = framework_text::kUntitled;
  switch (ShowFrameworkBox(FormatMessage1(framework_text::kAskToSave, name),
                           MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
      return false;
    case IDYES:
      return DoFileSave();
    // No ends up here: the caller goes on and the changes are not saved.
    default:
      return true;
  }
}

bool CDocument::DoFileSave() {
  // A file that is gone or cannot be written is saved under a new name.
  if (pathName_.empty() || ::access(pathName_.c_str(), W_OK) != 0) return DoSave("");
  return DoSave(pathName_);
}

bool CDocument::DoSave(const std::string& path, bool replace) {
  std::string newName = path;
  if (newName.empty()) {
    if (!saveAsPrompt_) return false;
    std::optional<std::string> chosen = saveAsPrompt_(*this);
    if (!chosen || chosen->empty()) return false;
    newName = *chosen;
  }
  // No file is removed after a failed save: the old one was never touched.
  if (!OnSaveDocument(newName)) return false;
  // SetPathName's default argument also puts the new name into the recent-file list.
  if (replace) SetPathName(newName);
  return true;
}

bool NewDocumentFile(CDocument& doc) {
  if (!doc.SaveModified()) return false;
  // The base OnNewDocument clears the path but not the title, so the title is set here.
  doc.SetTitle(framework_text::kUntitled);
  return doc.OnNewDocument();
}

bool OpenDocumentFile(CDocument& doc, const std::string& path, bool addToRecentFileList) {
  if (!doc.SaveModified()) return false;
  const std::string fullPath = FullPath(path);
  const bool wasModified = doc.IsModified();
  // With the flag cleared first, its state after a failed open has one meaning: still clear,
  // nothing was read; set, reading had started. If the user declined to save, wasModified is true
  // and is put back in the first case.
  doc.SetModifiedFlag(false);
  if (!doc.OnOpenDocument(fullPath)) {
    if (!doc.IsModified()) {
      // Nothing was read: the document is as it was.
      doc.SetModifiedFlag(wasModified);
    } else {
      // Part of the file was read into the document.
      doc.SetTitle(framework_text::kUntitled);
      // This also clears the path, so a later DoFileSave asks for a name instead of writing
      // half-read contents over the former file.
      doc.OnNewDocument();
    }
    return false;
  }
  doc.SetPathName(fullPath, addToRecentFileList);
  return true;
}

bool OpenRecentFile(CDocument& doc, std::size_t index) {
  const std::vector<std::string> names = RecentFileNames();
  if (index >= names.size()) return false;
  const std::string path = names[index];
  if (OpenDocumentFile(doc, path)) return true;
  // By name: saving the old document may have moved the entries.
  RemoveFromRecentFileList(path);
  return false;
}
