#include "find/document/VXDocumentReplaceAll.h"

#include "find/runner/VXFindActionRunner.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "model/text/editing/VXString.h"

VXDocumentReplaceAllResult replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
    VXTarsinDocumentModel* model, const VXRegex& findRegex, const pf::Dictionary* searchAttributes,
    VXMatchOptions options, VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex,
    const pf::Dictionary* replaceAttributes)
{
    VXDocumentReplaceAllResult result;
    // Making tracked changes editable may switch the display mode, whose
    // refresh takes redundant overrides out of the live text without an undo
    // record; the replace-all's undo gives back the text as it was before.
    // Only tracking switches the display mode, so only then is the text kept.
    const pf::Ref<pf::AttributedString> original =
        model->trackChangesMode() != VXTarsinDocumentModel::kTrackChangesOff ? model->mainTextString()->mutableCopy() : nullptr;
    model->willPerformEdit();
    const pf::Ref<VXFindActionRunner> runner = VXFindActionRunner::create();
    runner->setAutotitleConfiguration(model->autotitleConfiguration());
    runner->setNoteStreamContainer(model->noteStreamContainer());
    runner->setChangeAuthor(model->changeAuthor());
    model->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        runner->setDocumentString(model->mainTextString());
        result.replacements = runner->applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            findRegex, searchAttributes, options, matchLocation, replaceRegex, replaceAttributes);
        if (result.replacements > 0) {
            if (original)
                model->mainTextWrapper()->setStringWithoutUndo(original.get());
            model->mainTextWrapper()->setStringWithUndo(runner->mutableDocumentString());
        }
    });
    result.status = runner->lastStatus();
    result.phase = runner->lastPhase();
    result.reason = runner->lastReason();
    return result;
}
