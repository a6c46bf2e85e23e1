/*
 * Finds the page on which each floating element of a laid-out text stands and files the element
 * under the offset of a paragraph of that page. Both entry points walk the same page range starts
 * and read the container attribute there; the first only asks whether one holds elements, the
 * second goes on through the page map and the planned pages.
 */
#include "docx/export/VXDXEFloatingElementsMap.h"

#include "document/flow/VXPageMap.h"
#include "document/flow/VXPageRange.h"
#include "document/flow/VXPlannedPage.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "text/ranges/VXParagraphRanges.h"

namespace {

// The page range starts of the text: its start and after each page-style
// break.
std::vector<uint64_t> pageRangeStarts(const pf::AttributedString* text)
{
    // A break that is the last character opens no range: in a text of 10 characters a break at 4
    // gives the starts 0 and 5, one at 9 adds nothing.
    std::vector<uint64_t> starts{0};
    const QString characters = text->string();
    for (qsizetype i = 0; i + 1 < characters.size(); ++i)
        if (characters[i] == QChar(0xF501))   // a page-style break
            starts.push_back(uint64_t(i + 1));
    return starts;
}

VXFloatingElementsContainer* containerAt(const pf::AttributedString* text, uint64_t offset)
{
    return pf::as<VXFloatingElementsContainer>(text->attributeAtIndex(kFloatingElementsKey, offset, nullptr));
}

uint64_t anchorParagraphOfPage(const pf::AttributedString* text, VXPlannedPage* page)
{
    // The text must not be empty, or length minus 1 would wrap around; both public methods return
    // early for that.
    const uint64_t start = std::min(page->logicalOffset(), text->length() - 1);
    const pf::Range containing = rangeOfParagraphAtOffset(text, start);
    if (containing.location == start)
        return start;
    // For a page at 100 of length 50, a paragraph over 80 to 120 gives 120, while one over 80 to
    // 170 ends past the page and gives its own start, 80.
    const uint64_t next = maxRange(containing);
    return next < page->logicalOffset() + page->logicalLength() && next < text->length() ? next : containing.location;
}

} // namespace

bool VXDXEFloatingElementsMap::textHasFloatingElements(const pf::AttributedString* text)
{
    if (!text || text->length() == 0)
        return false;
    for (uint64_t start : pageRangeStarts(text))
        if (VXFloatingElementsContainer* container = containerAt(text, start); container && !container->allElements().empty())
            return true;
    return false;
}

pf::Ref<VXOffsetMappedArray> VXDXEFloatingElementsMap::mapForText(const pf::AttributedString* text, VXPageMap* pageMap,
                                                                 pf::Array* plannedPages)
{
    if (!text || text->length() == 0 || !pageMap || !plannedPages)
        return nullptr;
    pf::Ref<VXOffsetMappedArray> map;
    for (uint64_t start : pageRangeStarts(text)) {
        VXFloatingElementsContainer* container = containerAt(text, start);
        VXPageRange* range = container ? pageMap->pageRangeForOffset(start) : nullptr;
        if (!range)
            continue;
        for (const pf::Ref<VXFloatingElement>& element : container->allElements()) {
            // An element's index counts pages within its range; one past the range's pages has
            // nowhere to stand and is left out.
            if (element->indexInPageRange() >= range->pageModelCount())
                continue;
            const uint64_t pageIndex = range->pageIndexOfPageModelAtIndex(element->indexInPageRange());
            if (pageIndex >= plannedPages->count())
                continue;
            auto* page = pf::as<VXPlannedPage>(plannedPages->objectAtIndex(pageIndex));
            if (!page)
                continue;
            const uint64_t anchor = anchorParagraphOfPage(text, page);
            if (!map)
                map = VXOffsetMappedArray::create();
            // Pages covered by one long paragraph share an anchor, so their elements gather in one
            // array.
            auto* elements = pf::as<pf::MutableArray>(map->objectAtOffset(anchor));
            if (!elements) {
                pf::Ref<pf::MutableArray> created = pf::MutableArray::create();
                elements = created.get();
                map->setObjectForOffset(created, anchor);
            }
            elements->addObject(element);
        }
    }
    return map;
}
