#pragma once
// A layout for tests that need pages and nothing else: every character of
// the main text takes one unit, a page holds a fixed number of units, and a
// page break (U+000C) ends its page. Page numbers are shown as 1, 2, 3….
// Register it for the test's duration with PagedTestLayoutRegistration.

#include "VXAutotitleMap.h"
#include "VXFlowLayout.h"
#include "VXLineNumberingState.h"
#include "VXPageMap.h"
#include "VXPlannedPage.h"
#include "VXXRefMap.h"

#include "pf/Array.h"

namespace pagedtest {

class PagedTestPage : public VXPlannedPage {
public:
    PagedTestPage(uint64_t index, uint64_t offset) : index_(index), offset_(offset) {}
    uint64_t length = 0;
    uint64_t logicalOffset() const override { return offset_; }
    uint64_t logicalLength() const override { return length; }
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

private:
    uint64_t index_;
    uint64_t offset_;
};

class PagedTestLineProvider : public VXLineProvider {
public:
    explicit PagedTestLineProvider(const pf::AttributedString* text) : text(text) {}
    const pf::AttributedString* text;
};

class PagedTestColumnProvider : public VXColumnProvider {
public:
    pf::Ref<pf::MutableArray> pages = pf::MutableArray::create();
    pf::Array* plannedPages() const override { return pages.get(); }
};

class PagedTestEngine : public VXLayoutEngine {
public:
    PagedTestEngine(const VXLayoutEngineParameters& parameters, uint64_t unitsPerPage)
        : parameters_(parameters), unitsPerPage_(unitsPerPage)
    {
    }
    void runLayout(VXOperationProgressNotifier*) override
    {
        const pf::AttributedString* text = static_cast<PagedTestLineProvider*>(parameters_.lineProvider)->text;
        auto* columns = static_cast<PagedTestColumnProvider*>(parameters_.columnProvider);
        pf::Ref<PagedTestPage> page;
        bool pageEnded = true;
        for (uint64_t offset = 0; offset < text->length(); ++offset) {
            if (pageEnded || page->length == unitsPerPage_) {
                page = pf::make<PagedTestPage>(columns->pages->count(), offset);
                columns->pages->addObject(page);
            }
            ++page->length;
            pageEnded = text->characterAtIndex(offset).unicode() == 0x000C;
        }
    }
    bool didProcessNotes() const override { return false; }

private:
    VXLayoutEngineParameters parameters_;
    uint64_t unitsPerPage_;
};

class PagedTestLayout : public VXFlowLayout {
public:
    explicit PagedTestLayout(uint64_t unitsPerPage) : unitsPerPage_(unitsPerPage) {}
    pf::Ref<VXPageMap> makePageMap() const override { return pf::make<VXPageMap>(); }
    pf::Ref<VXAutotitleMap> makeAutotitleMap() const override { return pf::make<VXAutotitleMap>(); }
    pf::Ref<VXXRefMap> makeXRefMap(const pf::Dictionary*, VXXRefMapOwner*, uint64_t) const override
    {
        return pf::make<VXXRefMap>();
    }
    pf::Ref<VXLineNumberingState> makeLineNumberingState() const override { return pf::make<VXLineNumberingState>(); }
    pf::Ref<VXLineCache> makeLineCache(const pf::Array*, VXTextModelDemage, VXRefreshRangeArray*) const override
    {
        return pf::make<VXLineCache>();
    }
    pf::Ref<VXLineProvider> makeLineProvider(const VXLineProviderParameters& parameters) const override
    {
        return pf::make<PagedTestLineProvider>(parameters.text);
    }
    pf::Ref<VXColumnProvider> makeColumnProvider(const VXColumnProviderParameters&) const override
    {
        return pf::make<PagedTestColumnProvider>();
    }
    pf::Ref<VXLayoutEngine> makeLayoutEngine(const VXLayoutEngineParameters& parameters) const override
    {
        return pf::make<PagedTestEngine>(parameters, unitsPerPage_);
    }

private:
    uint64_t unitsPerPage_;
};

// Registers the layout while it lives.
class PagedTestLayoutRegistration {
public:
    explicit PagedTestLayoutRegistration(uint64_t unitsPerPage) : layout_(unitsPerPage)
    {
        VXFlowLayout::registerShared(&layout_);
    }
    ~PagedTestLayoutRegistration() { VXFlowLayout::registerShared(nullptr); }
    PagedTestLayoutRegistration(const PagedTestLayoutRegistration&) = delete;
    PagedTestLayoutRegistration& operator=(const PagedTestLayoutRegistration&) = delete;

private:
    PagedTestLayout layout_;
};

} // namespace pagedtest
