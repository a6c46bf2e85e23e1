#pragma once
// Every image and equation of a document, with or without a target ID, in
// document order: those of the main text, of the notes met in it (where the
// note's placeholder stands) and those floating on the page ranges. Each
// entry keeps where it lies, so that a reference can be made to it. The map
// is filled once from the text it is made with and never follows later
// edits; a caller that needs fresh data makes a new one. Text boxes are not
// listed.
//
// An entry is a dictionary: "object" (the VXInlineImage, or the
// VXFloatingElement of a floating entry), "textLocation" (the location's
// record as data), "documentPart" and "floatingImage" ("YES" or "NO").

#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXInlineImage.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

class VXDocumentImageMap : public pf::Object {
public:
    static pf::Ref<VXDocumentImageMap> initWithDocumentString(const pf::AttributedString* mainText);

    void scanString(const pf::AttributedString* mainText);
    void addImageForTextLocationDocumentPart(VXInlineImage* image, VXTextLocation location, VXDocumentPart* part);
    // At the location of the page range's start, in the floating element's part.
    void addFloatingElementPageRangeStart(VXFloatingElement* element, uint64_t pageRangeStart);

    uint64_t count() const { return entries_ ? entries_->count() : 0; }
    // Indexes must be below count.
    const pf::Dictionary* entryAtIndex(uint64_t index) const;
    // The inline image, or a floating entry's graphic object.
    pf::Object* imageAtIndex(uint64_t index) const;
    // The cross-reference item type: a floating element, a wrapped inline
    // image (any wrap-around type but 0) or an inline image.
    int32_t xrefItemTypeOfImageAtIndex(uint64_t index) const;
    VXTextLocation textLocationOfImageAtIndex(uint64_t index) const;
    VXDocumentPart* documentPartOfImageAtIndex(uint64_t index) const;

    const char* className() const override { return "VXDocumentImageMap"; }

private:
    void addEntry(pf::Object* object, VXTextLocation location, VXDocumentPart* part, bool floating);
    void sortEntries();

    // Made with the first entry.
    pf::Ref<pf::MutableArray> entries_;
};
