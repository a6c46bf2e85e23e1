/*
 * Hands the model's main text, note streams, autotitle configuration and change author to a find
 * runner, lets it make the replacements, and writes the difference back to the model. Reading,
 * replacing and writing back happen inside one change block; the outcome of the search is copied
 * from the runner afterwards.
 */
#include "find/document/VXDocumentReplaceAll.h"

#include "find/document/VXChangedStretch.h"
#include "find/runner/VXFindActionRunner.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"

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
        // The count can be above zero while no stretch is found: replacements that leave the same
        // characters and the same attribute objects write nothing back, but still count.
        result.replacements = runner->applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            findRegex, searchAttributes, options, matchLocation, replaceRegex, replaceAttributes);
        // Only the stretch from the first change to the last goes back, so
        // only it is laid out again and kept for the undo.
        if (result.replacements > 0)
            if (const std::optional<VXChangedStretch> stretch =
                    changedStretchBetween(model->mainTextString(), runner->documentString()))
                model->replaceTextInRangeWithAttributedString(
                    VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                        VXDocumentPart::mainColumnPart(),
                        VXTextLocationRangeMake(VXTextLocationMakePlain(stretch->before.location), stretch->before.length))
                        .get(),
                    runner->documentString()->attributedSubstringFromRange(stretch->after).get());
    });
    // Read whether or not the search ran to its end: a stopped run still has its replacements
    // counted and written back above, and only these fields tell that matches may remain.
    result.status = runner->lastStatus();
    result.phase = runner->lastPhase();
    result.reason = runner->lastReason();
    return result;
}
