// The pane's find and replace commands: find next (document-wide or inside
// the selection), replacing the match found, replace-all, and stepping from
// cross-reference to cross-reference. The document's one VXDocumentSearch
// keeps what the last search was.

#include "multipart-editing/controller/VXEditorController.h"

#include "find/document/VXDocumentReplaceAll.h"
#include "find/document/VXDocumentSearch.h"
#include "find/expressions/VXRegexGroup.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "multipart-editing/editor/VXMultipartEditor.h"

namespace {

constexpr uint32_t kFindScrollToRange = 1;
constexpr uint32_t kFindScrollToCenter = 2;

void logStoppedReplaceAll(const VXDocumentReplaceAllResult& result)
{
    if (result.status == VXRegexSearchResult::Stopped || result.status == VXRegexSearchResult::Failed)
        VXLog_imp(1, "replace all stopped in %s: %s", result.phase, result.reason);
}

} // namespace

VXFindAnswer VXEditorController::findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
    const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation matchLocation,
    bool backwards, VXRegexWorkBudget budget)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    VXDocumentSearch* search = documentSearch();
    // The budget is this search's: the next one has the default again.
    const VXRegexWorkBudget kept = search->workBudget();
    search->setWorkBudget(budget);
    pf::Ref<VXDocumentTextRange> found =
        (matchLocation & VXMatchLocationSelection)
            ? search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationInRangeBackwards(
                  regex, attributes, options, matchLocation, current.get(), backwards)
            : search->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
                  regex, attributes, options, matchLocation, current.get(), backwards);
    search->setWorkBudget(kept);
    if (!found) {
        const VXFindAnswer answer = search->lastAnswer();
        if (answer == VXFindAnswer::Stopped)
            VXLog_imp(1, "find stopped: %s", search->lastReason());
        return answer == VXFindAnswer::Stopped ? VXFindAnswer::Stopped : VXFindAnswer::NotFound;
    }
    editor_->selectDocumentTextRangeScroll(found.get(), kFindScrollToRange);
    return VXFindAnswer::Found;
}

bool VXEditorController::replaceWithRegexAttributes(const VXRegexGroup& replaceRegex, const pf::Dictionary* attributes)
{
    // A header or footer being edited is a copy: written back first, so the
    // replacement is made in the text the match was found in.
    editor_->flushPendingChanges();
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    pf::Ref<VXDocumentTextRange> replaced =
        documentSearch()->replaceRangeWithRegexAttributes(current.get(), replaceRegex, attributes);
    if (!replaced)
        return false;
    editor_->selectDocumentTextRangeScroll(replaced.get(), kFindScrollToRange);
    return true;
}

VXDocumentReplaceAllResult VXEditorController::replaceAllRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
    const VXRegex& findRegex, const pf::Dictionary* searchAttributes, VXMatchOptions options,
    VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex, const pf::Dictionary* replaceAttributes)
{
    // A header or footer being edited is a copy: written back first, or
    // writing it back later would undo the replacements made in it.
    editor_->flushPendingChanges();
    VXDocumentReplaceAllResult result;
    if (matchLocation & VXMatchLocationSelection) {
        pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
        result = documentSearch()
                     ->replaceAllRegexInDocumentRangeSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                         findRegex, current.get(), searchAttributes, options, matchLocation, replaceRegex,
                         replaceAttributes);
    } else {
        result = replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            documentModel_, findRegex, searchAttributes, options, matchLocation, replaceRegex, replaceAttributes);
    }
    logStoppedReplaceAll(result);
    return result;
}

bool VXEditorController::findReferenceBackwards(int32_t referenceType, bool backwards)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    pf::Ref<VXDocumentTextRange> found =
        documentSearch()->findReferenceOfTypeStartingAtBackwards(referenceType, current.get(), backwards);
    if (!found) {
        beep();
        return false;
    }
    return selectDocumentTextRangeScrollMakeFirstResponder(found.get(), kFindScrollToCenter, true);
}
