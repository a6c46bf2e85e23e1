#pragma once
// What a document keeps of its last printing: the printer and the number of
// copies chosen in the print dialog. They are the dialog's first choice the
// next time, in this session or after the document is opened again, and
// what a print without the dialog uses. They travel in the document's print
// settings beside whatever else those hold (an older document's values are
// written back as they were read).
//
// The page itself (paper, margins, orientation) belongs to the page styles,
// not to these settings.

#include "foundation/xml/VXPrintSettings.h"

#include "pf/ui/Printing.h"

namespace VXStoredPrintChoices {

// The stored choices into the job's settings; a value that is missing or
// out of range (no printer of that name format, copies outside 1–999)
// leaves the job's own.
void presetJobSettings(const VXPrintSettings* stored, pf::ui::PrintJobSettings* settings);

// The stored settings with the job's printer and copies in place of theirs.
pf::Ref<VXPrintSettings> settingsWithJob(const VXPrintSettings* stored, const pf::ui::PrintJobSettings& job);

} // namespace VXStoredPrintChoices
