// A point-table entry's value in the document's field and on the simulated
// module, for tests of the transfers and the quick operations.
#pragma once

#include <vector>

#include "device/point_map.h"
#include "document/configuration_doc.h"
#include "protocol/frame.h"
#include "tools/tep-sim/sim_module.h"

namespace guitest {

// The configuration points with their document fields, whatever the
// document's revision: the download's or the upload's.
std::vector<tep::PointTableEntry> WholeList(CTEPConfigurationDoc& document, bool download);

// The entry's field as it lies in the document.
veld::Bytes FieldValue(const tep::PointTableEntry& entry);
// The data of the entry's write.
veld::Bytes SentData(const tep::PointTableEntry& entry);
// The module's value of the entry's point as its field holds it.
veld::Bytes ModuleValue(const tepsim::SimModule& module, const tep::PointTableEntry& entry);
// The field made different from the module's value, within the document's
// ranges so that no check corrects it.
void MakeDifferent(const tepsim::SimModule& module, const tep::PointTableEntry& entry);

}  // namespace guitest
