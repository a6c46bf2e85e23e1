// The Bibliography menu's scan and unscan of the whole document, and its
// conversion of delimited text into citations. The scan
// is the background formatting asked for at once (VXDocumentCitationFormatting);
// the unscan puts every citation back in its temporary form in one undo
// step, and the document keeps them so (saved with it) until the next
// scan, or the next citation added would format them all again.

#include "window/document/VXTarsinDocument.h"

#include "window/document/VXDocumentCitationFormatting.h"

#include "attributes/enums/VXIndexEnums.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"

VXDocumentCitationFormatting& VXTarsinDocument::citationFormatting()
{
    if (!citationFormatting_)
        citationFormatting_ = std::make_unique<VXDocumentCitationFormatting>(this);
    return *citationFormatting_;
}

bool VXTarsinDocument::canScanDocumentCitations() const
{
    return !closed_ && documentModel_ && !sheetBlocking_ && editingEnabled();
}

bool VXTarsinDocument::citationCommandMayRun(bool allowed)
{
    if (!allowed) {
        pf::ui::Application::beep();
        return false;
    }
    // Typing still in the key buffer counts: its citations are taken in too.
    if (windowSide_)
        windowSide_->flushChanges();
    return true;
}

void VXTarsinDocument::scanDocumentCitations()
{
    if (citationCommandMayRun(canScanDocumentCitations()))
        citationFormatting().scanNow();
}

void VXTarsinDocument::unscanDocumentCitations()
{
    if (!citationCommandMayRun(canScanDocumentCitations()))
        return;
    documentModel_->undoManager()->changeInStepOfItsOwn([this] {
        // The model's unscan starts the bibliography settings afresh; the
        // citation style is the person's own choice, not a scan's, so it
        // stays.
        const QString style = documentModel_->bibFormatName();
        documentModel_->bibliographyUnscan();
        if (documentModel_->bibFormatName() != style)
            documentModel_->setBibFormatName(style);
        documentModel_->setCitationsKeptTemporary(true);
    });
    citationFormatting().dropRunningRun();
}

void VXTarsinDocument::convertTextToCitations(const VXCitationDelimiterType* type)
{
    if (!citationCommandMayRun(type && canScanDocumentCitations()))
        return;
    bool converted = false;
    documentModel_->undoManager()->changeInStepOfItsOwn(
        [&] { converted = documentModel_->convertTextToCitationsWithDelimiterType(type); });
    if (converted)
        return;
    // Nothing stood between the delimiters: the person hears why, not only
    // a beep.
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Informational;
    alert.messageText = QStringLiteral("Convert Text to Citations");
    alert.informativeText =
        QStringLiteral("No text between the delimiters %1 was found to become a citation.").arg(type->stringDescription());
    alert.buttons = {QStringLiteral("OK")};
    alert.runModal(textEditorWindow());
}

bool VXTarsinDocument::bibliographySetting(BibliographySetting setting) const
{
    if (!documentModel_)
        return false;
    switch (setting) {
    case BibliographySetting::EachPageRange: return documentModel_->bibMultibibOn();
    case BibliographySetting::NumberedOnward: return documentModel_->bibMultibibContinuous();
    case BibliographySetting::WholeDocumentToo: return documentModel_->bibMultibibAddMasterBib();
    }
    return false;
}

bool VXTarsinDocument::canSwitchBibliographySetting(BibliographySetting setting) const
{
    return canScanDocumentCitations() &&
           (setting == BibliographySetting::EachPageRange || documentModel_->bibMultibibOn());
}

void VXTarsinDocument::switchBibliographySetting(BibliographySetting setting)
{
    if (!citationCommandMayRun(canSwitchBibliographySetting(setting)))
        return;
    const bool on = !bibliographySetting(setting);
    documentModel_->undoManager()->changeInStepOfItsOwn([&] {
        switch (setting) {
        case BibliographySetting::EachPageRange: documentModel_->setBibMultibibOn(on); break;
        case BibliographySetting::NumberedOnward: documentModel_->setBibMultibibContinuous(on); break;
        case BibliographySetting::WholeDocumentToo: documentModel_->setBibMultibibAddMasterBib(on); break;
        }
    });
    // The bibliographies are made anew within this step.
    citationFormatting().citationsMayHaveChanged();
}
