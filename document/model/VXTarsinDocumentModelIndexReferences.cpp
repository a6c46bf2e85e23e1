// Where the marks of one index record stand, and on which page: what the
// index pane lists under a record.

#include "document/model/VXTarsinDocumentModel.h"

#include "text/locations/VXDocumentTextRange.h"
#include "foundation/containers/VXExceptionNames.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/indexes/VXIndexRecordReference.h"
#include "document/flow/VXPlannedPage.h"
#include "structure-operations/navigation/VXSegmentNavigation.h"
#include "structures/soup/VXSoupModelObject.h"
#include "text/locations/VXTextLocationAccess.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <algorithm>
#include <vector>

namespace {

// The main-text position whose page a mark is listed under: a mark in a
// note counts where the note's placeholder stands; a mark in a cell or an
// inline object counts where its table or object stands.
pf::Ref<VXDocumentTextRange> indexReferencePagePosition(const pf::Ref<VXDocumentTextRange>& location)
{
    // A mark in the main text passes through with its own location; the branch below swaps in
    // another one for notes.
    pf::Ref<VXDocumentTextRange> position = location;
    const VXDocumentPart* part = location->documentPart();
    if (part->isNoteType()) {
        // The offset of a mark in a note counts from the start of that note, so it cannot be set
        // against the pages of the main text. The note pointer carries the placeholder's place,
        // and a pointer without one throws instead of yielding a wrong page.
        const VXTextLocation placeholder = part->notePointer().cache_noteTextLocation;
        if (VXTextLocationNotFound(placeholder))
            throw pf::Exception(VXInternalInconsistencyExceptionName,
                                QStringLiteral("note document part doesn't have mdl hint"));
        position = VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(),
                                                                                  placeholder);
    }
    // The inline comes off first and the cell second, so a mark inside an object inside a cell
    // ends at the table.
    return position->locationBySteppingOutOfInline()->locationBySteppingOutOfTableCell();
}

} // namespace

// Returns an array in each case, empty for a null record or when there is no main text, so callers
// need no null check.
pf::Ref<pf::Array> VXTarsinDocumentModel::indexRecordReferencesForIndexRecord(const VXSoupModelObject* record)
{
    std::vector<pf::Ref<VXIndexRecordReference>> references;
    const pf::AttributedString* mainText = mainTextString();
    if (!record || !mainText)
        return pf::Array::create();
    const QString& recordKey = record->soupKey();
    auto whole = VXDocumentTextRange::plainRange(pf::makeRange(0, mainText->length()));
    processSegmentsInRangeSkipAnnotationsWithBlock(mainText, whole.get(), true, [&](VXDocumentTextRange* segment) {
        if (segment->inlineType() != kILT_IndexMark)
            return;
        // The segment's offset belongs to the segment's own part, so the object is looked up in
        // that part's string and not in mainText.
        pf::Ref<pf::AttributedString> text = stringForDocumentPart(segment->documentPart());
        auto* mark = text ? pf::as<VXIndexMark>(inlineAtTextLocation(text.get(), segment->location())) : nullptr;
        if (!mark || mark->recordID() != recordKey)
            return;
        auto reference = VXIndexRecordReference::create();
        // The reference keeps the place in the mark's own part, a note for instance; the move to
        // the main text is made for the page lookup alone.
        pf::Ref<VXDocumentTextRange> location = segment->locationBySteppingOutOfInline();
        reference->setDocumentTextLocation(location);
        reference->setType(pf::Ref<VXIndexMarkType>(mark->type()));
        reference->setScope(pf::Ref<VXIndexMarkScope>(mark->scope()));
        reference->setScopeSize(mark->scopeSize());
        const pf::Array* pages = plannedPages();
        // Without planned pages a reference is still listed, with no page index or page number set
        // on it.
        if (pages && pages->count() > 0) {
            const uint64_t pageIndex =
                planned_page_index_for_offset_with_array(indexReferencePagePosition(location)->fineOffset(), pages);
            reference->setPageIndex(pageIndex);
            if (auto* page = pf::as<VXPlannedPage>(pages->objectAtIndex(pageIndex)))
                reference->setPageNumberString(page->pageNumberString());
        }
        references.push_back(reference);
    });
    // The sort has to be stable so that marks of one page stay in the order the walk met them:
    // pages 3, 1, 3 become 1, 3, 3 with the earlier mark of page 3 still first.
    std::stable_sort(references.begin(), references.end(),
                     [](const auto& a, const auto& b) { return a->pageIndex() < b->pageIndex(); });
    auto array = pf::MutableArray::create();
    for (const auto& reference : references)
        array->addObject(reference);
    return array;
}
