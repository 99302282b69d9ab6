// Serialize and the two .cfg readers of the configuration document. The
// field order of the file is written down once, in VisitRecord; the writer
// and both readers walk it.
#include "document/config_file.h"

#include <cmath>

#include "document/configuration_doc.h"

namespace {

// Calls `io.Byte` for every byte value and `io.Float` for every float of the
// record, in file order. Every value is stored into its field the moment it
// is read, so a file that ends early leaves the later fields as they were.
template <class Io>
void VisitRecord(CTEPConfigurationDoc& d, Io& io) {
  io.Byte(d.hartPollingAddress);
  io.Byte(d.hartRetries);
  io.Byte(d.hartMode);
  io.Byte(d.hartMasterFlags);
  io.Byte(d.listenTimeout);
  for (BYTE& b : d.listenSlaveAddress) io.Byte(b);
  io.Byte(d.displaySources);
  io.Byte(d.displayFlags);
  // The labels' sixth byte (NUL) is neither written nor read.
  for (std::size_t i = 0; i < kCustomLabelLength; ++i) io.Char(d.customLabel1[i]);
  for (std::size_t i = 0; i < kCustomLabelLength; ++i) io.Char(d.customLabel2[i]);
  io.Byte(d.decimalPlaces);
  io.Byte(d.curveControl);
  io.Byte(d.curvePointCount);
  for (float& f : d.variableRanges) io.Float(f);
  for (float& f : d.scaledRanges) io.Float(f);
  io.Byte(d.ao1Source);
  io.Float(d.ao1SourceLow);
  io.Float(d.ao1SourceHigh);
  io.Float(d.ao1OutputLow);
  io.Float(d.ao1OutputHigh);
  io.Byte(d.ao1FailMode);
  io.Byte(d.ao1HoldTime);
  io.Byte(d.ao2Source);
  io.Float(d.ao2SourceLow);
  io.Float(d.ao2SourceHigh);
  io.Float(d.ao2OutputLow);
  io.Float(d.ao2OutputHigh);
  io.Byte(d.ao2FailMode);
  io.Byte(d.ao2HoldTime);
  io.Byte(d.ao3Source);
  io.Float(d.ao3SourceLow);
  io.Float(d.ao3SourceHigh);
  io.Float(d.ao3OutputLow);
  io.Float(d.ao3OutputHigh);
  io.Byte(d.ao3FailMode);
  io.Byte(d.ao3HoldTime);
  io.Byte(d.alarm1Mode);
  io.Byte(d.alarm1Source);
  io.Byte(d.alarm1Delay);
  io.Float(d.alarm1Deadband);
  io.Float(d.alarm1TripPoint);
  io.Byte(d.alarm1FaultMask);
  io.Byte(d.alarm2Mode);
  io.Byte(d.alarm2Source);
  io.Byte(d.alarm2Delay);
  io.Float(d.alarm2Deadband);
  io.Float(d.alarm2TripPoint);
  io.Byte(d.alarm2FaultMask);
  io.Byte(d.modbusAddress);
  io.Byte(d.modbusBaudIndex);
  io.Byte(d.modbusWordOrder);
  io.Byte(d.modbusParity);
  for (BYTE& b : d.alarm1StatusMask) io.Byte(b);
  for (BYTE& b : d.alarm2StatusMask) io.Byte(b);
  for (std::size_t i = 0; i < kTagLength; ++i) io.Char(d.tag[i]);
  io.Byte(d.modbusFailMode);
  io.Float(d.modbusPresetValue);
  io.Byte(d.modbusAlwaysAcquire);
}

struct RecordWriter {
  CArchive& ar;
  void Byte(BYTE& value) { ar << value; }
  void Char(char& value) { ar << static_cast<BYTE>(value); }
  void Float(float& value) { ar << value; }
};

// A float that is no number (NaN, an infinity) would reach the pages as a
// text no edit takes back, and the module as it is: its field keeps what it
// held, the rest of the record is read, and the file is then refused.
struct FloatReader {
  CArchive& ar;
  bool refused = false;
  void Float(float& value) {
    float read = 0.0f;
    ar >> read;
    if (std::isfinite(read)) {
      value = read;
    } else {
      refused = true;
    }
  }
  void ThrowIfRefused() const {
    if (refused) throw CArchiveException(CArchiveException::badValue);
  }
};

struct RecordReader : FloatReader {
  void Byte(BYTE& value) { ar >> value; }
  void Char(char& value) {
    BYTE byte = 0;
    ar >> byte;
    value = static_cast<char>(byte);
  }
};

// Byte values come as words of which only the low byte is kept.
struct LegacyRecordReader : FloatReader {
  void Byte(BYTE& value) {
    WORD word = 0;
    ar >> word;
    value = static_cast<BYTE>(word & 0xFF);
  }
  void Char(char& value) {
    BYTE byte = 0;
    Byte(byte);
    value = static_cast<char>(byte);
  }
};

}  // namespace

void CTEPConfigurationDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    RecordWriter writer{ar};
    VisitRecord(*this, writer);
  } else if (ar.GetFile()->GetLength() == kLegacyConfigRecordSize) {
    LoadLegacyConfiguration(ar);
  } else {
    LoadConfiguration(ar);
  }
}

void CTEPConfigurationDoc::LoadConfiguration(CArchive& ar) {
  RecordReader reader{{ar}};
  VisitRecord(*this, reader);
  tag[kTagLength] = '\0';
  reader.ThrowIfRefused();
}

void CTEPConfigurationDoc::LoadLegacyConfiguration(CArchive& ar) {
  LegacyRecordReader reader{{ar}};
  VisitRecord(*this, reader);
  tag[kTagLength] = '\0';
  reader.ThrowIfRefused();
}
