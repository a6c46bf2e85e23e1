// Another style set for the document: its styles are matched to the new
// set's in the way the person chooses, and its autotitles follow the
// autotitle style the new set gives them.
#include "window/document/VXTarsinDocument.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "window/sheets/VXAutotitleStreamReassignmentSheet.h"
#include "window/styles/VXMatchStylesSheet.h"

#include "structures/textmodel/VXEditableTextModel.h"
#include "text/editing/VXString.h"
#include "attributes/styles/set/VXStyleSet.h"

namespace {

VXTarsinDocument::MatchStylesSheetRunner& matchStylesSheetRunner()
{
    static VXTarsinDocument::MatchStylesSheetRunner runner;
    return runner;
}

} // namespace

void VXTarsinDocument::setMatchStylesSheetRunner(MatchStylesSheetRunner runner)
{
    matchStylesSheetRunner() = std::move(runner);
}

void VXTarsinDocument::setStyleSet(VXStyleSet* styleSet)
{
    if (!styleSet || !documentModel_ || !canSetStyleSet())
        return;
    // Held while the question is open: the store may let go of its sets.
    const pf::Ref<VXStyleSet> held(styleSet);
    flushChanges();
    VXEditableTextModel* text = documentModel_->textModel();
    const VXString* string = text ? text->textWrapper() : nullptr;
    // Only the end-of-text character: there are no styled words to keep.
    if (!string || string->length() < 2) {
        setStyleSetMatchingMethod(styleSet, 1);
        return;
    }
    VXMatchStylesSheet sheet;
    const MatchStylesSheetRunner& runner = matchStylesSheetRunner();
    const int code = runner ? runner(sheet, textEditorWindow()) : sheet.runSheetForWindow(textEditorWindow());
    if (code != 1)
        return;
    setStyleSetMatchingMethod(styleSet, sheet.result());
}

void VXTarsinDocument::setStyleSetMatchingMethod(VXStyleSet* styleSet, int32_t matchingMethod)
{
    if (!styleSet || !documentModel_)
        return;
    const pf::Ref<VXStyleSet> held(styleSet);
    const pf::Ref<VXAutotitleConfiguration> old(documentModel_->autotitleConfiguration());
    VXEditableTextModel* text = documentModel_->textModel();
    const pf::Ref<VXAutotitleConfiguration> matched =
        text ? text->autotitleConfigurationMatchedToStyleSet(held, matchingMethod) : nullptr;
    pf::Ref<pf::Dictionary> changes;
    // Autotitles whose stream the new set's autotitle style lacks go where
    // the person says; when they cancel, the document keeps its set.
    if (old && matched
        && !VXAutotitleStreamReassignmentSheet::figureOutChangesForNewConfiguration(
            old.get(), matched.get(), documentModel_->documentAttributedString(), textEditorWindow(), &changes))
        return;
    documentModel_->setStyleSetMatchingMethodAutotitleChanges(held, matchingMethod, changes.get());
}

bool VXTarsinDocument::autotitleChangesForNewConfigurationForDocumentModel(VXAutotitleConfiguration* oldConfiguration,
                                                                         VXAutotitleConfiguration* newConfiguration,
                                                                         pf::Ref<pf::Dictionary>* changes,
                                                                         VXTarsinDocumentModel* model)
{
    if (!model || !oldConfiguration || !newConfiguration)
        return false;
    // The set is saved by now: the text must follow whatever the answer.
    return VXAutotitleStreamReassignmentSheet::figureOutChangesForNewConfiguration(
        oldConfiguration, newConfiguration, model->documentAttributedString(), textEditorWindow(), changes, true);
}
