// The Custom Curve page in the view's sheet: its enabling, radio marks and
// grid, its data exchange, the source radios, the point count's edit and
// spin, and the grid's edits into the table.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "pages/configuration_pages.h"
#include "framework/float_grid.h"
#include "platform/ui/message_box.h"
#include "resources/resource_ids.h"
#include "tests/gui/page_fixture.h"
#include "document/operation_state.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;

constexpr const char* kBytePrompt = "Enter an integer between 0 and 255.";
constexpr int kRadios[] = {
    res::IDC_CURVE_SOURCE_PV,        res::IDC_CURVE_SOURCE_SV,        res::IDC_CURVE_SOURCE_TV,
    res::IDC_CURVE_SOURCE_QV,        res::IDC_CURVE_SOURCE_SCALED_PV, res::IDC_CURVE_SOURCE_SCALED_SV,
    res::IDC_CURVE_SOURCE_SCALED_TV, res::IDC_CURVE_SOURCE_SCALED_QV,
};

// Row r of a test table: a point no other row has.
CurvePoint Point(std::size_t row) { return {static_cast<float>(row) + 0.5f, 100.0f - 2.0f * static_cast<float>(row)}; }

class CustomCurvePage : public guitest::PageFixture<&CTEPConfigurationView::linearisationPage> {
 protected:
  CQIIFloatGrid& Grid() const { return Item<CQIIFloatGrid>(res::IDC_CURVE_GRID); }

  void FillTable() {
    for (std::size_t row = 0; row < page->table.size(); ++row) page->table[row] = Point(row);
  }

  // Types `text` into a cell of the grid (rows and columns from 1) and ends
  // the edit as Enter does.
  void TypeInCell(int row, int column, const wxString& text) {
    CQIIFloatGrid& grid = Grid();
    grid.SetGridCursor(row - 1, column - 1);
    grid.EnableCellEditControl();
    ASSERT_TRUE(grid.IsCellEditControlShown());
    wxGridCellEditor* editor = grid.GetCellEditor(row - 1, column - 1);
    auto* edit = dynamic_cast<wxTextCtrl*>(editor->GetWindow());
    editor->DecRef();
    ASSERT_NE(edit, nullptr);
    edit->SetValue(text);
    grid.DisableCellEditControl();
    guitest::ProcessPendingAndIdle();
  }
};

TEST_F(CustomCurvePage, UpdateControlsShowsStateSourceAndRows) {
  struct Case {
    int state;
    BYTE source;
    BYTE pointCount;
    bool enabled;
    std::vector<int> radios;
    int rows;
  };
  const Case cases[] = {
      {Idle, VariableSource::PV, 2, true, {res::IDC_CURVE_SOURCE_PV}, 2},
      // A download runs on the timer chain with the page open.
      {Downloading, VariableSource::ScaledSV, 10, true, {res::IDC_CURVE_SOURCE_SCALED_SV}, 10},
      {MonitoringHart, VariableSource::QV, 3, false, {res::IDC_CURVE_SOURCE_QV}, 3},
      {MonitoringVariables, VariableSource::ScaledQV, 128, false, {res::IDC_CURVE_SOURCE_SCALED_QV}, 128},
      {Idle, VariableSource::CustomCurveVariable, 0, true, {}, 0},
      {Idle, 0x45, 1, true, {}, 1},
      // Counts the table cannot hold show its 128 rows.
      {Idle, VariableSource::TV, 129, true, {res::IDC_CURVE_SOURCE_TV}, 128},
      {Idle, VariableSource::TV, 200, true, {res::IDC_CURVE_SOURCE_TV}, 128},
      {Idle, VariableSource::TV, 255, true, {res::IDC_CURVE_SOURCE_TV}, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " source " << int{c.source} << " count "
                                    << int{c.pointCount});
    view->operationState = c.state;
    page->curveSource = c.source;
    page->pointCount = c.pointCount;
    FillTable();
    page->UpdateControls();
    EXPECT_EQ(page->IsEnabled(), c.enabled);
    EXPECT_EQ(Marked(kRadios), c.radios);
    EXPECT_EQ(Grid().GetRowCount(), c.rows);
    EXPECT_EQ(Text(res::IDC_POINT_COUNT), std::to_string(c.pointCount));
    if (c.rows > 0) {
      const auto last = static_cast<std::size_t>(c.rows - 1);
      EXPECT_EQ(Grid().GetCell(1, 1), Point(0).x);
      EXPECT_EQ(Grid().GetCell(c.rows, 2), Point(last).y);
      EXPECT_EQ(Grid().GetCellValue(c.rows - 1, 0), CQIIFloatGrid::FormatValue(Point(last).x));
    }
  }
}

TEST_F(CustomCurvePage, ShowsTheDocumentWhenActivated) {
  view->propertySheet->SetSelection(0);
  document.curveControl = 0x80 | VariableSource::ScaledTV;
  document.curvePointCount = 200;  // as a file or the module may give
  for (std::size_t row = 0; row < document.curveTable.size(); ++row) document.curveTable[row] = Point(row);
  view->UpdateViewFromDocument();
  ShowPage(*page);
  EXPECT_TRUE(Item<wxCheckBox>(res::IDC_CURVE_ENABLED).GetValue());
  EXPECT_EQ(Marked(kRadios), std::vector<int>{res::IDC_CURVE_SOURCE_SCALED_TV});
  EXPECT_EQ(Text(res::IDC_POINT_COUNT), "200");
  EXPECT_EQ(Grid().GetRowCount(), 128);
  EXPECT_EQ(Grid().GetCell(128, 1), Point(127).x);
  EXPECT_EQ(Grid().GetCell(128, 2), Point(127).y);
  // The whole table goes back to the document unchanged.
  view->UpdateDocumentFromView();
  EXPECT_EQ(document.curvePointCount, 200);
  EXPECT_EQ(document.curveTable[127], Point(127));
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(CustomCurvePage, ExchangesItsControlsBothWays) {
  page->curveValueText = "12.500000";
  page->pointCount = 17;
  page->tableFilePath = "/home/user/curve.csv";
  page->curveEnabled = 1;
  ASSERT_TRUE(page->UpdateData(false));
  EXPECT_EQ(Text(res::IDC_CURVE_VALUE), "12.500000");
  EXPECT_EQ(Text(res::IDC_POINT_COUNT), "17");
  EXPECT_EQ(Text(res::IDC_TABLE_FILE_PATH), "/home/user/curve.csv");
  EXPECT_TRUE(Item<wxCheckBox>(res::IDC_CURVE_ENABLED).GetValue());

  // ChangeValue: the text without the edit's change handler.
  Item<wxTextCtrl>(res::IDC_CURVE_VALUE).ChangeValue("-1.000000");
  Item<wxTextCtrl>(res::IDC_POINT_COUNT).ChangeValue("255");
  Item<wxTextCtrl>(res::IDC_TABLE_FILE_PATH).ChangeValue("/tmp/other.csv");
  Item<wxCheckBox>(res::IDC_CURVE_ENABLED).SetValue(false);
  ASSERT_TRUE(page->UpdateData(true));
  EXPECT_EQ(page->curveValueText, "-1.000000");
  EXPECT_EQ(page->pointCount, 255);
  EXPECT_EQ(page->tableFilePath, "/tmp/other.csv");
  EXPECT_EQ(page->curveEnabled, 0);

  for (const char* refused : {"256", "-1", "", "abc", "2.5"}) {
    SCOPED_TRACE(refused);
    page->pointCount = 9;
    Item<wxTextCtrl>(res::IDC_POINT_COUNT).ChangeValue(refused);
    ExpectExchangeRefused(kBytePrompt);
    EXPECT_EQ(page->pointCount, 9);
  }
}

TEST_F(CustomCurvePage, PointCountEditTakesEveryChangeAndTheGridFollowsTwoTo128) {
  struct Case {
    const char* typed;
    BYTE count;  // pointCount after the change
    int rows;
    bool prompted;
  };
  const Case cases[] = {
      {"5", 5, 5, false},   {"128", 128, 128, false}, {"2", 2, 2, false},    {"1", 1, 10, false},
      {"0", 0, 10, false},  {"200", 200, 10, false},  {"300", 10, 10, true}, {"", 10, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs.Clear();
    page->pointCount = 10;
    page->UpdateControls();
    if (c.prompted) dialogs.Expect(Answer::Button(IDOK));
    Item<wxTextCtrl>(res::IDC_POINT_COUNT).SetValue(c.typed);  // as typed: the change handler runs
    EXPECT_EQ(page->pointCount, c.count);
    EXPECT_EQ(Grid().GetRowCount(), c.rows);
    ASSERT_EQ(dialogs.Records().size(), c.prompted ? 1u : 0u);
    if (c.prompted) {
      EXPECT_EQ(dialogs.Records()[0].message, kBytePrompt);
    }
  }
  // The document learns of it only at the next exchange.
  EXPECT_EQ(document.curvePointCount, kMinCurvePoints);
}

TEST_F(CustomCurvePage, ARefusedCountKeepsTheCountShownNotWhatItsFirstKeysMade) {
  struct Case {
    const char* typed;  // key by key into the emptied edit
    BYTE count;         // pointCount afterwards
    int prompts;
  };
  const Case cases[] = {
      {"500", 7, 1},   // 5 and 50 were counts, 500 is none: 7, not 50
      {"1000", 7, 1},  // after 1, 10 and 100
      {"50", 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    page->pointCount = 7;
    page->UpdateControls();
    dialogs.Clear();
    for (int i = 0; i < c.prompts; ++i) dialogs.Expect(Answer::Button(IDOK));
    // The edit emptied as the user selects its text and types over it.
    Item<wxTextCtrl>(res::IDC_POINT_COUNT).ChangeValue("");
    Type(res::IDC_POINT_COUNT, c.typed);
    EXPECT_EQ(Text(res::IDC_POINT_COUNT), c.typed);
    EXPECT_EQ(page->pointCount, c.count);
    EXPECT_EQ(Grid().GetRowCount(), c.count);
    ASSERT_EQ(dialogs.Records().size(), static_cast<std::size_t>(c.prompts));
    for (const auto& record : dialogs.Records()) EXPECT_EQ(record.message, kBytePrompt);
  }
}

TEST_F(CustomCurvePage, SpinStepsTheCountWithinTwoTo128) {
  struct Case {
    BYTE start;
    bool up;
    BYTE count;
  };
  const Case cases[] = {
      {2, true, 3},     {3, false, 2},    {2, false, 2},     {127, true, 128}, {128, true, 128},
      {0, false, 2},    {0, true, 2},     {200, false, 128}, {200, true, 128}, {255, true, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.start} << (c.up ? " up" : " down"));
    page->pointCount = c.start;
    page->UpdateControls();
    Step(res::IDC_POINT_COUNT_SPIN, c.up);
    EXPECT_EQ(page->pointCount, c.count);
    EXPECT_EQ(Text(res::IDC_POINT_COUNT), std::to_string(c.count));
    EXPECT_EQ(Grid().GetRowCount(), c.count);
  }
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(CustomCurvePage, SourceRadiosSetTheSourceAndScaledOnesUpdateTheDocument) {
  for (std::size_t i = 0; i < std::size(kRadios); ++i) {
    const auto source = static_cast<BYTE>(i);
    const bool scaled = source >= VariableSource::ScaledPV;
    SCOPED_TRACE(testing::Message() << "source " << int{source});
    // From a source none of the radios has, so each click changes it.
    document.curveControl = VariableSource::CustomCurveVariable;
    page->curveSource = VariableSource::CustomCurveVariable;
    page->UpdateControls();
    dialogs.Clear();
    if (scaled) dialogs.Expect(Answer::Button(IDOK));
    Click(kRadios[i]);
    EXPECT_EQ(page->curveSource, source);
    ASSERT_EQ(dialogs.Records().size(), scaled ? 1u : 0u);
    EXPECT_EQ(document.curveControl, scaled ? source : BYTE{VariableSource::CustomCurveVariable});
    if (!scaled) continue;
    ExpectScalingNotice(dialogs.Records()[0]);
  }

  // A plain source reaches the document with the next exchange.
  Click(res::IDC_CURVE_SOURCE_PV);
  EXPECT_EQ(document.curveControl, VariableSource::ScaledQV);
  view->UpdateDocumentFromView();
  EXPECT_EQ(document.curveControl, VariableSource::PV);
}

TEST_F(CustomCurvePage, ScaledSourceShowsItsNoticeEveryTime) {
  Click(res::IDC_CURVE_SOURCE_PV);
  for (int click = 0; click < 2; ++click) {
    SCOPED_TRACE(click);
    dialogs.Clear();
    dialogs.Expect(Answer::Button(IDOK));
    Click(res::IDC_CURVE_SOURCE_SCALED_SV);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, kScalingNotice);
    EXPECT_EQ(page->curveSource, VariableSource::ScaledSV);
  }
  EXPECT_EQ(Marked(kRadios), std::vector<int>{res::IDC_CURVE_SOURCE_SCALED_SV});
}

TEST_F(CustomCurvePage, GridEditsGoIntoTheTableAtOnce) {
  page->pointCount = 3;
  FillTable();
  page->UpdateControls();
  const auto before = page->table;

  TypeInCell(2, 1, "12.5");
  TypeInCell(3, 2, "-0.25");
  TypeInCell(1, 1, "abc");  // refused by the grid: nothing reaches the table
  auto expected = before;
  expected[1].x = 12.5f;
  expected[2].y = -0.25f;
  EXPECT_EQ(page->table, expected);
  EXPECT_EQ(page->pointCount, 3);
  // The document learns of the edits only at the next exchange.
  EXPECT_NE(document.curveTable[1].x, 12.5f);
  view->UpdateDocumentFromView();
  EXPECT_EQ(document.curveTable[1].x, 12.5f);
  EXPECT_EQ(document.curveTable[2].y, -0.25f);
}

TEST_F(CustomCurvePage, GridToTableTakesTheShownRowsOnly) {
  struct Case {
    BYTE pointCount;
    std::size_t rowsTaken;
  };
  for (const Case c : {Case{3, 3}, Case{0, 0}, Case{128, 128}, Case{200, 128}, Case{255, 128}}) {
    SCOPED_TRACE(int{c.pointCount});
    page->pointCount = c.pointCount;
    page->table = {};
    page->UpdateControls();
    for (int row = 1; row <= CQIIFloatGrid::kMaxRowCount; ++row) {
      Grid().SetCell(row, 1, static_cast<float>(row));
      Grid().SetCell(row, 2, static_cast<float>(-row));
    }
    page->GridToTable();
    for (std::size_t row = 0; row < page->table.size(); ++row) {
      const CurvePoint expected = row < c.rowsTaken ? CurvePoint{static_cast<float>(row + 1),
                                                                 -static_cast<float>(row + 1)}
                                                    : CurvePoint{};
      ASSERT_EQ(page->table[row], expected) << "row " << row;
    }
  }
}

TEST_F(CustomCurvePage, Screenshot) {
  page->curveEnabled = 1;
  page->curveSource = VariableSource::ScaledPV;
  page->pointCount = 5;
  page->tableFilePath = "/home/user/Quillon/curve.csv";
  page->curveValueText = "42.125000";
  FillTable();
  page->UpdateControls();
  EXPECT_FALSE(guitest::SaveScreenshot(*page, "page_custom_curve").empty());
}

}  // namespace
