#pragma once
// Hands one flow its page models in order from the page map: a range at the
// text's start and at each page-style break, then page after page. A page
// whose header or footer is being edited, or that a dragged floating element
// leaves or is over, gets a private copy of its model with the edit in it,
// so that the model the map keeps stays as the document has it.

#include "document/flow/VXFloatingElementOverride.h"
#include "layout/pages/VXPageMapImp.h"

#include "pf/AttributedString.h"

class VXPageProvider : public pf::Object {
public:
    // The edited header or footer text may be none; so may the override.
    static pf::Ref<VXPageProvider> initWithDocumentTextPageMapXrefResolverEditableHooterStringEditableHooterPageIndexEditableHooterIsHeaderEditableHooterHeightFloatingElementOverride(
        const pf::AttributedString* documentText, VXPageMapImp* pageMap, VXXRefMap* xrefResolver,
        const pf::AttributedString* editableHooterString, uint64_t editableHooterPageIndex, bool editableHooterIsHeader,
        double editableHooterHeight, const VXFloatingElementOverride* floatingElementOverride);

    void pageProviderStart();
    void pageProviderEnd();
    // A new page range starts at the offset (a page-style break).
    void loadPageModelForOffset(uint64_t offset);
    pf::Ref<VXNewPageModel> getNextPageModel();

    VXPageMapImp* pageMap() const { return pageMap_.get(); }
    // Whether the models of the pages from the first model's index to the
    // last's are handed out as the map keeps them: no floating element is
    // dragged, and the page whose header or footer is edited (which gets a
    // copy) is not among them.
    bool handsOutStoredPageModelsBetween(const VXNewPageModel* first, const VXNewPageModel* last) const
    {
        return !floatingElementOverride_ &&
               (!editableHooterString_ || editableHooterPageIndex_ < first->pageIndex() ||
                editableHooterPageIndex_ > last->pageIndex());
    }
    // Whether the pages from the index on (in this flow's numbering) may
    // be kept from the last flow: those of a page whose header or footer
    // is edited may not, nor any while a floating element is dragged.
    bool mayKeepPagesFromIndex(uint64_t pageIndex) const
    {
        return !floatingElementOverride_ && (!editableHooterString_ || pageIndex > editableHooterPageIndex_);
    }
    // Whether the first `count` pages may be kept from the last flow.
    bool mayKeepFirstPages(uint64_t count) const
    {
        return !floatingElementOverride_ && (!editableHooterString_ || count <= editableHooterPageIndex_);
    }
    const char* className() const override { return "VXPageProvider"; }

    VXPageProvider() = default;

private:
    const pf::Dictionary* attributesAtOffset(uint64_t offset) const;
    bool isEditedHooterPage(const VXNewPageModel* model) const;
    bool isDraggedElementSourcePage(const VXNewPageModel* model) const;
    bool isDraggedElementTargetPage(const VXNewPageModel* model) const;

    pf::Ref<pf::AttributedString> documentText_;
    pf::Ref<VXPageMapImp> pageMap_;
    VXXRefMap* xrefResolver_ = nullptr;   // not owned
    pf::Ref<pf::AttributedString> editableHooterString_;
    uint64_t editableHooterPageIndex_ = 0;
    bool editableHooterIsHeader_ = false;
    double editableHooterHeight_ = 0;
    pf::Ref<VXFloatingElementOverride> floatingElementOverride_;
};
