/*
 * Builds the tab's view with its single checkbox, which the accessors in the header read and set.
 */
#include "window/printing/VXDocumentPrintPanel.h"

#include "attributes/interface/VXLocalization.h"

VXDocumentPrintPanel::VXDocumentPrintPanel() : view_(VXMakeExportAccessoryView(360, 60))
{
    printMarkersCheckbox_ = VXAddExportCheckbox(*view_, 0, VXLocalizedString("Print markers"));
}

VXDocumentPrintPanel::~VXDocumentPrintPanel() = default;
