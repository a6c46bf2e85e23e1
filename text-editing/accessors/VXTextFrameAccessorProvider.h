#pragma once
// Finds the frames that show one edited text part (the main text over the
// columns of many pages, a note over its note frames, a header or footer, a
// table cell, an in-line text box): for an offset of the part, which page
// view, strike container and transforms show it. Made for one location of
// the part and for either the document view or a view enclosing one box;
// its caches assume the layout does not change while it is used.

#include "text-editing/accessors/VXDocumentPageContainer.h"
#include "text-editing/accessors/VXTextFrameAccessorImp.h"

#include "text/locations/VXDocumentTextRange.h"

#include "pf/Array.h"

#include <optional>

class VXDocumentEditor;

class VXTextFrameAccessorProvider : public pf::Object {
public:
    virtual pf::Ref<VXTextFrameAccessorImp> textFrameAccessorAtOffset(uint64_t offset) = 0;
    virtual pf::Ref<VXTextFrameAccessorImp> textFrameAccessorForInlineAtOffsetWrappable(uint64_t offset,
                                                                                       bool wrappable) = 0;
    // VXTextFrameAccessorImp, in text order.
    virtual pf::Ref<pf::Array> allTextFrameAccessors() = 0;
    virtual bool isRelevantStrikeContainer(const VXStrikeContainer* container) = 0;
    virtual pf::Rect boundsForEdgedRangeInView(VXEdgedRange range, const VXEditorView* view) = 0;

    const char* className() const override { return "VXTextFrameAccessorProvider"; }
};

class VXTextFrameAccessorProviderImp : public VXTextFrameAccessorProvider {
public:
    // None, logged, without a location or without any view.
    static pf::Ref<VXTextFrameAccessorProviderImp> initWithLocationDocumentViewSingleViewDocumentModel(
        const VXDocumentTextRange* location, const VXDocumentPageContainer* documentView,
        const VXStrikeContainerEncloser* singleView, VXDocumentEditor* documentModel);
    static pf::Ref<VXTextFrameAccessorProviderImp> initWithDocumentViewDocumentModelLocation(
        const VXDocumentPageContainer* documentView, VXDocumentEditor* documentModel,
        const VXDocumentTextRange* location);
    static pf::Ref<VXTextFrameAccessorProviderImp> initWithSingleViewLocation(
        const VXStrikeContainerEncloser* singleView, const VXDocumentTextRange* location);

    VXTextFrameAccessorProviderImp(const VXDocumentTextRange* location, const VXDocumentPageContainer* documentView,
                                   const VXStrikeContainerEncloser* singleView, VXDocumentEditor* documentModel);

    const VXDocumentTextRange* location() const { return location_.get(); }

    pf::Ref<VXTextFrameAccessorImp> textFrameAccessorAtOffset(uint64_t offset) override;
    pf::Ref<VXTextFrameAccessorImp> textFrameAccessorForInlineAtOffsetWrappable(uint64_t offset,
                                                                               bool wrappable) override;
    pf::Ref<pf::Array> allTextFrameAccessors() override;
    bool isRelevantStrikeContainer(const VXStrikeContainer* container) override;
    pf::Rect boundsForEdgedRangeInView(VXEdgedRange range, const VXEditorView* view) override;

    // Any location of the same part.
    pf::Ref<VXTextFrameAccessorImp> textFrameAccessorAtLocation(const VXDocumentTextRange* location);
    pf::Ref<VXTextFrameAccessorImp> textFrameAccessorPreceedingAccessor(const VXTextFrameAccessorImp* accessor);
    pf::Ref<VXTextFrameAccessorImp> textFrameAccessorForWrappableInlineAtLocation(const VXDocumentTextRange* location);
    pf::Ref<VXTextFrameAccessorImp> textFrameAccessorForTextInlineAtLocation(const VXDocumentTextRange* location);
    pf::Ref<VXTextFrameAccessorImp> textFrameAccessorForTextBoxAtLocation(const VXDocumentTextRange* location);
    // The comment's bubble in the annotations pane of the page.
    pf::Ref<VXTextFrameAccessorImp> textFrameAccessorForAnnotationAtTextLocation(const VXDocumentTextRange* location);
    static pf::Ref<VXTextFrameAccessorImp> textFrameAccessorForAnnotationInPageViewBubbleLocation(
        const VXDocumentPage* pageView, const VXDocumentTextRange* location);
    pf::Ref<VXTextFrameAccessorImp> textFrameAccessorForTableLocation(const VXDocumentTextRange* location);
    pf::Ref<VXTextFrameAccessorImp> textFrameAccessorForCommonLocation(const VXDocumentTextRange* location);
    VXDocumentPage* pageViewForLocation(const VXDocumentTextRange* location) const;
    VXDocumentPage* pageViewForMainOffset(uint64_t offset) const;
    uint64_t pageIndexForMainOffset(uint64_t offset) const;
    VXDocumentPage* pageViewForOffsetInNoteWithRuntimeID(uint64_t offset, uint64_t runtimeID) const;
    VXDocumentPage* pageViewForFloatingElement(const VXDocumentPart* part) const;
    bool isSingleFrameProvider() const;

    // Accessors of the main text's boxes on the page view, in text order.
    static pf::Ref<pf::Array> allMainFlowContainersForPageView(const VXDocumentPage* pageView);

    const char* className() const override { return "VXTextFrameAccessorProviderImp"; }

private:
    static pf::Ref<VXTextFrameAccessorImp> accessorOnPage(const VXDocumentPage* pageView,
                                                          const VXDocumentTextRange* location);
    std::optional<VXGridRect> cellGridRect();
    // The autotitle's, citation's or hyperlink's identification, from the
    // frame at the part's start; read once.
    std::optional<uint64_t> inlineIdentification();
    const VXStrikeContainer* containerAtPartStart();

    pf::Ref<VXDocumentTextRange> location_;
    const VXDocumentPageContainer* documentView_;    // not owned
    const VXStrikeContainerEncloser* singleView_;    // not owned
    VXDocumentEditor* documentModel_;                // not owned
    bool validGridRect_ = false;
    std::optional<VXGridRect> cacheGridRect_;
    bool validInlineIdentification_ = false;
    std::optional<uint64_t> cacheInlineIdentification_;
    bool validPartStart_ = false;
    pf::Ref<VXTextFrameAccessorImp> cachePartStart_;
};
