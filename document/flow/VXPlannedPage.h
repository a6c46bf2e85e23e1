#pragma once
// One page as the last flow planned it: the stretch of the main text it
// shows, and the pass after layout that records what stands on it
// (cross-reference targets and references, line numbers, citations, story
// points) into the maps the document keeps until the next flow. Layout makes
// the pages; the document model keeps them in page order.

#include "document/flow/VXPageInfoProvider.h"
#include "document/flow/VXRenderedPage.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXAutotitleMap;
class VXCitationMap;
class VXLayoutProcessOwner;
class VXLineNumberingState;
class VXStoryPointMap;
class VXTarsinDocumentModel;
class VXTextVariableProvider;
class VXXRefMap;

class VXPlannedPage : public pf::Object, public VXPageInfoProvider {
public:
    // The main-text range the page shows.
    virtual uint64_t logicalOffset() const = 0;
    virtual uint64_t logicalLength() const = 0;
    // The page's number as the page shows it.
    QString pageNumberString() const override = 0;
    // What an index locator names of the page: the page's number in the
    // numbering of its page range, that range's start offset and its
    // page-number type. Layout's pages answer from their page model; a page
    // that knows no numbering counts as page 0 of the range at offset 0.
    virtual int64_t pageNumber() const { return 0; }
    virtual uint64_t pageRangeStart() const { return 0; }
    virtual int32_t pageNumberType() const { return 0; }
    // The page's geometry as its page model has it (the windows arrange
    // pages by it): the page bounds, the content area inside them and whether
    // the page is an odd one; a zero page for a page without a model.
    virtual pf::Rect pageBounds() const { return pf::ZeroRect; }
    virtual pf::Rect contentBounds() const { return pf::ZeroRect; }
    virtual bool isOddPage() const { return false; }
    // The lines laid out on the page; none for a page that was not laid out.
    virtual uint64_t countLines() const { return 0; }
    // Whether a frame of the note's text is laid out on the page.
    virtual bool hasNoteFrameOfNoteWithRuntimeID(uint64_t runtimeID) const
    {
        (void)runtimeID;
        return false;
    }

    // Records what the page holds into the four maps, in reading order.
    virtual void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(
        VXXRefMap* xrefMap, VXLineNumberingState* lineNumberingState, VXCitationMap* citationMap,
        VXStoryPointMap* storyPointMap) = 0;
    // Whether the last pass found nothing on the page to record (it only
    // told the line numbering that a page began). Asked right after the pass.
    virtual bool passFoundNothing() const { return false; }

    // The height in points that the page's header (or footer) text needs,
    // laid out afresh for the page: what the page model's generated header
    // or footer gives as its unadjusted height.
    virtual double generateHooterUnadjustedHeight(bool isHeader, VXTextVariableProvider* variableProvider,
                                                  VXLayoutProcessOwner* layoutOwner, uint64_t totalNumberOfPages,
                                                  VXAutotitleMap* autotitleMap) = 0;

    // Whether this is the first page that shows its header (or footer)
    // text; a text shown on many pages is listed once, on its first.
    virtual bool isFirstPageShowingHooter(bool isHeader) const
    {
        (void)isHeader;
        return false;
    }

    // Whether the page shows the header (or footer) being edited in place
    // in the stead of its page style's.
    virtual bool showsHooterOverride(bool isHeader) const
    {
        (void)isHeader;
        return false;
    }
    // Whether the page is of the page type and its page style shows a
    // header (or footer) there. A page that knows no page model keeps
    // whatever it was given.
    virtual bool showsHooterOfPageType(int32_t pageType, bool isHeader) const
    {
        (void)pageType;
        (void)isHeader;
        return true;
    }
    // A number that changes whenever what the page lays out may have
    // changed: when the page is made, laid out into again, or given another
    // page model or number. A later flow that keeps the page as it was,
    // where only the text before it grew or shrank (which moves its
    // offsets), leaves the number as it was. 0: the page cannot tell.
    virtual uint64_t layoutStamp() const { return 0; }
    // Drops the spelling marks drawn on the page.
    virtual void clearSpellingMarksRendering() {}

    // The page as rendering draws it for the document; none where nothing
    // renders pages.
    virtual pf::Ref<VXRenderedPage> makeRenderedPage(VXTarsinDocumentModel* documentModel) const
    {
        (void)documentModel;
        return nullptr;
    }
    // The same for an owner that is no document model (a program that only
    // shows documents): the owner gives the page count and the autotitle
    // numbering that the header and footer show, and serves as their
    // variable provider too.
    virtual pf::Ref<VXRenderedPage> makeRenderedPageForLayoutOwner(VXLayoutProcessOwner* owner,
                                                                   VXTextVariableProvider* variableProvider) const
    {
        (void)owner;
        (void)variableProvider;
        return nullptr;
    }

    const char* className() const override { return "VXPlannedPage"; }
};

// The index of the page (of an array of VXPlannedPage in page order) that
// holds the offset. Among pages starting at that very offset the first one
// that shows some text holds it; past the last page, the last page; 0 for no
// pages.
uint64_t planned_page_index_for_offset_with_array(uint64_t offset, const pf::Array* plannedPages);
