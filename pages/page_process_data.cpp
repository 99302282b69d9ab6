/*
 * Builds the scaling page, couples its edits to the inherited page values and decides which of
 * them can be edited. UpdateControls asks the host for the operation state and the document, first
 * enabling or disabling the page as a whole, then opening or closing the range edits of each
 * scaled variable. That second step walks a table of codes and edit ids and searches the
 * document's source selectors for each code. DoDataExchange pairs control ids with members and
 * applies no conditions of its own.
 */
#include "pages/page_process_data.h"

#include <array>

#include "document/configuration_doc.h"
#include "resources/resource_ids.h"
#include "document/operation_state.h"

namespace {

// A scaled variable's code and the four range edits it opens.
struct ScaledVariableEdits {
  BYTE source;
  // UpdateControls treats the four ids alike, so their order matters only to the reader.
  std::array<int, 4> edits;  // full, zero, scaled full, scaled zero
};

constexpr std::array<ScaledVariableEdits, 4> kScaledVariables = {{
    {VariableSource::ScaledPV, {res::IDC_PV_FULL, res::IDC_PV_ZERO, res::IDC_SCALED_PV_FULL, res::IDC_SCALED_PV_ZERO}},
    {VariableSource::ScaledSV, {res::IDC_SV_FULL, res::IDC_SV_ZERO, res::IDC_SCALED_SV_FULL, res::IDC_SCALED_SV_ZERO}},
    {VariableSource::ScaledTV, {res::IDC_TV_FULL, res::IDC_TV_ZERO, res::IDC_SCALED_TV_FULL, res::IDC_SCALED_TV_ZERO}},
    {VariableSource::ScaledQV, {res::IDC_QV_FULL, res::IDC_QV_ZERO, res::IDC_SCALED_QV_FULL, res::IDC_SCALED_QV_ZERO}},
}};

// Whether any source selector of the configuration holds `source`. Each
// counts as it stands, even one the rest of the configuration leaves unused.
bool SourceInUse(const CTEPConfigurationDoc& doc, BYTE source) {
  // Two display sources share one byte, a nibble each: 0x52 yields 2 and 5. The top bit of
  // curveControl is not part of its source code, so it is masked off; left in, it would hide a
  // match.
  const std::array<int, 8> selectors = {
      doc.alarm1Source,          doc.alarm2Source,        doc.displaySources & 0x0F, doc.displaySources >> 4,
      doc.curveControl & 0x7F,   doc.ao1Source,           doc.ao2Source,             doc.ao3Source,
  };
  for (const int selector : selectors) {
    if (selector == source) return true;
  }
  return false;
}

}  // namespace

CPageProcessData::CPageProcessData(wxWindow* sheet) : CPropertyPage(sheet, "IDD_PAGE_SCALING", kCaption) {
  // A command that no control of the template sends.
  for (const auto& type : {wxEVT_MENU, wxEVT_BUTTON}) {
    // The handler fetches the host when the command arrives, not while the page is being built. It
    // is bound for both event types, so the id works from a menu item and from a button.
    Bind(
        type, [this](wxCommandEvent&) { Host().MonitorVariables(); }, res::IDC_MONITOR_VARIABLES);
  }
}

void CPageProcessData::UpdateControls() {
  IPageHost& host = Host();
  const int state = host.PageOperationState();
  // Either monitoring state closes the whole page. The loop below still runs then, so the edits
  // follow the document in every state.
  Enable(state != MonitoringHart && state != MonitoringVariables);
  const CTEPConfigurationDoc& doc = host.PageDocument();
  for (const ScaledVariableEdits& variable : kScaledVariables) {
    // If ao1Source alone holds the ScaledPV code, the four PV edits open and the twelve others
    // close.
    const bool inUse = SourceInUse(doc, variable.source);
    for (const int edit : variable.edits) EnableItem(edit, inUse);
  }
}

// One list serves whatever exchange dx carries. Each of the four variables has six fields here:
// value, zero and full, plain and scaled. The lines are not grouped strictly by variable, so check
// all six when changing one.
void CPageProcessData::DoDataExchange(CDataExchange& dx) {
  DDX_Text(dx, res::IDC_QV_VALUE, qvValueText);
  DDX_Text(dx, res::IDC_QV_ZERO, qvZero);
  DDX_Text(dx, res::IDC_QV_FULL, qvFull);
  DDX_Text(dx, res::IDC_SCALED_QV_ZERO, scaledQvZero);
  DDX_Text(dx, res::IDC_SCALED_QV_FULL, scaledQvFull);
  DDX_Text(dx, res::IDC_PV_VALUE, pvValueText);
  DDX_Text(dx, res::IDC_PV_ZERO, pvZero);
  DDX_Text(dx, res::IDC_PV_FULL, pvFull);
  DDX_Text(dx, res::IDC_SCALED_PV_ZERO, scaledPvZero);
  DDX_Text(dx, res::IDC_SCALED_PV_FULL, scaledPvFull);
  DDX_Text(dx, res::IDC_SCALED_QV_VALUE, scaledQvValueText);
  DDX_Text(dx, res::IDC_SCALED_PV_VALUE, scaledPvValueText);
  DDX_Text(dx, res::IDC_SCALED_SV_VALUE, scaledSvValueText);
  DDX_Text(dx, res::IDC_SCALED_TV_VALUE, scaledTvValueText);
  DDX_Text(dx, res::IDC_SV_VALUE, svValueText);
  DDX_Text(dx, res::IDC_SV_ZERO, svZero);
  DDX_Text(dx, res::IDC_SV_FULL, svFull);
  DDX_Text(dx, res::IDC_SCALED_SV_ZERO, scaledSvZero);
  DDX_Text(dx, res::IDC_SCALED_SV_FULL, scaledSvFull);
  DDX_Text(dx, res::IDC_TV_VALUE, tvValueText);
  DDX_Text(dx, res::IDC_TV_ZERO, tvZero);
  DDX_Text(dx, res::IDC_TV_FULL, tvFull);
  DDX_Text(dx, res::IDC_SCALED_TV_ZERO, scaledTvZero);
  DDX_Text(dx, res::IDC_SCALED_TV_FULL, scaledTvFull);
}
