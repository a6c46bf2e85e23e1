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
    model->willPerformEdit();
    const pf::Ref<VXFindActionRunner> runner = VXFindActionRunner::create();
    runner->setAutotitleConfiguration(model->autotitleConfiguration());
    runner->setNoteStreamContainer(model->noteStreamContainer());
    runner->setChangeAuthor(model->changeAuthor());
    model->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        runner->setDocumentString(model->mainTextString());
        result.replacements = runner->applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            findRegex, searchAttributes, options, matchLocation, replaceRegex, replaceAttributes);
        if (result.replacements > 0)
            model->mainTextWrapper()->setStringWithUndo(runner->mutableDocumentString());
    });
    result.status = runner->lastStatus();
    result.phase = runner->lastPhase();
    result.reason = runner->lastReason();
    return result;
}
