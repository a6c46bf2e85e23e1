/*
 * Splits a text into page ranges and fixed-size pages, so that tests can work out by hand which
 * page and offset to expect. The layout makes a page map, a line provider, a column provider and
 * an engine for a flow, and the engine casts these back to the test types to reach what they hold.
 * From the line provider it takes the text; into the column provider it puts the planned pages,
 * and into the page map the ranges. Planned pages then create rendered pages and record story
 * points, so both need a finished flow. Text pointers are borrowed throughout, and the text must
 * outlive the pages that use it.
 */
#pragma once
// A layout for document-model tests that need pages: a fixed number of
// characters on each page, a new page range after every page-style break
// (each range at least one page), and rendered pages that answer a point
// with the character of its row (rows of kPageRangeTestRowHeight points from
// the page's top; above the page is its header). A row's U+FFFC is answered
// as the inline object there, and a table's placeholder as its first cell.
// Each range numbers its pages from 1; a note's text is printed on the page
// of its anchor, or a set number of pages later; the pass after the flow
// records the story points of the main text and its notes; the
// cross-reference map takes the target identifiers it is told are taken.

#include "document/flow/VXFloatingElementOverride.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXLineNumberingState.h"
#include "document/flow/VXPageMap.h"
#include "document/flow/VXPageRange.h"
#include "document/flow/VXPlannedPage.h"
#include "document/flow/VXRenderedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/model/VXXRefMapImp.h"

#include "document/maps/VXAutotitleMap.h"
#include "text/parts/VXDocumentPart.h"
#include "structures/notes/VXNote.h"
#include "document/maps/VXStoryPointMap.h"
#include "structures/story/VXStoryPoint.h"
#include "text/locations/VXDocumentTextRange.h"
#include "foundation/containers/VXOffsetMappedArray.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace pagerangetest {

inline constexpr double kPageRangeTestRowHeight = 10;
inline constexpr double kPageRangeTestPageWidth = 200;
// The engine compares the text with this character to find the end of a range. The character
// itself belongs to the range it closes.
inline constexpr char16_t kPageRangeTestPageStyleBreak = 0xF501;

// Describes a run of consecutive pages by its first index in the whole document and its page
// count. In a range that starts at page 3, the page model at index 1 is page 4.
class TestPageRange : public VXPageRange {
public:
    TestPageRange(uint64_t firstPageIndex, uint64_t pageCount, VXFloatingElementsContainer* elements)
        : firstPageIndex_(firstPageIndex), pageCount_(pageCount), elements_(elements)
    {
    }
    uint64_t pageModelCount() const override { return pageCount_; }
    uint64_t pageIndexOfPageModelAtIndex(uint64_t index) const override { return firstPageIndex_ + index; }
    VXFloatingElementsContainer* floatingElements() const override { return elements_.get(); }

private:
    uint64_t firstPageIndex_;
    uint64_t pageCount_;
    // Null when the first character of the range carries no container of floating elements.
    pf::Ref<VXFloatingElementsContainer> elements_;
};

class TestPageMap : public VXPageMap {
public:
    // Keyed by the text offset at which each range starts. It is open to the engine, which refills
    // it on every flow.
    pf::Ref<VXOffsetMappedArray> ranges = VXOffsetMappedArray::create();
    VXOffsetMappedArray* pageRanges() const override { return ranges.get(); }
};

// Works out its answers from the vertical position alone; the horizontal one is ignored. With a
// row height of 10, a point at y = 35 is in row 3 and gives the character at the page's offset
// plus 3.
class TestRenderedPage : public VXRenderedPage {
public:
    TestRenderedPage(const pf::AttributedString* text, uint64_t offset, uint64_t length, uint64_t rows)
        : text_(text), offset_(offset), length_(length), rows_(rows)
    {
    }
    pf::Rect bounds() const override
    {
        // The height follows from the rows of a full page, not from the characters present, so a
        // short last page is as tall as the others.
        return pf::Rect{{0, 0}, {kPageRangeTestPageWidth, double(rows_) * kPageRangeTestRowHeight}};
    }
    pf::Ref<VXDocumentTextRange> documentLocationIgnoringFloatersAtPoint(pf::Point point) const override
    {
        // This must come before the row is computed, since a negative value cannot be converted to
        // an unsigned row. The header part is the same one, for page index 0, whichever page is
        // asked.
        if (point.y < 0)
            return VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
                VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 0), VXTextLocationMakePlain(0));
        const auto row = uint64_t(point.y / kPageRangeTestRowHeight);
        // On a short page the rows below the last character are blank and give null. With 4
        // characters, y = 45 falls in row 4 and has no location.
        if (row >= length_)
            return nullptr;
        const uint64_t offset = offset_ + row;
        const char16_t character = text_->characterAtIndex(offset).unicode();
        VXTextLocation location = VXTextLocationMakePlain(offset);
        if (character == VXInlineElementCharacter)
            location = VXTextLocationMakeByMakingInline(kILT_InlineElement, 0, location);
        else if (character == VXTableRowGroupCharacter)
            location = VXTextLocationMakeTableCell(offset, 0, 0);
        return VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(), location);
    }

private:
    const pf::AttributedString* text_;
    uint64_t offset_;
    uint64_t length_;
    uint64_t rows_;
};

// Holds a slice of the main text. The constructor takes what fixes the slice, while the public
// fields have defaults and are filled in afterwards by the engine or a test.
class TestPlannedPage : public VXPlannedPage {
public:
    TestPlannedPage(uint64_t index, uint64_t offset, uint64_t length, uint64_t rows)
        : index_(index), offset_(offset), length_(length), rows_(rows)
    {
    }
    // The page's number in its range, and where the range starts.
    int64_t numberInRange = 1;
    uint64_t rangeStart = 0;
    // Notes whose text is printed on this page.
    std::vector<uint64_t> noteFrames;
    // Whether the page is the first to show its header and footer texts.
    bool firstShowingHooter = false;
    // The main text as the flow laid it out (not owned).
    const pf::AttributedString* text = nullptr;

    uint64_t logicalOffset() const override { return offset_; }
    uint64_t logicalLength() const override { return length_; }
    // Counts through the whole document, unlike pageNumber(), which begins again in each range.
    // After a first range of two pages, the next page has the string "3" and the number 1.
    QString pageNumberString() const override { return QString::number(index_ + 1); }
    int64_t pageNumber() const override { return numberInRange; }
    uint64_t pageRangeStart() const override { return rangeStart; }
    // One flag answers for header and footer alike. The engine leaves it at false.
    bool isFirstPageShowingHooter(bool) const override { return firstShowingHooter; }
    bool hasNoteFrameOfNoteWithRuntimeID(uint64_t runtimeID) const override
    {
        return std::find(noteFrames.begin(), noteFrames.end(), runtimeID) != noteFrames.end();
    }
    void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(VXXRefMap*, VXLineNumberingState*,
                                                                                      VXCitationMap*,
                                                                                      VXStoryPointMap* storyPointMap) override
    {
        // A page without a text, or a call without a story point map, records nothing.
        for (uint64_t offset = offset_; text && storyPointMap && offset < offset_ + length_; ++offset) {
            addStoryPointAt(text, offset, storyPointMap);
            if (auto* note = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, offset, nullptr))) {
                // Offsets recorded between entering and leaving count from the start of the note's
                // text, so the two calls have to stay paired around the inner loop. A story point
                // of the main text at the anchor itself has been added before the note is entered.
                storyPointMap->enterNoteAtTextLocation(VXTextLocationMakePlain(offset));
                for (uint64_t inNote = 0; inNote < note->text()->length(); ++inNote)
                    addStoryPointAt(note->text(), inNote, storyPointMap);
                storyPointMap->exitNote();
            }
        }
    }
    double generateHooterUnadjustedHeight(bool, VXTextVariableProvider*, VXLayoutProcessOwner*, uint64_t,
                                          VXAutotitleMap*) override
    {
        return 0;
    }
    pf::Ref<VXRenderedPage> makeRenderedPage(VXTarsinDocumentModel* documentModel) const override
    {
        // The text comes from the document model and not from the text field, so the offsets fit
        // only while the model still holds the text that was laid out.
        return pf::make<TestRenderedPage>(documentModel->mainTextString(), offset_, length_, rows_);
    }

private:
    // A story point is recorded at the start of its run.
    static void addStoryPointAt(const pf::AttributedString* text, uint64_t offset, VXStoryPointMap* map)
    {
        auto* point = pf::as<VXStoryPoint>(text->attributeAtIndex(kInlineStoryPointKey, offset, nullptr));
        // The character before is looked at even if it lies on the previous page. A run that
        // crosses a page boundary is thus recorded once, on the page where it starts.
        if (!point || (offset > 0 && text->attributeAtIndex(kInlineStoryPointKey, offset - 1, nullptr) == point))
            return;
        auto* marker = pf::as<VXMarkerType>(text->attributeAtIndex(kMarkerKey, offset, nullptr));
        // A story point without a marker attribute is added with marker value 0.
        map->addStoryPointMarkerAtOffset(point, marker ? marker->value() : 0, offset);
    }

    uint64_t index_;
    uint64_t offset_;
    uint64_t length_;
    uint64_t rows_;
};

// Knows which target identifiers are taken.
class TestXRefMap : public VXXRefMapImp {
public:
    explicit TestXRefMap(QSet<QString> taken) : taken_(std::move(taken)) {}
    bool xRefItemIDIsUnique(const QString& identifier) const override { return !taken_.contains(identifier); }

private:
    QSet<QString> taken_;
};

// Provides no lines; it keeps its parameters so that the engine can get the text from them.
class TestLineProvider : public VXLineProvider {
public:
    explicit TestLineProvider(const VXLineProviderParameters& parameters) : parameters(parameters) {}
    VXLineProviderParameters parameters;
};

class TestColumnProvider : public VXColumnProvider {
public:
    explicit TestColumnProvider(const VXColumnProviderParameters& parameters) : parameters(parameters) {}
    pf::Array* plannedPages() const override { return pages.get(); }
    VXColumnProviderParameters parameters;
    // Empty in a new provider and filled by the engine. A page's position here is its index in the
    // document.
    pf::Ref<pf::MutableArray> pages = pf::MutableArray::create();
};

// What the last flow was handed of the element being dragged.
struct DraggedElementSeen {
    // Holds a reference, so the element can still be examined after the flow's override is gone.
    pf::Ref<VXFloatingElement> element;
    uint64_t originalPageRangeStart = 0;
    uint64_t originalIndexInPageRange = 0;
};

// Works only with the providers and page map made by TestLayout, because it reaches them by static
// casts. The characters per page must be greater than zero, or the loop that cuts pages would not
// advance.
class TestEngine : public VXLayoutEngine {
public:
    TestEngine(const VXLayoutEngineParameters& parameters, uint64_t charactersPerPage, DraggedElementSeen* dragged,
               uint64_t noteFramePageDelay = 0)
        : parameters_(parameters), charactersPerPage_(charactersPerPage), dragged_(dragged),
          noteFramePageDelay_(noteFramePageDelay)
    {
    }
    void runLayout(VXOperationProgressNotifier*) override
    {
        const pf::AttributedString* text = static_cast<TestLineProvider*>(parameters_.lineProvider)->parameters.text;
        auto* columns = static_cast<TestColumnProvider*>(parameters_.columnProvider);
        auto* map = static_cast<TestPageMap*>(columns->parameters.pageMap);
        // Null when the flow has no floating element override; the record is then reset, so
        // nothing from an earlier drag remains in it.
        auto* override = pf::as<VXFloatingElementOverride>(columns->parameters.floatingElementOverride);
        *dragged_ = override ? DraggedElementSeen{pf::Ref<VXFloatingElement>(override->element()),
                                                  override->originalPageRangeStart(), override->originalIndexInPageRange()}
                             : DraggedElementSeen{};
        map->ranges->removeAllObjects();
        uint64_t start = 0;
        // With 10 characters a page, a text of 25 with a break at 11 gives the ranges 0 to 12 and
        // 12 to 25. Their pages start at 0 and 10, then at 12 and 22, and are numbered 1, 2, 1, 2.
        // An empty text gives no range and no page.
        while (start < text->length()) {
            uint64_t end = start;
            while (end < text->length() && text->characterAtIndex(end).unicode() != kPageRangeTestPageStyleBreak)
                ++end;
            // Steps past the break so that it stays in this range. The minimum covers a last range
            // that has no break, and a break at the very end of the text opens no further range.
            end = std::min(end + 1, text->length());
            const uint64_t first = columns->pages->count();
            for (uint64_t offset = start; offset < end; offset += charactersPerPage_) {
                auto page = pf::make<TestPlannedPage>(columns->pages->count(), offset,
                                                      std::min(charactersPerPage_, end - offset), charactersPerPage_);
                // The page has not been added yet, so the count is still its own index; adding it
                // first would make each number one too high.
                page->numberInRange = int64_t(columns->pages->count() - first + 1);
                page->rangeStart = start;
                page->text = text;
                columns->pages->addObject(page);
            }
            // The range is stored after its pages because it needs their count. Its floating
            // elements are read from its first character only.
            map->ranges->setObjectForOffset(
                pf::make<TestPageRange>(first, columns->pages->count() - first,
                                        pf::as<VXFloatingElementsContainer>(
                                            text->attributeAtIndex(kFloatingElementsKey, start, nullptr))),
                start);
            start = end;
        }
        map->ranges->setEndOffset(text->length());
        // Notes wait until all pages exist, since a delay can move a note's text to a later page,
        // even one in another range. If that page would lie past the last one, the note is printed
        // on none.
        for (uint64_t offset = 0; offset < text->length(); ++offset)
            if (auto* note = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, offset, nullptr))) {
                const uint64_t page = planned_page_index_for_offset_with_array(offset, columns->pages.get()) + noteFramePageDelay_;
                if (page < columns->pages->count())
                    static_cast<TestPlannedPage*>(columns->pages->objectAtIndex(page))->noteFrames.push_back(note->runtimeID());
            }
    }
    bool didProcessNotes() const override { return false; }

private:
    VXLayoutEngineParameters parameters_;
    uint64_t charactersPerPage_;
    // Points into the layout that made the engine, so that layout has to live until the flow has
    // run.
    DraggedElementSeen* dragged_;
    uint64_t noteFramePageDelay_;
};

class TestLayout : public VXFlowLayout {
public:
    uint64_t charactersPerPage = 10;
    // How many pages after its anchor's page a note's text is printed.
    uint64_t noteFramePageDelay = 0;
    QSet<QString> takenTargetIDs;
    // Mutable because makeLayoutEngine() is const but passes out its address for the engine to
    // write to. Each flow overwrites it.
    mutable DraggedElementSeen dragged;

    pf::Ref<VXPageMap> makePageMap() const override { return pf::make<TestPageMap>(); }
    pf::Ref<VXAutotitleMap> makeAutotitleMap() const override { return pf::make<VXAutotitleMap>(); }
    pf::Ref<VXXRefMap> makeXRefMap(const pf::Dictionary*, VXXRefMapOwner*, uint64_t) const override
    {
        // The map gets its own copy of the set, so identifiers added to the layout later are known
        // only to maps made after that.
        return pf::make<TestXRefMap>(takenTargetIDs);
    }
    pf::Ref<VXLineNumberingState> makeLineNumberingState() const override { return pf::make<VXLineNumberingState>(); }
    pf::Ref<VXLineCache> makeLineCache(const pf::Array*, VXTextModelDemage, VXRefreshRangeArray*) const override
    {
        return pf::make<VXLineCache>();
    }
    pf::Ref<VXLineProvider> makeLineProvider(const VXLineProviderParameters& parameters) const override
    {
        return pf::make<TestLineProvider>(parameters);
    }
    pf::Ref<VXColumnProvider> makeColumnProvider(const VXColumnProviderParameters& parameters) const override
    {
        return pf::make<TestColumnProvider>(parameters);
    }
    pf::Ref<VXLayoutEngine> makeLayoutEngine(const VXLayoutEngineParameters& parameters) const override
    {
        // Page size and note delay are copied here; changing them on the layout affects the next
        // engine, not one already made.
        return pf::make<TestEngine>(parameters, charactersPerPage, &dragged, noteFramePageDelay);
    }
};

} // namespace pagerangetest
