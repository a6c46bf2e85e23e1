/*
 * Splits a text into pages by counting characters and hands the result to the document model
 * through the layout interfaces. The factory methods of the layout supply the providers and the
 * engine; the engine takes the text from the line provider and appends its pages to the column
 * provider, where plannedPages() gives them out. Both providers have to come from this layout,
 * because the engine casts them without a check. Page lengths and note frames are complete only
 * when runLayout() returns, so the rendering pass of a page, which reads its length, belongs after
 * it.
 */
#pragma once
// A layout for tests of what the document model reads from the pages of its
// last flow. Each character of the main text takes one place on a page of a
// fixed size; a page-style break (U+F501) ends its page range, and the next
// range numbers its pages from 1 again. A note's text is printed on the page
// of its anchor, or a set number of pages later. The pass after the flow
// records the story points of the main text and of the notes.

#include "VXAutotitleMap.h"
#include "VXFlowLayout.h"
#include "VXLineNumberingState.h"
#include "VXPageMap.h"
#include "VXPlannedPage.h"
#include "VXStoryPointMap.h"

#include "VXNote.h"
#include "VXPlaceholderCharacters.h"
#include "VXStoryPoint.h"
#include "VXTextAttributeKeys.h"
#include "VXXRefMap.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace pagedtest {

// Knows which target identifiers are taken.
class PagedTestXRefMap : public VXXRefMap {
public:
    explicit PagedTestXRefMap(QSet<QString> taken) : taken_(std::move(taken)) {}
    bool xRefItemIDIsUnique(const QString& identifier) const override { return !taken_.contains(identifier); }

private:
    QSet<QString> taken_;
};

class PagedTestPage : public VXPlannedPage {
public:
    PagedTestPage(pf::Ref<pf::AttributedString> text, uint64_t offset, int64_t number, uint64_t rangeStart)
        : text_(std::move(text)), offset_(offset), number_(number), rangeStart_(rangeStart)
    {
    }

    // Starts at 0 and grows by one for each character the engine places here; the page covers
    // offset_ up to but not including offset_ + length.
    uint64_t length = 0;
    // Notes whose text is printed on this page.
    std::vector<uint64_t> noteFrames;

    uint64_t logicalOffset() const override { return offset_; }
    uint64_t logicalLength() const override { return length; }
    QString pageNumberString() const override { return QString::number(number_); }
    int64_t pageNumber() const override { return number_; }
    uint64_t pageRangeStart() const override { return rangeStart_; }
    bool hasNoteFrameOfNoteWithRuntimeID(uint64_t runtimeID) const override
    {
        return std::find(noteFrames.begin(), noteFrames.end(), runtimeID) != noteFrames.end();
    }
    double generateHooterUnadjustedHeight(bool, VXTextVariableProvider*, VXLayoutProcessOwner*, uint64_t,
                                          VXAutotitleMap*) override
    {
        return 0;
    }

    void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(
        VXXRefMap*, VXLineNumberingState*, VXCitationMap*, VXStoryPointMap* storyPointMap) override
    {
        for (uint64_t offset = offset_; offset < offset_ + length; ++offset) {
            addStoryPointAt(text_.get(), offset, storyPointMap);
            if (auto* note = pf::as<VXNote>(text_->attributeAtIndex(kInlineNoteKey, offset, nullptr))) {
                // Between enter and exit, story points are added with offsets that count from the
                // start of the note's own text; the anchor's offset given here is what ties them
                // to the main text. A story point on the anchor itself is recorded before the note
                // is entered.
                storyPointMap->enterNoteAtTextLocation(VXTextLocationMakePlain(offset));
                for (uint64_t inNote = 0; inNote < note->text()->length(); ++inNote)
                    addStoryPointAt(note->text(), inNote, storyPointMap);
                storyPointMap->exitNote();
            }
        }
    }

private:
    // A story point is recorded at the start of its run.
    static void addStoryPointAt(const pf::AttributedString* text, uint64_t offset, VXStoryPointMap* map)
    {
        auto* point = pf::as<VXStoryPoint>(text->attributeAtIndex(kInlineStoryPointKey, offset, nullptr));
        // The run is told by the same object on the character before, even when that character
        // lies on the previous page. With ten characters to a page, a point on 8 to 12 is recorded
        // at 8 and not again at 10. The test for offset 0 keeps offset - 1 from wrapping around.
        if (!point || (offset > 0 && text->attributeAtIndex(kInlineStoryPointKey, offset - 1, nullptr) == point))
            return;
        auto* marker = pf::as<VXMarkerType>(text->attributeAtIndex(kMarkerKey, offset, nullptr));
        map->addStoryPointMarkerAtOffset(point, marker ? marker->value() : 0, offset);
    }

    pf::Ref<pf::AttributedString> text_;
    uint64_t offset_;
    int64_t number_;
    uint64_t rangeStart_;
};

class PagedTestLineProvider : public VXLineProvider {
public:
    explicit PagedTestLineProvider(const VXLineProviderParameters& parameters) : parameters(parameters) {}
    VXLineProviderParameters parameters;
};

class PagedTestColumnProvider : public VXColumnProvider {
public:
    pf::Ref<pf::MutableArray> pages = pf::MutableArray::create();
    pf::Array* plannedPages() const override { return pages.get(); }
};

class PagedTestEngine : public VXLayoutEngine {
public:
    PagedTestEngine(const VXLayoutEngineParameters& parameters, uint64_t charactersPerPage, uint64_t noteFramePageDelay)
        : parameters_(parameters), charactersPerPage_(charactersPerPage), noteFramePageDelay_(noteFramePageDelay)
    {
    }

    void runLayout(VXOperationProgressNotifier*) override
    {
        auto* lines = static_cast<PagedTestLineProvider*>(parameters_.lineProvider);
        auto* columns = static_cast<PagedTestColumnProvider*>(parameters_.columnProvider);
        pf::Ref<pf::AttributedString> text(const_cast<pf::AttributedString*>(lines->parameters.text));
        std::vector<std::pair<uint64_t, uint64_t>> notes;   // (page index, runtime ID)
        pf::Ref<PagedTestPage> page;
        uint64_t rangeStart = 0;
        int64_t number = 0;
        bool rangeEnded = false;
        // A page is made when a character needs one, so an empty text gives none and a break at
        // the very end leaves no empty page behind it.
        for (uint64_t offset = 0; offset < text->length(); ++offset) {
            // Number 0 becomes 1 when the page is made below. With ten characters to a page, a
            // break at offset 3 ends the first page at length 4, and a page numbered 1 starts at
            // offset 4 with range start 4.
            if (rangeEnded) {
                rangeStart = offset;
                number = 0;
            }
            if (!page || rangeEnded || page->length == charactersPerPage_) {
                page = pf::make<PagedTestPage>(text, offset, ++number, rangeStart);
                columns->pages->addObject(page);
            }
            ++page->length;
            rangeEnded = text->characterAtIndex(offset).unicode() == 0xF501;
            // The page of this character is the last one added, so its index is count() - 1; with
            // a delay of 1, an anchor on page index 0 asks for index 1.
            if (auto* note = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, offset, nullptr)))
                notes.emplace_back(columns->pages->count() - 1 + noteFramePageDelay_, note->runtimeID());
        }
        // Done after the loop because a delayed note may belong to a page that did not exist when
        // its anchor was met. A note whose page lies beyond the last one gets no frame.
        for (const auto& [pageIndex, runtimeID] : notes)
            if (pageIndex < columns->pages->count())
                static_cast<PagedTestPage*>(columns->pages->objectAtIndex(pageIndex))->noteFrames.push_back(runtimeID);
    }
    bool didProcessNotes() const override { return false; }

private:
    VXLayoutEngineParameters parameters_;
    uint64_t charactersPerPage_;
    uint64_t noteFramePageDelay_;
};

class PagedTestLayout : public VXFlowLayout {
public:
    // Copied into the engine when it is made, so a change reaches only engines made later. A text
    // of 25 characters without breaks gives pages of 10, 10 and 5.
    uint64_t charactersPerPage = 10;
    // How many pages after its anchor's page a note's text is printed.
    uint64_t noteFramePageDelay = 0;
    QSet<QString> takenTargetIDs;

    pf::Ref<VXPageMap> makePageMap() const override { return pf::make<VXPageMap>(); }
    pf::Ref<VXAutotitleMap> makeAutotitleMap() const override { return pf::make<VXAutotitleMap>(); }
    pf::Ref<VXXRefMap> makeXRefMap(const pf::Dictionary*, VXXRefMapOwner*, uint64_t) const override
    {
        return pf::make<PagedTestXRefMap>(takenTargetIDs);
    }
    pf::Ref<VXLineNumberingState> makeLineNumberingState() const override { return pf::make<VXLineNumberingState>(); }
    pf::Ref<VXLineCache> makeLineCache(const pf::Array*, VXTextModelDemage, VXRefreshRangeArray*) const override
    {
        return pf::make<VXLineCache>();
    }
    pf::Ref<VXLineProvider> makeLineProvider(const VXLineProviderParameters& parameters) const override
    {
        return pf::make<PagedTestLineProvider>(parameters);
    }
    pf::Ref<VXColumnProvider> makeColumnProvider(const VXColumnProviderParameters&) const override
    {
        return pf::make<PagedTestColumnProvider>();
    }
    pf::Ref<VXLayoutEngine> makeLayoutEngine(const VXLayoutEngineParameters& parameters) const override
    {
        return pf::make<PagedTestEngine>(parameters, charactersPerPage, noteFramePageDelay);
    }
};

} // namespace pagedtest
