// What the exports read of the document model beside its text and maps.

#include "document/model/VXTarsinDocumentModel.h"
#include "document/model/VXDocumentExportSettings.h"

#include "document/flow/VXPlannedPage.h"
#include "document/flow/VXRenderedPage.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/values/VXEPUBSetup.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "structures/changes/VXTextChangeAuthors.h"

// Gathers the model's export fields into one value, so an export can read its options without
// going back to the model; changing the returned copy leaves the model's fields alone.
VXDocumentExportSettings VXTarsinDocumentModel::exportSettings() const
{
    VXDocumentExportSettings settings;
    settings.trackChangesMode = trackChangesMode_;
    settings.rtfMarkings = rtfExportMarkings_;
    settings.rtfLanguages = rtfExportLanguages_;
    settings.docxMarkings = docxExportMarkings_;
    settings.docxLanguages = docxExportLanguages_;
    settings.opmlContent = opmlExportContent_;
    settings.printMarkers = printPrintMarkers_;
    settings.pdfOutline = pdfExportOutline_;
    settings.pdfBookmarksInOutline = pdfIncludeBookmakrsInOutline_;
    settings.pdfSeparateTagFlows = pdfSeparateTagFlows_;
    settings.pdfAnnotations = pdfExportAnnotations_;
    return settings;
}

const pf::Array* VXTarsinDocumentModel::exportChangeAuthors()
{
    // A table kept by change tracking wins; the text is searched for authors just when there is
    // none.
    if (pf::MutableArray* tracked = trackChangesAuthorTable())
        return tracked;
    // The member owns the collected array because the caller gets a bare pointer; the next call
    // that reaches this line replaces it, so a pointer from an earlier call must not be kept.
    untrackedChangeAuthors_ = VXTextChangeAuthors(documentAttributedString());
    return untrackedChangeAuthors_.get();
}

pf::Array* VXTarsinDocumentModel::exportPages(pf::Ref<pf::Error>*)
{
    // Pages already planned are handed out as they are; an absent or empty plan triggers a flow
    // first.
    if (!plannedPages_ || plannedPages_->count() == 0)
        flowTextAndUpdateXrefs();
    return plannedPages_.get();
}

// While changes are tracked a file carries them as revisions, which the text
// holds only while it shows the changes: it shows them for the export and
// goes back after, with no step to undo.
std::function<void()> VXTarsinDocumentModel::showChangesForExport()
{
    VXTrackChangesDisplayMode* shown = trackChangesDisplayMode();
    // An empty function means nothing was switched. Calling an empty std::function throws, so the
    // caller has to test it first.
    if (trackChangesMode() == kTrackChangesOff || (shown && shown->value() == 1))
        return {};
    // Held before the setter replaces the mode, and null if none was set. The returned function
    // captures a bare this, so it has to run while the model lives.
    pf::Ref<VXTrackChangesDisplayMode> kept(shown);
    setTrackChangesDisplayModeMakeUndoable(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1), false);
    return [this, kept] { setTrackChangesDisplayModeMakeUndoable(kept.get(), false); };
}

VXEPUBSetup* VXTarsinDocumentModel::exportEPUBSetup() const { return pf::as<VXEPUBSetup>(epubSetup_.get()); }

pf::Ref<VXRenderedPage> VXTarsinDocumentModel::exportRenderedPage(const VXPlannedPage* page)
{
    return page ? page->makeRenderedPage(this) : nullptr;
}

std::vector<pf::Ref<VXAnnotationLocation>> VXTarsinDocumentModel::exportAnnotationLocations(const VXDocumentTextRange* range)
{
    return collectAnnotationLocationsForDocumentTextRange(range);
}
