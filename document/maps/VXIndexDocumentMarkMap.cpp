#include "document/maps/VXIndexDocumentMarkMap.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/flow/VXPlannedPage.h"

#include "text/parts/VXDocumentPart.h"
#include "structures/ranges/VXDocumentTextRangeAccess.h"
#include "foundation/containers/VXExceptionNames.h"
#include "attributes/enums/VXIndexEnums.h"
#include "structures/indexes/VXIndexLocator.h"
#include "structures/indexes/VXIndexMark.h"
#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structure-operations/navigation/VXSegmentNavigation.h"
#include "text/vocabulary/VXTextView.h"
#include "text/ranges/VXWordRanges.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <algorithm>

namespace {

constexpr int32_t kIndexMarkScopeWord = 0;
constexpr int32_t kIndexMarkScopeParagraph = 1;
constexpr int32_t kIndexMarkScopeSection = 2;
constexpr int32_t kIndexMarkScopePageRange = 3;
constexpr int32_t kIndexMarkScopeAutotitleSection = 4;

const VXPlannedPage* indexMarkMapPageAt(const pf::Array* pages, uint64_t index)
{
    return static_cast<const VXPlannedPage*>(pages->objectAtIndex(index));
}

// Just after the first page-style break in [start, end), else `end`. Only a
// break inside the stretch can split it, and looking no further keeps a text
// of one long page range from being read to its end for every mark.
uint64_t indexMarkPageRangeEndWithin(const VXTextView& text, uint64_t start, uint64_t end)
{
    const uint64_t found = text.firstBreakWhere(start, end, [](char16_t c) { return c == VXPageStyleBreakCharacter; });
    return found < end ? found + 1 : end;
}

} // namespace

pf::Dictionary* VXIndexDocumentMarkMap::locatorsMap()
{
    if (!locatorsMapBuilt_) {
        locatorsMap_ = buildMap();
        locatorsMapBuilt_ = true;
    }
    return locatorsMap_.get();
}

pf::Ref<pf::MutableDictionary> VXIndexDocumentMarkMap::buildMap() const
{
    const pf::AttributedString* text = documentString_.get();
    if (!text)
        return nullptr;
    pf::Ref<pf::MutableDictionary> map;
    auto whole = VXDocumentTextRange::plainRange(pf::makeRange(0, text->length()));
    processSegmentsInRangeSkipAnnotationsWithBlock(text, whole.get(), true, [&](VXDocumentTextRange* segment) {
        if (segment->inlineType() != kILT_IndexMark)
            return;
        pf::Ref<VXIndexMark> mark = pf::dynamicCast<VXIndexMark>(inlineAtDocumentTextRange(text, segment));
        if (!mark)
            return;
        pf::Ref<VXDocumentTextRange> markLocation = segment->locationBySteppingOutOfInline();
        const int32_t scope = mark->scope() ? mark->scope()->value() : kIndexMarkScopeWord;
        pf::Ref<VXDocumentTextRange> scoped =
            scopedRangeWithMarkLocationScopeScopeSize(markLocation.get(), scope, mark->scopeSize());
        if (!scoped)
            return;
        std::vector<pf::Ref<VXIndexLocator>> locators = effectiveMarksForScopedRangeMark(scoped.get(), mark.get());
        if (locators.empty())
            return;
        if (!map)
            map = pf::MutableDictionary::create();
        auto* entry = pf::as<pf::MutableArray>(map->objectForKey(mark->recordID()));
        if (!entry) {
            auto made = pf::MutableArray::create();
            map->setObjectForKey(made, mark->recordID());
            entry = made.get();
        }
        for (const auto& locator : locators)
            entry->addObject(locator);
    });
    return map;
}

pf::Ref<VXDocumentTextRange> VXIndexDocumentMarkMap::scopedRangeWithMarkLocationScopeScopeSize(
    const VXDocumentTextRange* markLocation, int32_t scope, uint64_t scopeSize) const
{
    pf::Ref<pf::AttributedString> holder = attributedStringAtDocumentTextRange(documentString_.get(), markLocation);
    if (!holder)
        return nullptr;
    const VXTextView view(*holder);
    const uint64_t length = holder->length();
    const uint64_t start = std::min(markLocation->fineOffset(), length);
    // Every scope ends where its unit ends (exclusive), so that the last
    // character of the stretch is the unit's own last character: a section
    // never reaches into the page of the next one, and the walk over page
    // ranges below always comes to an end.
    uint64_t end = start;
    switch (scope) {
    case kIndexMarkScopeParagraph:
        for (uint64_t n = 0; n < scopeSize && end < length; ++n) {
            const uint64_t paragraphBreak = getNextParagraphBreakOffset(view, end);
            end = paragraphBreak == pf::NotFound ? length : paragraphBreak + 1;
        }
        break;
    case kIndexMarkScopeSection:
        end = findSectionEnd(view, start);
        break;
    case kIndexMarkScopePageRange:
        end = findPageRangeEnd(view, start);
        break;
    case kIndexMarkScopeAutotitleSection:
        if (autotitleMap_) {
            const pf::Range section = autotitleMap_->rangeOfAutotitleSectionAtOffset(start);
            end = section.location + section.length;
        } else {
            end = length;
        }
        break;
    case kIndexMarkScopeWord:
    default: {
        const pf::Range word = getWordRangeAtOffsetExcludeEOT(holder.get(), start, true);
        end = word.location + word.length;
        break;
    }
    }
    end = std::clamp(end, start, length);
    return markLocation->locationBySettingFineRange(pf::makeRange(start, end - start));
}

std::vector<pf::Ref<VXIndexLocator>> VXIndexDocumentMarkMap::effectiveMarksForScopedRangeMark(
    const VXDocumentTextRange* range, const VXIndexMark* mark) const
{
    std::vector<pf::Ref<VXIndexLocator>> locators;
    if (!plannedPages_ || plannedPages_->count() == 0)
        return locators;   // nothing was laid out: there is no page to name
    const pf::Range scoped = range->fineRange();
    if (!range->documentPart() || range->documentPart()->type() != kDP_MainColumn) {
        if (auto locator = indexLocatorForDocumentRangeMark(range, mark))
            locators.push_back(locator);
        return locators;
    }
    // In the main text each page range numbers its pages anew: one piece per
    // range, each ending on its last character (the page-style break that
    // closes the range, or the stretch's own last character).
    const VXTextView view(*documentString_);
    const uint64_t end = scoped.location + scoped.length;
    uint64_t start = scoped.location;
    for (;;) {
        const uint64_t pieceEnd = indexMarkPageRangeEndWithin(view, start, end);
        const uint64_t pieceLength = pieceEnd > start ? pieceEnd - start - 1 : 0;
        if (pieceLength > 0 || locators.empty())
            if (auto locator = indexLocatorForDocumentRangeMark(
                    range->locationBySettingFineRange(pf::makeRange(start, pieceLength)).get(), mark))
                locators.push_back(locator);
        if (pieceEnd >= end || pieceEnd <= start)
            break;
        start = pieceEnd;
    }
    return locators;
}

pf::Ref<VXIndexLocator> VXIndexDocumentMarkMap::indexLocatorForDocumentRangeMark(const VXDocumentTextRange* range,
                                                                                const VXIndexMark* mark) const
{
    if (!plannedPages_ || plannedPages_->count() == 0 || !mark)
        return nullptr;
    const pf::Range fine = range->fineRange();
    const uint64_t first = pageIndexForLocation(range->startLocation().get());
    uint64_t last = first;
    if (fine.length > 0)
        last = pageIndexForLocation(range->locationBySettingFineRange(pf::makeRange(fine.location + fine.length, 0)).get());
    const VXPlannedPage* page = indexMarkMapPageAt(plannedPages_.get(), first);
    return VXIndexLocator::indexLocatorWithPageRangeStartPageNumberPageCountPageNumberTypeMarkTypePrefixSuffixMarkIdentifier(
        page->pageRangeStart(), page->pageNumber(), last > first ? last - first : 0, page->pageNumberType(),
        mark->type() ? mark->type()->value() : 0, mark->prefix(), mark->suffix(), mark->uniqueIdentification());
}

uint64_t VXIndexDocumentMarkMap::pageIndexForLocation(const VXDocumentTextRange* location) const
{
    pf::Ref<VXDocumentTextRange> place(const_cast<VXDocumentTextRange*>(location));
    VXDocumentPart* part = location->documentPart();
    if (part && part->type() == kDP_Note) {
        const VXNotePointer note = part->notePointer();
        if (useNoteTextLocationForLocators_)
            return pageIndexForNoteWithRuntimeID(note.runtimeID);
        if (VXTextLocationNotFound(note.cache_noteTextLocation))
            throw pf::Exception(VXInternalInconsistencyExceptionName,
                                QStringLiteral("note document part doesn't have location hint"));
        place = VXDocumentTextRange::location(note.cache_noteTextLocation);
    }
    if (place->inlineType() != kILT_None)
        place = place->locationBySteppingOutOfInline();
    if (place->inTableCell())
        place = place->locationBySteppingOutOfTableCell();
    return planned_page_index_for_offset_with_array(place->fineOffset(), plannedPages_.get());
}

uint64_t VXIndexDocumentMarkMap::pageIndexForNoteWithRuntimeID(uint64_t runtimeID) const
{
    const uint64_t count = plannedPages_ ? plannedPages_->count() : 0;
    for (uint64_t index = 0; index < count; ++index)
        if (indexMarkMapPageAt(plannedPages_.get(), index)->hasNoteFrameOfNoteWithRuntimeID(runtimeID))
            return index;
    VXLog_imp(1, "%s unable to find page for note: %lu", "-[VXIndexDocumentMarkMap pageIndexForNoteWithRuntimeID:]",
              runtimeID);
    return 0;
}
