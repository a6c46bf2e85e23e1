/*
 * Swaps one match for its compiled replacement, either by a plain replace in the text or through a
 * VXString wrapper when the change is tracked or makes autotitles. Matches inside inline objects
 * go to replaceCharactersInNestedLocation before anything else is decided; matches in a table cell
 * are edited in the contents the accessor supplies. The remaining paths share one order: scan the
 * match for breaks, compile the replacement while the old text is still there, edit, then repair
 * ranging attributes if the match held breaks. An empty result means that nothing was replaced.
 */
#include "find/replace/VXMatchReplacement.h"

#include "find/replace/VXNestedMatchReplacement.h"

#include "table-editing/access/VXCachingTableCellAccessor.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structure-operations/maintenance/VXRangingAttributeRepair.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "text/editing/VXString.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXTextView.h"

// Removes first and inserts second, because a tracked deletion can leave the old text standing:
// `kept` is what remains of the range, and the new text goes directly behind it.
int64_t trackChangesReplaceCharactersInRangeWithAttributedStringChangeAuthorTimeStampHideDeletionsInsideTableAutotitleConfiguration(
    pf::MutableAttributedString* text, pf::Range range, const pf::AttributedString* replacement, VXChangeAuthor* author,
    double, bool hideDeletions, bool insideTable, const VXAutotitleConfiguration* configuration)
{
    const pf::Ref<VXString> wrapper = VXString::initByWrappingMutableAttributedStringInsideTable(text, insideTable);
    const pf::Range kept = removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
        wrapper.get(), range, author, hideDeletions, true, true);
    insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
        wrapper.get(), replacement, pf::maxRange(kept), true, 0, author, true, configuration);
    // The wrapper edits `text` itself, so it is released from it only after the last edit.
    wrapper->detachMutableAttributedString();
    // A match of 5 replaced by 3 characters gives 3 + 5 - 5 = 3 when the deleted text stays in
    // place, and 3 + 0 - 5 = -2 when it is really gone.
    return int64_t(replacement->length()) + int64_t(kept.length) - int64_t(range.length);
}

std::optional<int64_t> replaceCharactersInLocation(pf::MutableAttributedString* text, VXTextLocation location,
                                                   const VXRegexMatchResult& backreferences,
                                                   const VXRegexGroup& replaceExpression,
                                                   const pf::Dictionary* replaceAttributes,
                                                   bool patchPagesAndSections, const VXReplaceEnvironment& environment,
                                                   bool hideDeletions, VXCachingTableCellAccessor* tableCellAccessor)
{
    if (VXTextLocationInlineType(location) != kILT_None)
        return replaceCharactersInNestedLocation(text, location, backreferences, replaceExpression, replaceAttributes,
                                                 environment, hideDeletions, tableCellAccessor);
    const pf::Range match = backreferences[0];
    if (match.location == pf::NotFound)
        return std::nullopt;
    VXChangeAuthor* author = environment.changeAuthor;
    const bool keepsFound = replaceExpression.isReplaceFoundAlone(true);
    const bool trackedReplacement = author && !keepsFound;
    // The compile step records attribute changes only when the found text
    // stays (tracked attributes); a tracked replacement inserts untracked text.
    VXReplaceEnvironment compileEnvironment = environment;
    if (trackedReplacement || !author)
        compileEnvironment.changeAuthor = nullptr;
    if (VXTextLocationInTableCell(location)) {
        if (!tableCellAccessor)
            return std::nullopt;
        // Stays empty when the block returns early, so callers can tell "not replaced" from a
        // replacement that changed the length by 0.
        std::optional<int64_t> change;
        tableCellAccessor->modifyRenderedCellContentsForTextLocationModificationBlock(
            location, [&](pf::MutableAttributedString* contents) {
                // The match counts from the start of the cell's contents, so it is checked against
                // their length and not against that of `text`.
                if (pf::maxRange(match) > contents->length())
                    return;
                // Both the break scan and the compile step read the old characters: captured
                // groups are ranges in the unedited contents, so neither may move below the edit.
                const bool breaks = scanForBreaksInRange(VXTextView(*contents), match) != 0;
                const pf::Ref<pf::MutableAttributedString> replacement = replaceExpression.compileReplacement(
                    contents, backreferences, replaceAttributes, true, nullptr, compileEnvironment);
                if (trackedReplacement) {
                    change = trackChangesReplaceCharactersInRangeWithAttributedStringChangeAuthorTimeStampHideDeletionsInsideTableAutotitleConfiguration(
                        contents, match, replacement.get(), author, environment.timeStamp, hideDeletions, true,
                        environment.autotitleConfiguration);
                } else {
                    contents->replaceCharactersInRangeWithAttributedString(match, replacement.get());
                    change = int64_t(replacement->length()) - int64_t(match.length);
                }
                // Repair is needed only if the match held a break and the expression can disturb
                // ranging attributes; inside a cell, pages and sections are left out whatever
                // patchPagesAndSections says.
                if (breaks && replaceExpression.canDisturbRangingAttributes(true))
                    fixRangingAttributesInRangeDoPagesAndSections(
                        contents, pf::makeRange(match.location, replacement->length()), false);
            });
        return change;
    }
    if (pf::maxRange(match) > text->length())
        return std::nullopt;
    const bool breaks = scanForBreaksInRange(VXTextView(*text), match) != 0;
    const pf::Ref<pf::MutableAttributedString> replacement = replaceExpression.compileReplacement(
        text, backreferences, replaceAttributes, true, nullptr, compileEnvironment);
    int64_t change = 0;
    // The plain replace is enough only if no autotitle is to be made; an expression that makes one
    // takes the wrapper path even without tracking, with a null author.
    if (!replaceExpression.containsMakeAutotitle() && !trackedReplacement) {
        text->replaceCharactersInRangeWithAttributedString(match, replacement.get());
        change = int64_t(replacement->length()) - int64_t(match.length);
    } else {
        const pf::Ref<VXString> wrapper = VXString::initByWrappingMutableAttributedStringInsideTable(text, false);
        const pf::Range kept = removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
            wrapper.get(), match, trackedReplacement ? author : nullptr, hideDeletions, true, true);
        insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
            wrapper.get(), replacement.get(), pf::maxRange(kept), true, 0, trackedReplacement ? author : nullptr, true,
            environment.autotitleConfiguration);
        // Autotitles are post-processed while the wrapper is still attached, and this can alter
        // the inserted length, so the range it answers is used below instead of the replacement's
        // length.
        const pf::Range inserted =
            postProcessInsertedAutotitlesInRangeBaseLocationLengthChangeClientAutotitleConfigurationChangeAuthorShouldHideDeletions(
                wrapper.get(), pf::makeRange(pf::maxRange(kept), replacement->length()), nullptr, nullptr,
                environment.autotitleConfiguration, trackedReplacement ? author : nullptr, hideDeletions);
        wrapper->detachMutableAttributedString();
        // With a match of 4 and 6 characters inserted, the change is 4 + 6 - 4 = 6 if the old text
        // is kept, and 0 + 6 - 4 = 2 if it is removed.
        change = int64_t(kept.length) + int64_t(inserted.length) - int64_t(match.length);
    }
    if (breaks && replaceExpression.canDisturbRangingAttributes(true))
        fixRangingAttributesInRangeDoPagesAndSections(text, pf::makeRange(match.location, replacement->length()),
                                                      patchPagesAndSections);
    return change;
}
