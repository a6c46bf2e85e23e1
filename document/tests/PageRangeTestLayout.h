#pragma once
// A layout for document-model tests that need pages: a fixed number of
// characters on each page, a new page range after every page-style break
// (each range at least one page), and rendered pages that answer a point
// with the character of its row (rows of kPageRangeTestRowHeight points from
// the page's top; above the page is its header). A row's U+FFFC is answered
// as the inline object there, and a table's placeholder as its first cell.

#include "VXFloatingElementOverride.h"
#include "VXFloatingElementsContainer.h"
#include "VXFlowLayout.h"
#include "VXLineNumberingState.h"
#include "VXPageMap.h"
#include "VXPageRange.h"
#include "VXPlannedPage.h"
#include "VXRenderedPage.h"
#include "VXTarsinDocumentModel.h"
#include "VXXRefMapImp.h"

#include "VXAutotitleMap.h"
#include "VXDocumentPart.h"
#include "VXDocumentTextRange.h"
#include "VXOffsetMappedArray.h"
#include "VXPlaceholderCharacters.h"
#include "VXTextAttributeKeys.h"

#include <algorithm>

namespace pagerangetest {

inline constexpr double kPageRangeTestRowHeight = 10;
inline constexpr double kPageRangeTestPageWidth = 200;
inline constexpr char16_t kPageRangeTestPageStyleBreak = 0xF501;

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
    pf::Ref<VXFloatingElementsContainer> elements_;
};

class TestPageMap : public VXPageMap {
public:
    pf::Ref<VXOffsetMappedArray> ranges = VXOffsetMappedArray::create();
    VXOffsetMappedArray* pageRanges() const override { return ranges.get(); }
};

class TestRenderedPage : public VXRenderedPage {
public:
    TestRenderedPage(const pf::AttributedString* text, uint64_t offset, uint64_t length, uint64_t rows)
        : text_(text), offset_(offset), length_(length), rows_(rows)
    {
    }
    pf::Rect bounds() const override
    {
        return pf::Rect{{0, 0}, {kPageRangeTestPageWidth, double(rows_) * kPageRangeTestRowHeight}};
    }
    pf::Ref<VXDocumentTextRange> documentLocationIgnoringFloatersAtPoint(pf::Point point) const override
    {
        if (point.y < 0)
            return VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
                VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 0), VXTextLocationMakePlain(0));
        const auto row = uint64_t(point.y / kPageRangeTestRowHeight);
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

class TestPlannedPage : public VXPlannedPage {
public:
    TestPlannedPage(uint64_t index, uint64_t offset, uint64_t length, uint64_t rows)
        : index_(index), offset_(offset), length_(length), rows_(rows)
    {
    }
    uint64_t logicalOffset() const override { return offset_; }
    uint64_t logicalLength() const override { return length_; }
    QString pageNumberString() const override { return QString::number(index_ + 1); }
    void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(VXXRefMap*, VXLineNumberingState*,
                                                                                      VXCitationMap*,
                                                                                      VXStoryPointMap*) override
    {
    }
    double generateHooterUnadjustedHeight(bool, VXTextVariableProvider*, VXLayoutProcessOwner*, uint64_t,
                                          VXAutotitleMap*) override
    {
        return 0;
    }
    pf::Ref<VXRenderedPage> makeRenderedPage(VXTarsinDocumentModel* documentModel) const override
    {
        return pf::make<TestRenderedPage>(documentModel->mainTextString(), offset_, length_, rows_);
    }

private:
    uint64_t index_;
    uint64_t offset_;
    uint64_t length_;
    uint64_t rows_;
};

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
    pf::Ref<pf::MutableArray> pages = pf::MutableArray::create();
};

// What the last flow was handed of the element being dragged.
struct DraggedElementSeen {
    pf::Ref<VXFloatingElement> element;
    uint64_t originalPageRangeStart = 0;
    uint64_t originalIndexInPageRange = 0;
};

class TestEngine : public VXLayoutEngine {
public:
    TestEngine(const VXLayoutEngineParameters& parameters, uint64_t charactersPerPage, DraggedElementSeen* dragged)
        : parameters_(parameters), charactersPerPage_(charactersPerPage), dragged_(dragged)
    {
    }
    void runLayout(VXOperationProgressNotifier*) override
    {
        const pf::AttributedString* text = static_cast<TestLineProvider*>(parameters_.lineProvider)->parameters.text;
        auto* columns = static_cast<TestColumnProvider*>(parameters_.columnProvider);
        auto* map = static_cast<TestPageMap*>(columns->parameters.pageMap);
        auto* override = pf::as<VXFloatingElementOverride>(columns->parameters.floatingElementOverride);
        *dragged_ = override ? DraggedElementSeen{pf::Ref<VXFloatingElement>(override->element()),
                                                  override->originalPageRangeStart(), override->originalIndexInPageRange()}
                             : DraggedElementSeen{};
        map->ranges->removeAllObjects();
        uint64_t start = 0;
        while (start < text->length()) {
            uint64_t end = start;
            while (end < text->length() && text->characterAtIndex(end).unicode() != kPageRangeTestPageStyleBreak)
                ++end;
            end = std::min(end + 1, text->length());
            const uint64_t first = columns->pages->count();
            for (uint64_t offset = start; offset < end; offset += charactersPerPage_)
                columns->pages->addObject(pf::make<TestPlannedPage>(columns->pages->count(), offset,
                                                                    std::min(charactersPerPage_, end - offset),
                                                                    charactersPerPage_));
            map->ranges->setObjectForOffset(
                pf::make<TestPageRange>(first, columns->pages->count() - first,
                                        pf::as<VXFloatingElementsContainer>(
                                            text->attributeAtIndex(kFloatingElementsKey, start, nullptr))),
                start);
            start = end;
        }
        map->ranges->setEndOffset(text->length());
    }
    bool didProcessNotes() const override { return false; }

private:
    VXLayoutEngineParameters parameters_;
    uint64_t charactersPerPage_;
    DraggedElementSeen* dragged_;
};

class TestLayout : public VXFlowLayout {
public:
    uint64_t charactersPerPage = 10;
    mutable DraggedElementSeen dragged;

    pf::Ref<VXPageMap> makePageMap() const override { return pf::make<TestPageMap>(); }
    pf::Ref<VXAutotitleMap> makeAutotitleMap() const override { return pf::make<VXAutotitleMap>(); }
    pf::Ref<VXXRefMap> makeXRefMap(const pf::Dictionary*, VXXRefMapOwner*, uint64_t) const override
    {
        return pf::make<VXXRefMapImp>();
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
        return pf::make<TestEngine>(parameters, charactersPerPage, &dragged);
    }
};

} // namespace pagerangetest
