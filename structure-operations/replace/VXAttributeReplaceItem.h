#pragma once
// One combination of character or paragraph attributes as a document uses
// it, in one area of the document, with the replacement the user chose for
// it. Style replacement shows the combinations grouped by area, lets the
// user pick a style for each, and replaces every run that holds exactly
// that combination.
//
// The source attributes never change once the item is made, so the title
// and the description are made once. An absent or empty replacement means
// the combination stays as it is.
//
// The base class holds what both kinds share; the character and paragraph
// items give the title, the description, the order and whether the style is
// one of the style set's own.

#include "pf/Dictionary.h"

#include <QString>

class VXStyleSet;

// Where in a document a combination was found.
enum VXAttributeReplaceArea : int32_t {
    VXAttributeReplaceAreaMainText = 0,   // with everything nested in it
    VXAttributeReplaceAreaAutotitleConfiguration = 1,
    VXAttributeReplaceAreaNoteStreams = 2,
    VXAttributeReplaceAreaDocumentIndexes = 3,
    VXAttributeReplaceAreaStyleSet = 4,
    VXAttributeReplaceAreaDocumentStyles = 5,
    VXAttributeReplaceAreaBibliographySetup = 6,
};

class VXAttributeReplaceItem : public pf::Object {
public:
    // The attributes must already be normalized for the item's kind; use
    // the kinds' factories.
    VXAttributeReplaceItem(pf::Ref<pf::Dictionary> normalizedSourceAttributes, int32_t area, VXStyleSet* styleSet);
    ~VXAttributeReplaceItem() override;
    static pf::Ref<VXAttributeReplaceItem> initWithSourceAttributesAreaStyleSet(const pf::Dictionary* attributes,
                                                                                int32_t area, VXStyleSet* styleSet);

    // The form in which a kind compares combinations. Here the dictionary
    // itself when `optional` (no copy is needed), an immutable copy
    // otherwise.
    virtual pf::Ref<pf::Dictionary> copyAndNormalizeAttributesOptional(const pf::Dictionary* attributes,
                                                                       bool optional) const;

    int32_t area() const { return area_; }
    pf::Dictionary* sourceAttributes() const { return sourceAttributes_.get(); }
    // None until first set.
    pf::MutableDictionary* replacementAttributes() const { return replacementAttributes_.get(); }
    VXStyleSet* styleSet() const { return styleSet_.get(); }
    // Replaces the whole replacement by the entries given.
    void setReplacementAttributes(const pf::Dictionary* attributes);
    // "Don't replace": no entries (an item that never had a replacement
    // keeps none).
    void clearReplacementAttributes();
    // True when the replacement has an entry.
    bool hasReplacement() const { return replacementAttributes_ && !replacementAttributes_->isEmpty(); }

    // Given by the kinds; here they log and answer a neutral value.
    virtual QString title();
    virtual QString stringDescription();
    // -1, 0 or 1.
    virtual int compare(const VXAttributeReplaceItem* other) const;
    virtual bool isGlobalStyle() const;
    // How many override keys of the item's kind the source attributes hold.
    uint64_t numOfOverrides() const { return numOfOverrides_; }

    // The same area and source attributes equal by value (tab stops that
    // differ only in their identification count as equal).
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override { return size_t(area_); }
    // The same area, and the probe, normalized as this kind normalizes,
    // holds exactly the source attributes.
    bool hasMatchingSourceAttributesAndArea(const pf::Dictionary* attributes, int32_t area) const;

    const char* className() const override { return "VXAttributeReplaceItem"; }

protected:
    // Made once by the kinds: the source attributes never change.
    QString title_;
    QString description_;
    bool titleMade_ = false;
    bool descriptionMade_ = false;
    bool isGlobalStyle_ = false;
    uint64_t numOfOverrides_ = 0;

private:
    int32_t area_;
    pf::Ref<pf::Dictionary> sourceAttributes_;
    pf::Ref<pf::MutableDictionary> replacementAttributes_;
    pf::Ref<VXStyleSet> styleSet_;
};

// What orders the items of one kind: the area (as unsigned), then for
// different styles a style of the style set before one of the document's
// own and then the names (case-sensitive); for one style the variation or
// direction value, then the number of overrides.
class VXStyle;
struct VXReplaceItemOrder {
    int32_t area;
    const VXStyle* style;
    bool isGlobalStyle;
    int32_t value;
    uint64_t overrides;
};
// -1, 0 or 1.
int VXCompareReplaceItemOrders(const VXReplaceItemOrder& a, const VXReplaceItemOrder& b);
// A style's name as the replace sheet shows it; empty for none.
QString VXReplaceItemStyleName(const VXStyle* style, const VXStyleSet* styleSet);
// How an item's description shows an attribute value: its display text, or
// its number.
QString VXReplaceItemValueText(const pf::Object* value);
double VXReplaceItemNumber(const pf::Object* value);

// An immutable copy of the attributes (none stays none).
pf::Ref<pf::Dictionary> VXReplaceAttributesCopy(const pf::Dictionary* attributes);

// Compares two attribute dictionaries by value with tab identification
// ignored, as replace items compare combinations.
bool VXReplaceAttributesEqual(const pf::Dictionary* a, const pf::Dictionary* b);
