// Another style set for the document: its styles are matched to the new
// set's in the way the person chooses.
#include "window/document/VXTarsinDocument.h"

#include "document/model/VXTarsinDocumentModel.h"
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
        documentModel_->setStyleSetMatchingMethodAutotitleChanges(pf::Ref<VXStyleSet>(styleSet), 1, nullptr);
        return;
    }
    VXMatchStylesSheet sheet;
    const MatchStylesSheetRunner& runner = matchStylesSheetRunner();
    const int code = runner ? runner(sheet, textEditorWindow()) : sheet.runSheetForWindow(textEditorWindow());
    if (code != 1)
        return;
    documentModel_->setStyleSetMatchingMethodAutotitleChanges(pf::Ref<VXStyleSet>(styleSet), sheet.result(), nullptr);
}
