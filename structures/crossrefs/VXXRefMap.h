#pragma once
// The document's cross-reference map: where each target (bookmark,
// autotitle, image, floating element) and each reference stood in the last
// flow. Layout builds a new one in the pass after every flow and answers
// which references now show another text; the document model flows those
// paragraphs again until nothing changes. Layout's map derives from this
// one, which knows no identifier: the map of a document no flow has filled.

#include "structures/crossrefs/VXBookmarksMap.h"

#include "foundation/containers/VXRefreshRangeArray.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Object.h"

#include <QString>

#include <vector>

class VXDocumentPart;
class VXNote;

class VXXRefMap : public pf::Object {
public:
    // No item of the map has the identifier, or only references name it
    // (a target no flow laid out).
    virtual bool xRefItemIDIsUnique(const QString& identifier) const
    {
        (void)identifier;
        return true;
    }
    // The map's item under the identifier (of any kind), or none.
    virtual pf::Object* xRefItemForKey(const QString& identifier) const
    {
        (void)identifier;
        return nullptr;
    }

    // The kind of the item under the identifier (1 a reference, 2 a target
    // only references name, 3 and up the laid-out kinds of target); 0 when
    // there is none.
    virtual int32_t xRefItemTypeForKey(const QString& identifier) const
    {
        (void)identifier;
        return 0;
    }
    // Whether the flows gave up on settling the reference under its unique
    // identifier (its text still changed after the last of them).
    virtual bool isPotentiallyProblematicReferenceForKey(const QString& identifier) const
    {
        (void)identifier;
        return false;
    }

    // Whether the map holds anything at all.
    virtual bool hasItems() const { return false; }
    // The identifiers of every target, those only references name included.
    virtual std::vector<QString> allTargetIDs() const { return {}; }
    // The identifiers references name that no laid-out target carries.
    virtual std::vector<QString> allVirtualTargetKeys() const { return {}; }
    // Whether a target may be renamed to `newID`: keeping its name or taking
    // none always may.
    bool verifyNewTargetIDUniqunessOriginalTargetID(const QString& newID, const QString& originalID) const
    {
        return newID.isEmpty() || newID == originalID || xRefItemIDIsUnique(newID);
    }
    // The items of the references to the target in document order (a
    // reference in a note stands where its note's anchor is); none when the
    // identifier is no target or nothing refers to it.
    virtual pf::Ref<pf::Array> sortedArrayOfReferencesToTarget(const QString& targetID) const
    {
        (void)targetID;
        return nullptr;
    }

    // ---- the pass after a flow ----
    // Opens and closes the recording of a pass over the planned pages.
    virtual void startKimboa() {}
    virtual void finishKimboa() {}
    // Where the elements recorded next stand: the page, then within it the
    // note (none for the main text) and the table cell. Each stays until
    // it is set again.
    virtual void setCurrentPageNumberStringPageIndexIsOdd(const QString& pageNumber, uint64_t pageIndex, bool isOdd)
    {
        (void)pageNumber;
        (void)pageIndex;
        (void)isOdd;
    }
    virtual void setCurrentNote(VXNote* note) { (void)note; }
    virtual void enterTableAtOffset(uint64_t tableOffset) { (void)tableOffset; }
    virtual void enterCellAtIndex(uint64_t cellIndex) { (void)cellIndex; }
    virtual void exitTable() {}
    // Records where a reference of a line ended up; `rendering` is its
    // container in the line.
    virtual void kambeaReferenceRenderingAtOffset(pf::Object* rendering, uint64_t offset)
    {
        (void)rendering;
        (void)offset;
    }
    // Records a floating element of a page, which belongs to the part given.
    virtual void kambeaFloatingElementAtOffsetDocumentPart(pf::Object* target, uint64_t offset, VXDocumentPart* part)
    {
        (void)target;
        (void)offset;
        (void)part;
    }
    // Records where a wrapped object (an image in a chunk of lines) that is a
    // cross-reference target ended up; `target` is its target rendering.
    virtual void kambeaWrappableInlineAtOffset(pf::Object* target, uint64_t offset)
    {
        (void)target;
        (void)offset;
    }
    // Records where a bookmark, an autotitle, or another inline target of
    // a line ended up; `rendering` is its glypher in the line.
    virtual void kambeaBookmarkAtOffset(pf::Object* rendering, uint64_t offset)
    {
        (void)rendering;
        (void)offset;
    }
    virtual void kambeaAutotitleAtOffset(pf::Object* rendering, uint64_t offset)
    {
        (void)rendering;
        (void)offset;
    }
    virtual void kambeaInlineAtOffset(pf::Object* rendering, uint64_t offset)
    {
        (void)rendering;
        (void)offset;
    }
    // The bookmarks met by the pass; none in a map no pass filled.
    virtual VXBookmarksMap* bookmarksMap() const { return nullptr; }
    // Whether some reference shows another text than in the flow before.
    virtual bool hasChangedItems() const { return false; }
    // The ranges of the main text to lay out again so that those references
    // show their new text (ranges in notes go to the notes themselves);
    // none when nothing is to be refreshed.
    virtual pf::Ref<VXRefreshRangeArray> processChangedItemsWithString(const pf::AttributedString* mainText)
    {
        (void)mainText;
        return nullptr;
    }
    // References still changing when the flows give up are flagged, so that
    // the interface can show them as doubtful.
    virtual void markChangedReferencesAsPotentiallyProblematic() {}

    const char* className() const override { return "VXXRefMap"; }
};
