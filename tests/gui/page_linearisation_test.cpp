// The Custom Curve page in the view's sheet: its enabling, radio marks and
// grid, its data exchange, the source radios, the point count's edit and
// spin, and the grid's edits into the table; its buttons, the point count's
// check when the edit is left, and the curve files through its dialogs.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <wx/filefn.h>

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "document/data_folders.h"
#include "pages/configuration_pages.h"
#include "framework/float_grid.h"
#include "platform/ui/message_box.h"
#include "resources/resource_ids.h"
#include "platform/wx/sound_player.h"
#include "tests/gui/page_fixture.h"
#include "tests/unit/document/document_test_support.h"
#include "document/operation_state.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;
using guitest::DialogKind;
using guitest::DialogRecord;

// The prompt for a text that is no whole number from 0 to 255. The exchange, the edit's change
// handler and the check on leaving the edit are all expected to use these same words.
constexpr const char* kBytePrompt = "Enter an integer between 0 and 255.";
// The order is part of the tests: SourceRadiosSetTheSourceAndScaledOnesUpdateTheDocument uses a
// radio's index as its source value, so PV has to stay first and the scaled four have to stay
// last. Marked() results are compared against this list as well.
constexpr int kRadios[] = {
    res::IDC_CURVE_SOURCE_PV,        res::IDC_CURVE_SOURCE_SV,        res::IDC_CURVE_SOURCE_TV,
    res::IDC_CURVE_SOURCE_QV,        res::IDC_CURVE_SOURCE_SCALED_PV, res::IDC_CURVE_SOURCE_SCALED_SV,
    res::IDC_CURVE_SOURCE_SCALED_TV, res::IDC_CURVE_SOURCE_SCALED_QV,
};

// Row r of a test table: a point no other row has.
CurvePoint Point(std::size_t row) { return {static_cast<float>(row) + 0.5f, 100.0f - 2.0f * static_cast<float>(row)}; }

// The tests here reach the page as `page`, its owner as `view`, the data behind it as `document`
// and the boxes shown as `dialogs`. A test sets members of the page, calls UpdateControls to bring
// them to the controls, acts, and then compares members, controls and document separately, since
// they agree only after an exchange.
class CustomCurvePage : public guitest::PageFixture<&CTEPConfigurationView::linearisationPage> {
 protected:
  CQIIFloatGrid& Grid() const { return Item<CQIIFloatGrid>(res::IDC_CURVE_GRID); }

  // Fills the whole table and not just the rows within pointCount, so a test can also see whether
  // a row past the count was touched. Only the member changes: the grid shows the points after the
  // next UpdateControls.
  void FillTable() {
    for (std::size_t row = 0; row < page->table.size(); ++row) page->table[row] = Point(row);
  }

  // Types `text` into a cell of the grid (rows and columns from 1) and ends
  // the edit as Enter does.
  void TypeInCell(int row, int column, const wxString& text) {
    // The grid's wx side counts cells from 0 while GetCell, SetCell and the tests count from 1,
    // hence the two subtractions: cell (2, 1) here is wx cell (1, 0).
    guitest::TypeInCell(Grid(), row - 1, column - 1, text);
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
  // The two monitoring states disable the page, idle and downloading leave it enabled. A source
  // that has no radio, such as 0x45, marks none of them, and a count of 0 gives a grid without
  // rows.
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
    // The edit shows the count as it is even where the grid is cut: 200 reads "200" above 128
    // rows.
    EXPECT_EQ(Text(res::IDC_POINT_COUNT), std::to_string(c.pointCount));
    if (c.rows > 0) {
      // Table rows count from 0 and grid rows from 1. With 3 rows `last` is 2, and cell (3, 2) has
      // to hold Point(2).y, which is 96.
      const auto last = static_cast<std::size_t>(c.rows - 1);
      EXPECT_EQ(Grid().GetCell(1, 1), Point(0).x);
      EXPECT_EQ(Grid().GetCell(c.rows, 2), Point(last).y);
      // GetCellValue is the wx call and counts from 0, so this is the x of the last row again, now
      // as the text drawn in the cell and not as the stored number.
      EXPECT_EQ(Grid().GetCellValue(c.rows - 1, 0), CQIIFloatGrid::FormatValue(Point(last).x));
    }
  }
}

TEST_F(CustomCurvePage, ShowsTheDocumentWhenActivated) {
  // Goes to the sheet's first page before the document is changed, so that ShowPage below has to
  // bring the page up anew and fill it from the document.
  view->propertySheet->SetSelection(0);
  // One byte holds both settings: the top bit is the enabled box and the bits below it are the
  // source. The box and the radio are checked separately after the page is shown.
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
  // The count comes back as 200 and not as 128: showing the page limits the grid's rows, but
  // neither the member nor the document.
  EXPECT_EQ(document.curvePointCount, 200);
  EXPECT_EQ(document.curveTable[127], Point(127));
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(CustomCurvePage, ExchangesItsControlsBothWays) {
  page->curveValueText = "12.500000";
  page->pointCount = 17;
  page->tableFilePath = "/home/user/curve.csv";
  page->curveEnabled = 1;
  // UpdateData(false) copies members to controls, UpdateData(true) further down copies controls to
  // members and returns whether every text was accepted.
  ASSERT_TRUE(page->UpdateData(false));
  EXPECT_EQ(Text(res::IDC_CURVE_VALUE), "12.500000");
  EXPECT_EQ(Text(res::IDC_POINT_COUNT), "17");
  EXPECT_EQ(Text(res::IDC_TABLE_FILE_PATH), "/home/user/curve.csv");
  EXPECT_TRUE(Item<wxCheckBox>(res::IDC_CURVE_ENABLED).GetValue());

  // ChangeValue: the text without the edit's change handler.
  Item<wxTextCtrl>(res::IDC_CURVE_VALUE).ChangeValue("-1.000000");
  // 255 is the highest count the exchange takes. The limit of 128 is not its concern; that is
  // applied by the spin and on leaving the edit.
  Item<wxTextCtrl>(res::IDC_POINT_COUNT).ChangeValue("255");
  Item<wxTextCtrl>(res::IDC_TABLE_FILE_PATH).ChangeValue("/tmp/other.csv");
  // SetValue on a wxCheckBox sends no event, so the new state can reach curveEnabled only through
  // the exchange that follows.
  Item<wxCheckBox>(res::IDC_CURVE_ENABLED).SetValue(false);
  ASSERT_TRUE(page->UpdateData(true));
  EXPECT_EQ(page->curveValueText, "-1.000000");
  EXPECT_EQ(page->pointCount, 255);
  EXPECT_EQ(page->tableFilePath, "/tmp/other.csv");
  EXPECT_EQ(page->curveEnabled, 0);

  // The values next to the byte range on either side, an empty text, a word and a fraction. None
  // may be rounded, wrapped or read as 0.
  for (const char* refused : {"256", "-1", "", "abc", "2.5"}) {
    SCOPED_TRACE(refused);
    // 9 appears in none of the refused texts, so finding it afterwards shows that a refused
    // exchange leaves the member alone.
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
  // Three outcomes, each starting from 10. A count from 2 to 128 is taken and the grid follows.
  // Any other byte, such as 1 or 200, is taken into pointCount while the grid keeps its 10 rows. A
  // text that is no byte prompts, and both stay at 10.
  const Case cases[] = {
      {"5", 5, 5, false},   {"128", 128, 128, false}, {"2", 2, 2, false},    {"1", 1, 10, false},
      {"0", 0, 10, false},  {"200", 200, 10, false},  {"300", 10, 10, true}, {"", 10, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs.Clear();
    page->pointCount = 10;
    page->UpdateControls();
    // An answer is queued only where a box is due; the number of records checked below shows both
    // a missing box and one too many.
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

// The handler runs for each key, so typing 500 passes through 5 and 50, both valid counts that
// resize the grid. When the third key makes the text invalid, the count has to return to the 7
// last shown by UpdateControls, which means the page must remember that value apart from
// pointCount.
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
    // Only these keys run the change handler. The emptying above does not, otherwise the empty
    // text would bring up a prompt of its own and the expected number would be wrong.
    Type(res::IDC_POINT_COUNT, c.typed);
    // A refused text stays in the edit for the user to correct, so the edit may read "500" while
    // pointCount is 7. Leaving the edit is what brings the two together again.
    EXPECT_EQ(Text(res::IDC_POINT_COUNT), c.typed);
    EXPECT_EQ(page->pointCount, c.count);
    // The grid must go back with the count: after 500 it has 7 rows and not the 50 it had one key
    // earlier.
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
  // The result is always brought into 2 to 128, also from a start outside that range: 200 down
  // gives 128 and 0 up gives 2. A step must not wrap within the byte either, so 0 down gives 2 and
  // 255 up gives 128.
  const Case cases[] = {
      {2, true, 3},     {3, false, 2},    {2, false, 2},     {127, true, 128}, {128, true, 128},
      {0, false, 2},    {0, true, 2},     {200, false, 128}, {200, true, 128}, {255, true, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.start} << (c.up ? " up" : " down"));
    page->pointCount = c.start;
    // Puts the start count into the edit too, so member and edit agree before the step.
    page->UpdateControls();
    Step(res::IDC_POINT_COUNT_SPIN, c.up);
    EXPECT_EQ(page->pointCount, c.count);
    EXPECT_EQ(Text(res::IDC_POINT_COUNT), std::to_string(c.count));
    EXPECT_EQ(Grid().GetRowCount(), c.count);
  }
  // The records are not cleared between cases, so this one check covers every step above.
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(CustomCurvePage, SourceRadiosSetTheSourceAndScaledOnesUpdateTheDocument) {
  for (std::size_t i = 0; i < std::size(kRadios); ++i) {
    const auto source = static_cast<BYTE>(i);
    // The scaled sources are the values from ScaledPV upwards. A new source placed among them
    // would be treated as scaled here.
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
    // A scaled source is written to the document by the click itself, a plain one leaves the
    // document at the value set above. The whole byte is compared, so the enabled bit has to be
    // clear as well.
    EXPECT_EQ(document.curveControl, scaled ? source : BYTE{VariableSource::CustomCurveVariable});
    if (!scaled) continue;
    ExpectScalingNotice(dialogs.Records()[0]);
  }

  // A plain source reaches the document with the next exchange.
  Click(res::IDC_CURVE_SOURCE_PV);
  // The document still holds ScaledQV from the last round of the loop, although PV has just been
  // clicked.
  EXPECT_EQ(document.curveControl, VariableSource::ScaledQV);
  view->UpdateDocumentFromView();
  EXPECT_EQ(document.curveControl, VariableSource::PV);
}

TEST_F(CustomCurvePage, ScaledSourceShowsItsNoticeEveryTime) {
  // Starts from a plain source, so the first click below changes the source and the second one
  // repeats it.
  Click(res::IDC_CURVE_SOURCE_PV);
  // The second click lands on a radio that is already marked. The notice therefore has to depend
  // on the click and not on a change of curveSource.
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

  // Row 2, column 1 is table[1].x, and row 3, column 2 below is table[2].y. The two edits use
  // different rows and columns, so a swapped index would show.
  TypeInCell(2, 1, "12.5");
  TypeInCell(3, 2, "-0.25");
  // Refused by the grid with its prompt: nothing reaches the table.
  dialogs.Expect(Answer::Button(IDOK));
  // The text is no number, so the grid answers with its own prompt and table[0].x has to keep its
  // 0.5.
  TypeInCell(1, 1, "abc");
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, "Enter a number.");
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
    // Starts from zeros, so a row that GridToTable skipped can be told from one it copied.
    page->table = {};
    page->UpdateControls();
    // Sets all 128 rows whatever the count, including those the grid does not show. GridToTable
    // then has values it must leave out: with a count of 3 it takes {1, -1}, {2, -2} and {3, -3},
    // and table[3] stays {0, 0}.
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
  // Passes when SaveScreenshot returns something; the picture itself is not compared with
  // anything.
  EXPECT_FALSE(guitest::SaveScreenshot(*page, "page_custom_curve").empty());
}


TEST_F(CustomCurvePage, LeavingThePointCountLimitsItToTwoTo128) {
  struct Case {
    const char* typed;
    BYTE count;  // pointCount and the edit afterwards
    bool prompted;
  };
  // A valid byte is moved to the nearest limit without a prompt: 1 becomes 2 and 129 becomes 128.
  // A text that is no byte prompts once and the count goes back to 10.
  const Case cases[] = {
      {"1", 2, false},    {"0", 2, false},    {"2", 2, false},     {"128", 128, false},
      {"129", 128, false}, {"255", 128, false}, {"300", 10, true}, {"", 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    page->pointCount = 10;
    page->UpdateControls();
    dialogs.Clear();
    if (c.prompted) dialogs.Expect(Answer::Button(IDOK));
    // ChangeValue keeps the change handler out of it, so the check on leaving is the only one to
    // see the text and a refused text prompts just once.
    Item<wxTextCtrl>(res::IDC_POINT_COUNT).ChangeValue(c.typed);
    Leave(res::IDC_POINT_COUNT, res::IDC_CURVE_ENABLED);
    EXPECT_EQ(page->pointCount, c.count);
    // Unlike during typing, the edit's text is replaced here: "300" must read "10" afterwards.
    EXPECT_EQ(Text(res::IDC_POINT_COUNT), std::to_string(c.count));
    EXPECT_EQ(Grid().GetRowCount(), c.count);
    ASSERT_EQ(dialogs.Records().size(), c.prompted ? 1u : 0u);
    if (c.prompted) {
      EXPECT_EQ(dialogs.Records()[0].message, kBytePrompt);
    }
  }
}

TEST_F(CustomCurvePage, AGridEventForARowOutsideTheCountChangesNothing) {
  struct Case {
    BYTE pointCount;
    int row;
    int column;
    bool taken;
  };
  // The highest row taken is the smaller of the count and 128. With a count of 3, row 4 exists in
  // the table but is not shown and so is refused; with a count of 200, row 128 is taken and row
  // 129 would lie past the table's end.
  const Case cases[] = {
      {3, 1, 1, true},    {3, 3, 2, true},    {3, 0, 1, false},    {3, -1, 2, false},
      {3, 4, 1, false},   {3, 128, 2, false}, {200, 128, 2, true}, {200, 129, 1, false},
      {200, 200, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << int{c.pointCount} << " row " << c.row);
    page->pointCount = c.pointCount;
    FillTable();
    page->UpdateControls();
    auto expected = page->table;
    if (c.taken) {
      // Computed only for a taken row: for the others, row - 1 could lie outside the table.
      CurvePoint& point = expected[static_cast<std::size_t>(c.row - 1)];
      (c.column == 1 ? point.x : point.y) = -7.25f;
    }
    // No filled row holds -7.25, since each x ends in .5 and each y is whole, so a write to any
    // cell would show. The event is made by hand because the grid itself offers no edit in rows it
    // does not have.
    FloatGridEvent event(res::IDC_CURVE_GRID, c.row, c.column, -7.25f);
    event.SetEventObject(&Grid());
    // Sent through the grid so that it travels on to the page the way a real edit's event does.
    Grid().ProcessWindowEvent(event);
    EXPECT_EQ(page->table, expected);
  }
}

// The curve files through the page's dialogs, with the home folder in a
// folder of the test's own.
class CustomCurveFiles : public CustomCurvePage {
 protected:
  void SetUp() override {
    CustomCurvePage::SetUp();
    // Copies the text, as setenv below may invalidate the pointer from getenv. When HOME is not
    // set, oldHome_ stays empty and TearDown removes the variable again.
    if (const char* home = getenv("HOME")) oldHome_ = home;
    // A writable array, because mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/curve_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    setenv("HOME", pattern, 1);
    // Asked for after HOME has been changed, so that the folder lies inside the test's own home
    // and not in the user's.
    folder_ = DataFolder() / "Custom Curves";
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // HOME goes back before the folder is deleted, so it does not name a folder that is gone. The
    // base is torn down last, the reverse of SetUp.
    if (oldHome_) {
      setenv("HOME", oldHome_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    std::filesystem::remove_all(home_);
    CustomCurvePage::TearDown();
  }

  // File("") gives the curves' folder itself, which some tests use.
  std::filesystem::path File(const std::string& name) const { return folder_ / name; }
  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    // Binary, so "\r\n" is written exactly as given. The temporary stream closes at the end of the
    // statement, and the file is complete before the page opens it.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::filesystem::path& path) {
    // file_size throws for a file that does not exist, so a save that wrote nothing fails the test
    // here and does not read as an empty file.
    std::string bytes(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }

  // The file dialog opened in the curves' folder, and its filter shows the
  // file whatever the case of its ".csv".
  void ExpectCurveFileDialog(const DialogRecord& record, const std::string& name) const {
    EXPECT_EQ(record.kind, DialogKind::FileDialog);
    EXPECT_EQ(std::filesystem::path(record.directory), folder_);
    const std::string wildcard = record.wildcard;
    // A wildcard is a description, a bar and then patterns separated by semicolons:
    // "text|*.csv;*.CSV" leaves "*.csv;*.CSV".
    const std::string patterns = wildcard.substr(wildcard.find('|') + 1);
    bool shown = false;
    std::stringstream list(patterns);
    for (std::string pattern; std::getline(list, pattern, ';');) {
      // wxMatchWild minds the case, so "*.csv" alone would not show third_field.CSV or twenty.Csv.
      shown = shown || wxMatchWild(wxString::FromUTF8(pattern), wxString::FromUTF8(name));
    }
    EXPECT_TRUE(shown) << name << " hidden by " << wildcard;
  }

  // Answers the file dialog with `path` and, if `box` is given, the error box after it with OK. A
  // null `box` means the load must end without any box.
  void Load(const std::filesystem::path& path, const char* box) {
    dialogs.Clear();
    dialogs.Expect(Answer::Path(path.string()));
    if (box != nullptr) dialogs.Expect(Answer::Button(IDOK));
    Click(res::IDC_LOAD_TABLE);
    // A failed ASSERT leaves only this helper and the test goes on; here it keeps the code below
    // from reading a record that is not there.
    ASSERT_EQ(dialogs.Records().size(), box != nullptr ? 2u : 1u);
    ExpectCurveFileDialog(dialogs.Records()[0], path.filename().string());
    if (box != nullptr) {
      EXPECT_EQ(dialogs.Records()[1].message, box);
      EXPECT_EQ(dialogs.Records()[1].caption, "ERROR");
      EXPECT_EQ(dialogs.Records()[1].boxType, UINT{MB_OK | MB_ICONEXCLAMATION});
    }
  }

  void Save(const std::filesystem::path& path) {
    dialogs.Clear();
    dialogs.Expect(Answer::Path(path.string()));
    Click(res::IDC_SAVE_TABLE);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    // The name may have been given without its extension, so the filter is tried with the name the
    // file gets: "long" is checked as "long.csv".
    ExpectCurveFileDialog(dialogs.Records()[0], path.stem().string() + ".csv");
  }

  void Clear(int answer) {
    dialogs.Clear();
    dialogs.Expect(Answer::Button(answer));
    Click(res::IDC_CLEAR_TABLE);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, "Please confirm you want to do this?");
    EXPECT_EQ(dialogs.Records()[0].caption, "Clear custom curve table");
    EXPECT_EQ(dialogs.Records()[0].boxType, UINT{MB_YESNO | MB_ICONEXCLAMATION});
  }

 private:
  // Empty when HOME was not set, which is different from a HOME set to an empty text.
  std::optional<std::string> oldHome_;
  std::filesystem::path home_;
  std::filesystem::path folder_;
};

TEST_F(CustomCurveFiles, LoadTakesCompleteLinesUpTo128AndStopsAtABadOne) {
  std::string twoHundred;
  // The lines run from "0,0" to "199,-199", 72 more than the table holds.
  for (int i = 0; i < 200; ++i) twoHundred += std::to_string(i) + "," + std::to_string(-i) + "\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    BYTE count;
    std::vector<CurvePoint> points;  // rows 0.. as loaded
    const char* box;
  };
  // A line counts only when it ends in "\r\n", so lf_only.csv has none and the trailing "8,9" is
  // dropped without an error. A third field is ignored and an empty one reads as 0. A field may
  // have 20 characters but not 21; the points read before a bad line are kept, so twenty_one.csv
  // gives both one point and the error box.
  const Case cases[] = {
      {"default.csv", "0.000000,0.000000\r\n100.000000,100.000000\r\n", 2, {{0, 0}, {100, 100}}, nullptr},
      {"lf_only.csv", "1,2\n3,4\n", 0, {}, "Error reading file"},
      {"header.csv", "x,y\r\n1,2\r\n", 0, {}, "Error reading file"},
      {"third_field.CSV", "5,7,9\r\n,7\r\n8,9", 2, {{5, 7}, {0, 7}}, nullptr},
      {"twenty.Csv", "-1234567890123456.50,1\r\n", 1, {{-1234567890123456.5f, 1}}, nullptr},
      {"twenty_one.csv", "1,2\r\n-12345678901234567.50,1\r\n", 1, {{1, 2}}, "Error reading file"},
      {"two_hundred.csv", twoHundred, 128, {{0, 0}, {1, -1}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page->pointCount = 10;
    // Gives every row a known old value, against which the rows the load must not touch are
    // compared.
    FillTable();
    page->UpdateControls();
    Write(File(c.name), c.bytes);
    Load(File(c.name), c.box);
    EXPECT_EQ(page->pointCount, c.count);
    // The path is taken even when the load ends with an error.
    EXPECT_EQ(page->tableFilePath, File(c.name).string());
    // The page shows what was read.
    EXPECT_EQ(Text(res::IDC_TABLE_FILE_PATH), File(c.name).string());
    EXPECT_EQ(Text(res::IDC_POINT_COUNT), std::to_string(c.count));
    EXPECT_EQ(Grid().GetRowCount(), c.count);
    for (std::size_t row = 0; row < c.points.size(); ++row) {
      EXPECT_EQ(page->table[row], c.points[row]) << "row " << row;
      EXPECT_EQ(Grid().GetCell(static_cast<int>(row) + 1, 2), c.points[row].y) << "row " << row;
    }
    // Rows past the points read keep their values.
    if (c.count < 128) {
      // The first row past those read. After a load of nothing this is row 0 itself, and in
      // twenty_one.csv it is the row the bad line would have filled.
      EXPECT_EQ(page->table[c.count], Point(c.count));
    }
  }
  EXPECT_EQ(page->table[127], (CurvePoint{127, -127}));
}

TEST_F(CustomCurveFiles, SaveWritesTheGridsRowsAndNamesThePage) {
  // The default curve, typed into the grid over an older table.
  page->pointCount = 2;
  FillTable();
  page->UpdateControls();
  page->tableFilePath = "old.csv";
  // Puts "old.csv" into the edit, so the check after the save can tell that the edit was not
  // refreshed.
  page->UpdateData(false);
  // SetCell changes the grid only; the table still holds FillTable's points. The file can contain
  // these values only if the save takes the grid into the table first.
  Grid().SetCell(1, 1, 0.0f);
  Grid().SetCell(1, 2, 0.0f);
  Grid().SetCell(2, 1, 100.0f);
  Grid().SetCell(2, 2, 100.0f);
  Save(File("curve.csv"));
  EXPECT_EQ(Read(File("curve.csv")), "0.000000,0.000000\r\n100.000000,100.000000\r\n");
  EXPECT_EQ(page->tableFilePath, File("curve.csv").string());
  // The page's label takes the file's name without its extension, while the text on the sheet's
  // tab must stay as it was.
  EXPECT_EQ(page->GetLabel(), "Custom Table - curve");
  EXPECT_EQ(view->propertySheet->GetPageText(static_cast<size_t>(view->propertySheet->FindPage(page))),
            CPageLinearisation::kCaption);
  // Not refreshed: the edit shows the path at the next refresh.
  EXPECT_EQ(Text(res::IDC_POINT_COUNT), "2");
  EXPECT_EQ(Text(res::IDC_TABLE_FILE_PATH), "old.csv");

  // Cleared and loaded back: the same two points.
  Clear(IDYES);
  // Clearing has just set the same two points that are in the file. Others are put in their place
  // so that only a load that really read the file can bring them back.
  page->table[0] = {1, 1};
  page->table[1] = {2, 2};
  page->pointCount = 5;
  page->UpdateControls();
  Load(File("curve.csv"), nullptr);
  EXPECT_EQ(page->pointCount, 2);
  EXPECT_EQ(page->table[0], (CurvePoint{0, 0}));
  EXPECT_EQ(page->table[1], (CurvePoint{100, 100}));

  // A name without extension gets ".csv"; a count above the table saves its 128 rows.
  page->pointCount = 200;
  FillTable();
  page->UpdateControls();
  Save(File("long"));
  const std::string saved = Read(File("long.csv"));
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 128);
  // The last line is table row 127, that is 127.5 and -154, both written as FormatValue writes
  // them.
  EXPECT_TRUE(saved.ends_with(CQIIFloatGrid::FormatValue(Point(127).x) + "," +
                              CQIIFloatGrid::FormatValue(Point(127).y) + "\r\n"));
  EXPECT_EQ(page->GetLabel(), "Custom Table - long");
}

TEST_F(CustomCurveFiles, ClearAsksAndThenSetsTheDefaultCurve) {
  page->pointCount = 50;
  page->curveEnabled = 1;
  page->curveSource = VariableSource::TV;
  page->tableFilePath = "/some/curve.csv";
  FillTable();
  page->UpdateControls();
  const auto before = page->table;
  // Answering No must leave everything as it was, including the path.
  Clear(IDNO);
  EXPECT_EQ(page->table, before);
  EXPECT_EQ(page->pointCount, 50);
  EXPECT_EQ(page->tableFilePath, "/some/curve.csv");

  Clear(IDYES);
  // Value-initialised, so all points are zero and only row 1 is set. The clear must therefore zero
  // the whole table, also the 48 rows that were past the count of 50 shown before in the grid's
  // view of it, and not just the two rows it leaves visible.
  decltype(page->table) expected{};
  expected[1] = {100, 100};
  EXPECT_EQ(page->table, expected);
  EXPECT_EQ(page->pointCount, 2);
  EXPECT_EQ(page->tableFilePath, "");
  // The clear concerns the table, its count and its path; the enabled box and the source are kept.
  EXPECT_EQ(page->curveEnabled, 1);
  EXPECT_EQ(page->curveSource, VariableSource::TV);
  EXPECT_EQ(Text(res::IDC_TABLE_FILE_PATH), "");
  EXPECT_EQ(Grid().GetRowCount(), 2);
  EXPECT_EQ(Grid().GetCell(2, 1), 100.0f);
}

// What was clicked and not yet taken into the members stays after the
// refresh of a clear or a load.
TEST_F(CustomCurveFiles, ClearAndLoadKeepTheEnabledBoxAndSourceAsClicked) {
  Write(File("curve.csv"), "1,2\r\n3,4\r\n");
  for (const bool clear : {true, false}) {
    SCOPED_TRACE(clear ? "clear" : "load");
    // The members start opposite to what is clicked below. A refresh writes members to controls,
    // so unless the clicks are taken into the members first, it would clear the box and mark TV
    // again.
    page->curveEnabled = 0;
    page->curveSource = VariableSource::TV;
    page->UpdateControls();
    Click(res::IDC_CURVE_ENABLED);
    Click(res::IDC_CURVE_SOURCE_SV);
    if (clear) {
      Clear(IDYES);
    } else {
      Load(File("curve.csv"), nullptr);
    }
    EXPECT_EQ(page->curveEnabled, 1);
    EXPECT_TRUE(Item<wxCheckBox>(res::IDC_CURVE_ENABLED).GetValue());
    EXPECT_EQ(page->curveSource, VariableSource::SV);
    EXPECT_EQ(Marked(kRadios), std::vector<int>{res::IDC_CURVE_SOURCE_SV});
  }
}

TEST_F(CustomCurveFiles, ACancelledDialogChangesNothing) {
  page->pointCount = 4;
  page->tableFilePath = "kept.csv";
  FillTable();
  page->UpdateControls();
  const auto before = page->table;
  for (int button : {res::IDC_LOAD_TABLE, res::IDC_SAVE_TABLE}) {
    dialogs.Clear();
    // One answer and one record: after a cancel neither button may go on to show a further box.
    dialogs.Expect(Answer::Cancel());
    Click(button);
    ASSERT_EQ(dialogs.Records().size(), 1u);
  }
  EXPECT_EQ(page->table, before);
  EXPECT_EQ(page->pointCount, 4);
  EXPECT_EQ(page->tableFilePath, "kept.csv");
  // The folder is still empty, so the cancelled save created no file.
  EXPECT_TRUE(std::filesystem::is_empty(File("")));
}

TEST_F(CustomCurveFiles, AFileThatCannotBeOpenedHasItsBox) {
  // A link to a folder that is not there: no file to read, none to write.
  std::filesystem::create_symlink(File("") / "missing" / "curve.csv", File("broken.csv"));
  page->pointCount = 4;
  FillTable();
  page->UpdateControls();
  const auto before = page->table;
  for (int button : {res::IDC_LOAD_TABLE, res::IDC_SAVE_TABLE}) {
    SCOPED_TRACE(button);
    // Emptied for each button, so the path found afterwards was set by that button and not by the
    // one before.
    page->tableFilePath.clear();
    dialogs.Clear();
    dialogs.Expect(Answer::Path(File("broken.csv").string())).Expect(Answer::Button(IDOK));
    Click(button);
    ASSERT_EQ(dialogs.Records().size(), 2u);
    const bool save = button == res::IDC_SAVE_TABLE;
    EXPECT_EQ(dialogs.Records()[1].message,
              save ? File("broken.csv").string() + " contains an invalid path." : "Unable to open file");
    EXPECT_EQ(dialogs.Records()[1].caption, "ERROR");
    EXPECT_EQ(dialogs.Records()[1].boxType, UINT{MB_OK | MB_ICONEXCLAMATION});
    // The path is taken; the table and the count are not touched.
    EXPECT_EQ(page->tableFilePath, File("broken.csv").string());
    EXPECT_EQ(page->pointCount, 4);
    EXPECT_EQ(page->table, before);
  }
}

// A save that cannot be completed says so and names the file; the old file
// stays as it was and a new one is not left behind empty.
TEST_F(CustomCurveFiles, SaveOnAFullDiskNamesTheFileAndKeepsTheOldOne) {
  doctest::FullDisk disk;
  const auto old = disk.Folder() / "old.csv";
  const auto fresh = disk.Folder() / "new.csv";
  // Written before the disk is filled, as there would be no room for it later.
  Write(old, "1,2\r\n");
  disk.Fill();
  // A hundred rows need far more space than the five bytes of the old file, so the save cannot
  // succeed by fitting into the room that file takes.
  page->pointCount = 100;
  FillTable();
  page->UpdateControls();
  for (const auto& path : {old, fresh}) {
    SCOPED_TRACE(path);
    dialogs.Clear();
    dialogs.Expect(Answer::Path(path.string())).Expect(Answer::Button(IDOK));
    Click(res::IDC_SAVE_TABLE);
    ASSERT_EQ(dialogs.Records().size(), 2u);
    EXPECT_EQ(dialogs.Records()[1].message, "Disk full while accessing " + path.string() + ".");
    EXPECT_EQ(dialogs.Records()[1].caption, "ERROR");
    EXPECT_EQ(dialogs.Records()[1].boxType, UINT{MB_OK | MB_ICONEXCLAMATION});
  }
  // A save that emptied the old file before it had room for the new contents would fail here.
  EXPECT_EQ(Read(old), "1,2\r\n");
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

// A name typed without ".csv" is asked about when the name with it is a file:
// No goes back to the dialog with that name, Yes replaces the file.
TEST_F(CustomCurveFiles, NameWithoutItsExtensionAsksBeforeReplacing) {
  Write(File("precious.csv"), "1,2\r\n");
  page->pointCount = 2;
  FillTable();
  page->UpdateControls();
  const std::string question = File("precious.csv").string() + " already exists.\nDo you want to replace it?";
  // Three answers in the order they are used: the name, No to the question, and Cancel for the
  // dialog that opens again. Without the last one the save would have no way to end.
  dialogs.Expect(Answer::Path(File("precious").string())).Expect(Answer::Button(IDNO)).Expect(Answer::Cancel());
  Click(res::IDC_SAVE_TABLE);
  ASSERT_EQ(dialogs.Records().size(), 3u);
  EXPECT_EQ(dialogs.Records()[1].message, question);
  EXPECT_EQ(dialogs.Records()[1].boxType, UINT{MB_YESNO | MB_ICONEXCLAMATION});
  // The dialog that opens again offers the full name with its extension, so the user sees which
  // file was meant.
  EXPECT_EQ(dialogs.Records()[2].fileName, "precious.csv");
  EXPECT_EQ(Read(File("precious.csv")), "1,2\r\n");

  dialogs.Clear();
  dialogs.Expect(Answer::Path(File("precious").string())).Expect(Answer::Button(IDYES));
  Click(res::IDC_SAVE_TABLE);
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[1].message, question);
  const std::string saved = Read(File("precious.csv"));
  // The old file had one line. Two lines show that the grid's two rows replaced it.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 2);
}

using CustomCurveButtons = guitest::HostedPageFixture<CPageLinearisation>;

// Here the page sits in a host that stands in for the view and records the names of the operations
// asked of it, so the test ends at the page's call and no operation runs.
TEST_F(CustomCurveButtons, QuickSetAndMonitorStartTheirOperations) {
  host->operationState = Downloading;  // the view checks for itself
  Click(res::IDC_CURVE_QUICK_SET);
  // Hidden, so only its command reaches the page.
  Send(wxEVT_BUTTON, res::IDC_CURVE_MONITOR);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"SetCurveSource", "MonitorVariables"}));
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(CustomCurveButtons, TransfersWantIdleAndAYes) {
  struct Case {
    int button;
    int state;
    int answer;  // 0: no confirmation is asked
    const char* box;
    std::vector<std::string> calls;
  };
  // When the state is not idle, a warning takes the place of the question and nothing is started.
  // When it is idle, the operation is started only after a Yes.
  const Case cases[] = {
      {res::IDC_UPLOAD_TABLE, Idle, IDYES, "Please confirm you want to upload the table", {"UploadCurve"}},
      {res::IDC_UPLOAD_TABLE, Idle, IDNO, "Please confirm you want to upload the table", {}},
      {res::IDC_UPLOAD_TABLE, Downloading, 0, "Must be idle before uploading table", {}},
      {res::IDC_DOWNLOAD_TABLE, Idle, IDYES, "Please confirm you want to download the table", {"DownloadCurve"}},
      {res::IDC_DOWNLOAD_TABLE, Idle, IDNO, "Please confirm you want to download the table", {}},
      {res::IDC_DOWNLOAD_TABLE, UploadingTable, 0, "Must be idle before downloading table", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    host->operationState = c.state;
    host->calls.clear();
    dialogs.Clear();
    sounds.Clear();
    // Three rows, so the cell set below is in the last shown row and GridToTable would include it.
    page->pointCount = 3;
    page->table = {};
    page->UpdateControls();
    // A cell typed but not yet in the table.
    auto& grid = dynamic_cast<CQIIFloatGrid&>(*page->FindWindow(res::IDC_CURVE_GRID));
    // SetCell sends no edit to the page, so table[2].y stays 0 until something copies the grid
    // into the table.
    grid.SetCell(3, 2, 42.0f);
    // The warning has only an OK button, so a case without a confirmation is answered with that.
    dialogs.Expect(Answer::Button(c.answer == 0 ? IDOK : c.answer));
    Click(c.button);
    EXPECT_EQ(host->calls, c.calls);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    const DialogRecord& box = dialogs.Records()[0];
    EXPECT_EQ(box.message, c.box);
    EXPECT_EQ(box.parent, wxGetTopLevelParent(page));
    if (c.answer == 0) {
      EXPECT_EQ(box.caption, "Warning");
      EXPECT_EQ(box.boxType, UINT{MB_OK | MB_ICONEXCLAMATION});
      // The error sound belongs to the warning only; the confirmation has to stay silent.
      EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
    } else {
      EXPECT_EQ(box.caption, "Confirm");
      EXPECT_EQ(box.boxType, UINT{MB_YESNO | MB_ICONQUESTION});
      EXPECT_TRUE(sounds.Played().empty());
    }
    // Only a confirmed download takes the grid into the table first.
    const bool downloaded = c.calls == std::vector<std::string>{"DownloadCurve"};
    EXPECT_EQ(page->table[2].y, downloaded ? 42.0f : 0.0f);
  }
}

}  // namespace
