#include "document/curve_file.h"

#include <charconv>
#include <optional>
#include <system_error>

#include "document/archive.h"
#include "document/document.h"

namespace tep {
namespace {

// A value as the runtime's atof reads it: the longest leading number, 0 when
// there is none ("", "-", "."). The field holds only digits, '-' and '.', so
// from_chars takes exactly what atof would, without looking at the locale.
float ConvertField(std::string_view field) {
  double value = 0.0;
  if (std::from_chars(field.data(), field.data() + field.size(), value).ec != std::errc{}) return 0.0f;
  return static_cast<float>(value);
}

bool IsValueByte(unsigned char byte) { return (byte >= '0' && byte <= '9') || byte == '-' || byte == '.'; }

// The reader takes the file one byte at a time, as the format was defined.
class CurveReader {
 public:
  enum class Step { More, Done, Failed };

  CurveReader(CurveTable& table, std::uint8_t& count) : table_(table), count_(count) { count_ = 0; }

  Step Take(unsigned char byte) {
    switch (stage_) {
      case Stage::FieldX:
        if (IsValueByte(byte)) return Append(x_, byte);
        if (byte == ',') {
          stage_ = Stage::FieldY;
          return Step::More;
        }
        return Step::Failed;
      case Stage::FieldY:
        if (IsValueByte(byte)) return Append(y_, byte);
        if (byte == '\r' || byte == ',') {
          stage_ = Stage::SkipToLineFeed;
          return Step::More;
        }
        return Step::Failed;
      case Stage::SkipToLineFeed:
        if (byte != '\n') return Step::More;
        return StorePoint();
    }
    return Step::Failed;
  }

 private:
  enum class Stage { FieldX, FieldY, SkipToLineFeed };

  struct Field {
    char text[kCurveFieldMaxChars] = {};
    std::size_t length = 0;
    std::string_view View() const { return {text, length}; }
  };

  static Step Append(Field& field, unsigned char byte) {
    if (field.length == kCurveFieldMaxChars) return Step::Failed;
    field.text[field.length++] = static_cast<char>(byte);
    return Step::More;
  }

  Step StorePoint() {
    table_[count_] = CurvePoint{ConvertField(x_.View()), ConvertField(y_.View())};
    ++count_;
    x_.length = 0;
    y_.length = 0;
    stage_ = Stage::FieldX;
    return count_ == kCurveTableRows ? Step::Done : Step::More;
  }

  CurveTable& table_;
  std::uint8_t& count_;
  Stage stage_ = Stage::FieldX;
  Field x_;
  Field y_;
};

// Hands bytes to the reader: the load's result once reading has ended,
// nothing while the reader wants more.
std::optional<CurveLoadResult> Feed(CurveReader& reader, std::string_view bytes) {
  for (const char byte : bytes) {
    switch (reader.Take(static_cast<unsigned char>(byte))) {
      case CurveReader::Step::More: break;
      case CurveReader::Step::Done: return CurveLoadResult::Loaded;
      case CurveReader::Step::Failed: return CurveLoadResult::ReadError;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string FormatFixed6(double value) {
  // Room for the largest double in fixed notation with six decimals.
  char text[400];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  if (error != std::errc{}) return {};
  return std::string(text, end);
}

CurveLoadResult ReadCurveText(std::string_view bytes, CurveTable& table, std::uint8_t& count) {
  CurveReader reader(table, count);
  return Feed(reader, bytes).value_or(CurveLoadResult::Loaded);
}

CurveLoadResult LoadCurveFile(const std::filesystem::path& path, CurveTable& table, std::uint8_t& count) {
  // Opened as a configuration is: a plain file only, without waiting.
  std::optional<CFile> file;
  try {
    file.emplace(path.string());
  } catch (const CFileException&) {
    return CurveLoadResult::CannotOpen;
  }
  CurveReader reader(table, count);
  char buffer[4096];
  try {
    for (;;) {
      const std::size_t got = file->Read(buffer, sizeof buffer);
      if (const auto ended = Feed(reader, std::string_view(buffer, got))) return *ended;
      // The end of the file ends the load quietly.
      if (got < sizeof buffer) return CurveLoadResult::Loaded;
    }
  } catch (const CFileException&) {
    // A failing disk does not.
    return CurveLoadResult::ReadError;
  }
}

std::string FormatCurveText(const CurveTable& table, std::size_t count) {
  std::string text;
  const std::size_t rows = CurveRowsInUse(count);
  for (std::size_t i = 0; i < rows; ++i) {
    text += FormatFixed6(table[i].x);
    text += ',';
    text += FormatFixed6(table[i].y);
    text += "\r\n";
  }
  return text;
}

std::optional<std::string> SaveCurveFile(const std::filesystem::path& path, const CurveTable& table,
                                         std::size_t count) {
  const std::string text = FormatCurveText(table, count);
  try {
    SaveFile(path.string(), [&text](CFile& file) { file.Write(text.data(), text.size()); });
  } catch (const CFileException& error) {
    return FileErrorMessage(error, path.string());
  }
  return std::nullopt;
}

}  // namespace tep
