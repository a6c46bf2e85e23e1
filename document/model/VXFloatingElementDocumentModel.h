#pragma once
// What the object editors, the layout and the exporters ask of a document
// about its floating elements: each is found by its page range's start and
// its identification, and every edit goes through the document with undo.
// The document model answers it (floatingElementDocumentModel).

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXDocumentTextRange;
class VXFloatingElement;
class VXFloatingElementsContainer;
class VXOffsetMappedArray;

class VXFloatingElementDocumentModel {
public:
    virtual ~VXFloatingElementDocumentModel() = default;

    // ---- lookups ----
    // The dragged element when it has the identification, else the stored
    // one; none when neither is found.
    virtual pf::Ref<VXFloatingElement> floatingElementWithIDPageRangeStart(const QString& identification,
                                                                          uint64_t pageRangeStart) = 0;
    // The stored element only, even while it is dragged.
    virtual pf::Ref<VXFloatingElement> floatingElementWithIdentificationPageRangeStart(const QString& identification,
                                                                                      uint64_t pageRangeStart) = 0;
    virtual pf::Ref<VXFloatingElementsContainer> getfloatingElementContainerForPageRangeStart(uint64_t offset) = 0;
    // The document-wide page the element stands on; the largest signed
    // 64-bit value when the last flow made no such page.
    virtual uint64_t pageIndexForFloatingElementWithIDPageRangeStart(const QString& identification,
                                                                     uint64_t pageRangeStart) = 0;

    // ---- the element being dragged ----
    virtual pf::Ref<VXFloatingElement> getFloatingElementOverride() = 0;
    // While dragged, the page it is over (0 without a drag).
    virtual uint64_t pageIndexForOverrideFloatingElement() = 0;
    // None ends the drag; the pages are laid out again either way.
    virtual void setFloatingElementOverridePageRangeStart(pf::Ref<VXFloatingElement> element,
                                                          uint64_t pageRangeStart) = 0;

    // ---- edits ----
    virtual void addFloatingElementPageRangeStart(pf::Ref<VXFloatingElement> element, uint64_t pageRangeStart) = 0;
    virtual void deleteFloatingElementAtLocation(const VXDocumentTextRange* location) = 0;
    virtual void moveFloatingElementFromPageRangeStartingAtToPageRangeStartingAt(pf::Ref<VXFloatingElement> element,
                                                                               uint64_t oldPageRangeStart,
                                                                               uint64_t newPageRangeStart) = 0;
    virtual void replaceFloatingElementPageRangeStartWithElement(const VXFloatingElement* oldElement,
                                                                 uint64_t pageRangeStart,
                                                                 pf::Ref<VXFloatingElement> newElement) = 0;
    // None or an empty container leaves the page range without one.
    virtual void setFloatingElementContainerPageRangeStart(pf::Ref<VXFloatingElementsContainer> container,
                                                           uint64_t offset) = 0;

    // ---- elements on pages their range no longer has ----
    virtual bool hasOutOfRangeFloaters() const = 0;
    virtual void clearHasOutOfRangeFloaters() = 0;
    // Moves them on to the following pages (the last page of the document
    // at most), or deletes them.
    virtual void adjustOutOfRangeFloaters() = 0;
    virtual void deleteOutOfRangeFloaters() = 0;
    virtual void treatOutOfRangeFloaters(bool deleteThem) = 0;

    // ---- where an element stands in the text ----
    // The main-text location under the element's lowest row on its page,
    // out of any inline or table cell; none when its page is not planned.
    virtual pf::Ref<VXDocumentTextRange> equivalentInlineLocationForFloatingElementAtTextLocation(
        const VXDocumentTextRange* location) = 0;
    // Paragraph start → array of the elements standing in that paragraph;
    // none when no element stands anywhere.
    virtual pf::Ref<VXOffsetMappedArray> floatingElementsMapForExport() = 0;

    // ---- panes' selections around deletions ----
    virtual void ensureSelectionForDeletionOfFloatingElementAtLocation(const VXDocumentTextRange* location) = 0;
    // Deletes the inline object's placeholder (only marks it when changes
    // are tracked); answers the range removed, empty at the placeholder's
    // end when it was only marked.
    virtual pf::Range deleteInlineAtLocation(const VXDocumentTextRange* location) = 0;
    virtual void ensureSelectionForDeletionOfInlineElementAtLocation(const VXDocumentTextRange* location) = 0;
};
