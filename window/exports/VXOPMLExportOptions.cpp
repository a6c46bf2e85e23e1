/*
 * Builds a root view 76 points high, room for two rows and their margins, and fills it with the
 * two check boxes that hold the options.
 */
#include "window/exports/VXOPMLExportOptions.h"

#include "attributes/interface/VXLocalization.h"

VXOPMLExportOptions::VXOPMLExportOptions() : view_(VXMakeExportAccessoryView(460, 76))
{
    exportContentCheckbox_ = VXAddExportCheckbox(*view_, 0, VXLocalizedString("Export the text under each heading"));
    includeURLWithHyperlinksCheckbox_ = VXAddExportCheckbox(*view_, 1, VXLocalizedString("Add each link's address after it"));
}

VXOPMLExportOptions::~VXOPMLExportOptions() = default;
