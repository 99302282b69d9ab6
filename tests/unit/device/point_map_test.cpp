// The program's point map against the simulated module's, and the upload and
// download lists: their order, their lengths by software revision, the fields
// they point at and the values they carry.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "device/point_map.h"
#include "device/transfer_lists.h"
#include "tests/support/test_support.h"
#include "tools/tep-sim/point_map.h"

namespace {

using tep::PointNumber;
using tep::PointTableEntry;
using tep::PointType;
using tep::PointWidth;

// Translates the program's width into the simulator's so the two tables can be compared. The
// switch has no default, which lets a compiler warn about a width added later; Bytes leaves the
// switch and takes the final return.
tepsim::ValueKind SimKind(PointWidth width) {
  switch (width) {
    case PointWidth::U8: return tepsim::ValueKind::U8;
    case PointWidth::U16: return tepsim::ValueKind::U16;
    case PointWidth::U24: return tepsim::ValueKind::U24;
    case PointWidth::U32: return tepsim::ValueKind::U32;
    case PointWidth::Float: return tepsim::ValueKind::Float;
    case PointWidth::Bytes: break;
  }
  return tepsim::ValueKind::Bytes;
}

// Both tables describe the same module: every point the program uses exists
// in the simulator with the same width, from the same revision, and allows
// what the program does with it; and the simulator has no point the program
// does not know.
TEST(PointMap, AgreesWithTheSimulatedModule) {
  for (const tep::PointDescription& ours : tep::PointMap()) {
    SCOPED_TRACE("point " + std::to_string(ours.number));
    const tepsim::PointInfo* sim = tepsim::FindPoint(ours.number);
    // Fatal, because the checks below dereference sim.
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(sim->kind, SimKind(ours.width));
    EXPECT_EQ(sim->width, ours.size);
    EXPECT_EQ(sim->minFirmware, ours.minFirmware);
    // The rights must be equal, not just sufficient: a simulator that allowed a write the program
    // never makes would fail here too.
    EXPECT_EQ(tepsim::CanRead(sim->access), tep::ProgramReads(ours.use));
    EXPECT_EQ(tepsim::CanWrite(sim->access), tep::ProgramWrites(ours.use));
  }
  // The other direction: a point that only the simulator knows would pass the loop above unseen.
  for (const tepsim::PointInfo& sim : tepsim::PointTable()) {
    EXPECT_NE(tep::DescribePoint(sim.number), nullptr) << "point " << sim.number;
  }
  // The two loops prove that each table's numbers occur in the other, but not that they occur
  // once. If one table listed point 11 twice, both loops would pass and the sizes would differ.
  EXPECT_EQ(tep::PointMap().size(), tepsim::PointTable().size());
}

TEST(PointMap, NumbersTheProgramNeverUsesAreUnknown) {
  // Many of these numbers lie right beside used ones: 10 comes just before point 11, and 35 just
  // after point 34.
  for (const PointNumber number : {0, 10, 35, 96, 98, 102, 111, 256, 263, 264, 267, 271, 522, 778, 783, 786,
                                   1024, 1031, 1040, 1049, 1280, 1287, 1295, 1309, 1312, 1536, 1544, 1792,
                                   1800, 0xFFFF}) {
    EXPECT_EQ(tep::DescribePoint(number), nullptr) << number;
    // Asked with the highest revision, so a firmware gate cannot be the reason for the refusal.
    EXPECT_FALSE(tep::PointExists(number, 0xFFFF)) << number;
  }
}

TEST(PointMap, FirmwareGatesAtTheirBoundaries) {
  struct Gate {
    PointNumber point;
    // The last revision that lacks the point; the next one must have it. For point 103 that is
    // 0x308 without and 0x309 with.
    std::uint16_t lastWithout;
  };
  const Gate gates[] = {{1032, 0x1FF}, {1048, 0x1FF}, {1310, 0x1FF}, {1311, 0x1FF}, {1541, 0x2FF},
                        {1542, 0x2FF}, {1543, 0x2FF}, {103, 0x308}};
  for (const Gate& gate : gates) {
    EXPECT_FALSE(tep::PointExists(gate.point, 0)) << gate.point;
    EXPECT_FALSE(tep::PointExists(gate.point, gate.lastWithout)) << gate.point;
    // The addition is done in int, so the result is cast back to the 16 bits of a revision.
    EXPECT_TRUE(tep::PointExists(gate.point, static_cast<std::uint16_t>(gate.lastWithout + 1))) << gate.point;
    EXPECT_TRUE(tep::PointExists(gate.point, 0xFFFF)) << gate.point;
  }
  // Points without a gate exist even at revision 0, which the gated ones above must refuse.
  EXPECT_TRUE(tep::PointExists(tep::point::kSoftwareRevision, 0));
  EXPECT_TRUE(tep::PointExists(tep::point::kTag, 0));
}

// The simulator turns the command register's values into names; ours must
// mean the same values.
TEST(ModuleCommand, ValuesAsTheModuleNamesThem) {
  using tep::ModuleCommand;
  const std::pair<ModuleCommand, const char*> commands[] = {
      {ModuleCommand::Normal, "Normal"},
      {ModuleCommand::ConfigurationWrite, "ConfigurationWrite"},
      {ModuleCommand::FixLowAO1, "FixLowAO1"},
      {ModuleCommand::FixUpperAO1, "FixUpperAO1"},
      {ModuleCommand::FixCurrentAO1, "FixCurrentAO1"},
      {ModuleCommand::FixLowAO2, "FixLowAO2"},
      {ModuleCommand::FixUpperAO2, "FixUpperAO2"},
      {ModuleCommand::FixCurrentAO2, "FixCurrentAO2"},
      {ModuleCommand::FixLowAO3, "FixLowAO3"},
      {ModuleCommand::FixUpperAO3, "FixUpperAO3"},
      {ModuleCommand::FixCurrentAO3, "FixCurrentAO3"},
      {ModuleCommand::DefaultCalibration, "DefaultCalibration"},
      {ModuleCommand::DefaultConfiguration, "DefaultConfiguration"},
  };
  // Goes through the numeric value: the enumerator is cast to the byte that would be sent, and the
  // simulator names that byte. Swapped values in either table show up as a wrong name.
  for (const auto& [command, name] : commands) {
    EXPECT_EQ(tepsim::CommandName(static_cast<std::uint8_t>(command)), name);
  }
  // The helpers pick a command by output number, so each is tried on outputs 1 to 3. For output 2,
  // FixLowCommand must give the byte the simulator calls "FixLowAO2".
  for (unsigned output = 1; output <= 3; ++output) {
    const std::string ao = "AO" + std::to_string(output);
    EXPECT_EQ(tepsim::CommandName(static_cast<std::uint8_t>(tep::FixLowCommand(output))), "FixLow" + ao);
    EXPECT_EQ(tepsim::CommandName(static_cast<std::uint8_t>(tep::FixUpperCommand(output))), "FixUpper" + ao);
    EXPECT_EQ(tepsim::CommandName(static_cast<std::uint8_t>(tep::FixCurrentCommand(output))), "FixCurrent" + ao);
  }
}

class TransferLists : public ::testing::Test {
 protected:
  // The document's constructor puts its untitled path in the recent-file list.
  testsupport::ScopedRegistryDir registry_;
  // Must stay below registry_: members are built in order of declaration and destroyed in reverse,
  // so the document is created and destroyed while the private registry is in place.
  std::unique_ptr<CTEPConfigurationDoc> doc_ = CTEPConfigurationDoc::CreateObject();

  // One expected list entry. The field is an address inside doc_, so it is valid only as long as
  // the fixture's document lives.
  struct Expected {
    PointNumber point;
    PointType type;
    const void* field;
  };

  // The upload order, each point with its type and the field it fills.
  std::vector<Expected> UploadOrder() const {
    // The method is const, but the document behind the unique_ptr is not, so the fields' addresses
    // can be taken through a plain reference.
    CTEPConfigurationDoc& d = *doc_;
    constexpr PointType U8 = PointType::U8;
    constexpr PointType F = PointType::Float;
    // The full list has 71 entries. The first 64 exist at any revision; the last 7 are gated, four
    // from 0x200 and three from 0x300. Because the gated ones stand at the end in order of
    // revision, the list for older firmware is this one cut short. A new gated point has to keep
    // that order.
    return {
        {11, F, &d.variableRanges[0]}, {12, F, &d.variableRanges[1]}, {13, F, &d.variableRanges[2]},
        {14, F, &d.variableRanges[3]}, {15, F, &d.variableRanges[4]}, {16, F, &d.variableRanges[5]},
        {17, F, &d.variableRanges[6]}, {18, F, &d.variableRanges[7]},
        {1281, U8, &d.hartPollingAddress}, {1282, U8, &d.hartMode}, {1283, U8, &d.hartRetries},
        {1284, U8, &d.hartMasterFlags}, {1793, U8, &d.displaySources},
        {258, U8, &d.ao1Source}, {259, F, &d.ao1SourceLow}, {260, F, &d.ao1SourceHigh},
        {261, F, &d.ao1OutputLow}, {262, F, &d.ao1OutputHigh}, {268, U8, &d.ao1FailMode},
        {514, U8, &d.ao2Source}, {515, F, &d.ao2SourceLow}, {516, F, &d.ao2SourceHigh},
        {517, F, &d.ao2OutputLow}, {518, F, &d.ao2OutputHigh}, {524, U8, &d.ao2FailMode},
        {1025, U8, &d.alarm1Mode}, {1026, U8, &d.alarm1Source}, {1027, F, &d.alarm1TripPoint},
        {1028, F, &d.alarm1Deadband}, {1029, U8, &d.alarm1Delay}, {1030, U8, &d.alarm1FaultMask},
        {1041, U8, &d.alarm2Mode}, {1042, U8, &d.alarm2Source}, {1043, F, &d.alarm2TripPoint},
        {1044, F, &d.alarm2Deadband}, {1045, U8, &d.alarm2Delay}, {1046, U8, &d.alarm2FaultMask},
        {22, U8, &d.curveControl}, {21, U8, &d.curvePointCount},
        {1537, U8, &d.modbusAddress}, {1538, U8, &d.modbusBaudIndex}, {1539, U8, &d.modbusWordOrder},
        {1540, U8, &d.modbusParity},
        {1794, PointType::Bytes5, d.customLabel1.data()}, {1797, U8, &d.displayFlags}, {1795, U8, &d.decimalPlaces},
        {770, U8, &d.ao3Source}, {771, F, &d.ao3SourceLow}, {772, F, &d.ao3SourceHigh},
        {773, F, &d.ao3OutputLow}, {774, F, &d.ao3OutputHigh}, {780, U8, &d.ao3FailMode},
        {27, F, &d.scaledRanges[0]}, {28, F, &d.scaledRanges[1]}, {29, F, &d.scaledRanges[2]},
        {30, F, &d.scaledRanges[3]}, {31, F, &d.scaledRanges[4]}, {32, F, &d.scaledRanges[5]},
        {33, F, &d.scaledRanges[6]}, {34, F, &d.scaledRanges[7]},
        {1799, PointType::Bytes5, d.customLabel2.data()},
        {270, U8, &d.ao1HoldTime}, {526, U8, &d.ao2HoldTime}, {782, U8, &d.ao3HoldTime},
        {1310, PointType::Bytes5, d.listenSlaveAddress.data()}, {1311, U8, &d.listenTimeout},
        {1032, PointType::Bytes6, d.alarm1StatusMask.data()}, {1048, PointType::Bytes6, d.alarm2StatusMask.data()},
        {1541, U8, &d.modbusFailMode}, {1542, F, &d.modbusPresetValue}, {1543, U8, &d.modbusAlwaysAcquire},
    };
  }

  std::vector<Expected> DownloadOrder() const {
    std::vector<Expected> order = UploadOrder();
    // The download is the upload plus the tag. The scaled ranges end at index 59, so the tag takes
    // index 60 and customLabel2 moves from 60 to 61, giving 72 entries.
    order.insert(order.begin() + 60, Expected{107, PointType::Bytes8, doc_->tag.data()});
    return order;
  }
};

TEST_F(TransferLists, UploadOrderTypesAndFields) {
  // The first revision at which the whole list goes; at 0x2FF the last three entries would be
  // missing and the sizes would differ.
  doc_->firmwareRevision = 0x300;
  const std::vector<PointTableEntry> list = tep::BuildUploadList(*doc_);
  const std::vector<Expected> expected = UploadOrder();
  // Fatal, because the loop indexes both lists by the same position.
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].point, expected[i].point) << "entry " << i;
    EXPECT_EQ(list[i].type, expected[i].type) << "entry " << i;
    EXPECT_EQ(list[i].Address(), expected[i].field) << "entry " << i;
  }
}

// Numbers by value as they stood when the list was built; byte arrays by
// address, so they send what the field holds when the entry's turn comes.
TEST_F(TransferLists, DownloadCarriesValuesAndAddresses) {
  CTEPConfigurationDoc& d = *doc_;
  d.firmwareRevision = 0x309;
  std::vector<Expected> expected = DownloadOrder();
  // A distinct value in every number field.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The cast is allowed because the pointer leads to a field of the non-const document; Expected
    // merely stores it as const.
    void* field = const_cast<void*>(expected[i].field);
    // The index makes the value distinct, so two swapped fields are noticed. The highest index is
    // 71, and 0x40 + 71 is 0x87, which still fits a byte.
    if (expected[i].type == PointType::U8) *static_cast<BYTE*>(field) = static_cast<BYTE>(0x40 + i);
    // Multiples of 1.5 this small are exact in a float, so the comparison below can use plain
    // equality.
    if (expected[i].type == PointType::Float) *static_cast<float*>(field) = -1.5f * static_cast<float>(i + 1);
  }
  // Built after the fields are filled and before the two changes below; that order is what the
  // test is about.
  const std::vector<PointTableEntry> list = tep::BuildDownloadList(d);
  // Changed after the list was built, and the list must not notice. hartMode is entry 9 and must
  // still carry 0x49; alarm2TripPoint is entry 33 and must still carry -51.
  d.hartMode = 0;
  d.alarm2TripPoint = 12345.0f;

  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(list[i].point, expected[i].point);
    EXPECT_EQ(list[i].type, expected[i].type);
    switch (expected[i].type) {
      case PointType::U8: EXPECT_EQ(list[i].ByteValue(), 0x40 + i); break;
      case PointType::Float: EXPECT_EQ(list[i].FloatValue(), -1.5f * static_cast<float>(i + 1)); break;
      default: EXPECT_EQ(list[i].Address(), expected[i].field); break;
    }
  }
  // The tag's 8 characters, not its terminating NUL.
  EXPECT_EQ(list[60].point, tep::point::kTag);
  EXPECT_EQ(tep::PointTypeSize(list[60].type), 8u);
}

TEST_F(TransferLists, LengthsByFirmwareRevision) {
  struct Case {
    std::uint16_t revision;
    std::size_t upload;
    PointNumber lastPoint;
  };
  // The revisions stand in pairs around each gate: 0x1FF to 0x200 adds four entries, 0x2FF to
  // 0x300 adds three. 0x308 to 0x309 adds none, although point 103 begins there, because that
  // point is in neither list.
  const Case cases[] = {{0x0000, 64, 782},  {0x01FF, 64, 782},  {0x0200, 68, 1048}, {0x02FF, 68, 1048},
                        {0x0300, 71, 1543}, {0x0308, 71, 1543}, {0x0309, 71, 1543}, {0xFFFF, 71, 1543}};
  for (const Case& c : cases) {
    SCOPED_TRACE("revision " + std::to_string(c.revision));
    doc_->firmwareRevision = c.revision;
    const auto upload = tep::BuildUploadList(*doc_);
    const auto download = tep::BuildDownloadList(*doc_);
    EXPECT_EQ(upload.size(), c.upload);
    // The length functions work from the revision alone and must agree with the lists actually
    // built.
    EXPECT_EQ(tep::UploadListLength(c.revision), c.upload);
    // The extra entry is the tag, which has no gate, so the difference is one at each revision.
    EXPECT_EQ(download.size(), c.upload + 1);
    EXPECT_EQ(tep::DownloadListLength(c.revision), c.upload + 1);
    // Calling back() on an empty vector is undefined, so the test stops here first.
    ASSERT_FALSE(upload.empty());
    EXPECT_EQ(upload.back().point, c.lastPoint);
    EXPECT_EQ(download.back().point, c.lastPoint);
    // Exactly the module's points of that revision go.
    for (const PointTableEntry& entry : download) {
      EXPECT_TRUE(tep::PointExists(entry.point, c.revision)) << entry.point;
    }
    const auto whole = DownloadOrder();
    // The entries that were cut off must be missing from the module as well, or the list stopped
    // too early. At 0x200 the download has 69 entries, and indexes 69 to 71 are points 1541 to
    // 1543, which start at 0x300.
    for (std::size_t i = download.size(); i < whole.size(); ++i) {
      EXPECT_FALSE(tep::PointExists(whole[i].point, c.revision)) << whole[i].point;
    }
  }
}

// Every entry moves its point as the map describes it, in the direction the
// program uses it.
TEST_F(TransferLists, EntryTypesMatchThePointMap) {
  // The highest revision passes the gates, so the lists checked below are the complete ones.
  doc_->firmwareRevision = 0xFFFF;
  const auto check = [](const std::vector<PointTableEntry>& list, bool upload) {
    for (const PointTableEntry& entry : list) {
      SCOPED_TRACE("point " + std::to_string(entry.point));
      const tep::PointDescription* description = tep::DescribePoint(entry.point);
      // A fatal failure returns from the lambda alone, so the download list is still checked when
      // the upload list fails.
      ASSERT_NE(description, nullptr);
      // Uploading reads from the module and downloading writes to it, so the direction decides
      // which right the map must grant.
      EXPECT_TRUE(upload ? tep::ProgramReads(description->use) : tep::ProgramWrites(description->use));
      EXPECT_EQ(description->size, tep::PointTypeSize(entry.type));
      // The lists carry bytes, floats and byte arrays. Whatever is neither a byte array nor a
      // float is taken as U8, and a wider point among them would fail the comparison with the map.
      const PointWidth width = tep::IsByteArray(entry.type) ? PointWidth::Bytes
                               : entry.type == PointType::Float ? PointWidth::Float
                                                                : PointWidth::U8;
      EXPECT_EQ(description->width, width);
    }
  };
  check(tep::BuildUploadList(*doc_), true);
  check(tep::BuildDownloadList(*doc_), false);
}

}  // namespace
