#pragma once
// One cell of a table row group: a rectangle of the group's grid, its own
// text (ending in U+0003) and its attribute overrides. In memory a cell's
// text and overrides hold only what differs from its table style; files hold
// the rendered form, with everything the style gives filled in.
//
// A cell is changed only while its row group is being made (fixing the grid,
// unrendering, padding hints, solving formulas on copies); a row group in the
// text is otherwise a value that is replaced as a whole.

#include "attributes/values/VXDeepEquality.h"
#include "foundation/records/VXGridRecords.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <QStringList>

#include <typeinfo>
#include <vector>

class VXCellRenderingMemo;
class VXResolvedTableCellAttributes;
class VXStyleSet;
class VXUnrenderingMemo;
class VXXMLDecoder;
class VXXMLObjectBuilding;

// The references to the pooled forms of the attribute sets of the cells of
// the tables being written to one encoder. Rendered cells share a few sets,
// one per kind of position, and tables of one style share those: each set
// is made into its pooled form and referred to once, not once per cell or
// per table. Lives for one writing, which changes no set meanwhile.
class VXCellAttributeSetPool {
public:
    // What the encoder writes for the set's pooled form; the pool is used
    // with that one encoder.
    const QString& referenceOf(const pf::Dictionary* attributes, VXXMLEncoder* encoder);

private:
    // Cells with overrides of their own have sets no other cell shares: the
    // pool keeps the last few sets only, so those pass through it.
    static constexpr size_t kKept = 32;
    struct Made {
        pf::Ref<pf::Dictionary> attributes;   // held, so its address names it
        QString reference;
    };
    std::vector<Made> made_;
    size_t next_ = 0;
};

// Final: there is no other kind of cell, so that VXTableCellOf can tell a
// cell by its type alone.
class VXNewTableCell final : public pf::Object, public VXTableCellInterface, public VXDeepEquality, public VXXMLCoding {
public:
    // Keeps a mutable copy of the contents, and the overrides only when they
    // have entries (an immutable set, shared as it is).
    VXNewTableCell(VXGridRect rect, const pf::AttributedString* contents, const pf::Dictionary* overrides,
                   uint8_t inverseOuterPadding);
    // Takes the text as its own, not a copy.
    VXNewTableCell(VXGridRect rect, pf::Ref<pf::MutableAttributedString> contents, const pf::Dictionary* overrides);
    static pf::Ref<VXNewTableCell> initWithGridRectContentsOverridesInverseOuterPadding(VXGridRect rect,
                                                                                       const pf::AttributedString* contents,
                                                                                       const pf::Dictionary* overrides,
                                                                                       uint8_t inverseOuterPadding)
    {
        return pf::make<VXNewTableCell>(rect, contents, overrides, inverseOuterPadding);
    }
    static pf::Ref<VXNewTableCell> initWithGridRectContentsOverrides(VXGridRect rect, const pf::AttributedString* contents,
                                                                     const pf::Dictionary* overrides)
    {
        return pf::make<VXNewTableCell>(rect, contents, overrides, 0);
    }
    // The same rectangle, contents, overrides and hints, the texts copied.
    pf::Ref<VXNewTableCell> copyCell() const;
    pf::Ref<pf::Object> copy() const override { return copyCell(); }
    pf::Ref<VXNewTableCell> copyWithGridRect(VXGridRect rect) const;

    VXGridRect gridRect() const { return gridRect_; }
    void applyGridRect(VXGridRect rect) { gridRect_ = rect; }
    pf::MutableAttributedString* contents() const override { return contents_.get(); }
    // None when the cell overrides nothing. Immutable: cells read from a
    // file or rendered for writing share one set per kind of position, and
    // each change makes the cell a set of its own.
    pf::Dictionary* overrides() const { return overrides_.get(); }
    // Four 2-bit fields (top, bottom, leading, trailing from bit 0): whether
    // the neighbour across that side overrides its outer padding towards
    // this cell, 1 to zero, 2 to something else. Derived, never written.
    uint8_t inverseOuterPadding() const { return inverseOuterPadding_; }
    void setInverseOuterPadding(uint8_t hints) { inverseOuterPadding_ = hints; }
    bool containsFormulas() const { return containsFormulas_; }

    // None removes the override; an emptied set becomes none.
    void setOverrideForKey(const pf::Ref<pf::Object>& value, const QString& key);
    // The whole set at once: an immutable set is shared as it is, a mutable
    // one copied; none or an empty set leave none.
    void setOverrides(const pf::Dictionary* overrides);
    // Drops every override, then each given text attribute from the text.
    void clearOverridesWithTextOverrides(const QStringList& textKeys);
    // Whether the text holds a formula; true when that changed.
    bool updateFlags();
    // None without formulas; otherwise the text's formulas, or with `copy`
    // copies that take their places in the text first.
    pf::Ref<pf::Array> allFormulas(bool copy);

    // The text gets what the style gives, and the overrides become the full
    // resolved set (how cells are written).
    void renderWithResolvedAttributes(const VXResolvedTableCellAttributes* resolved);
    // The same with the full resolved set given, taken as it is (not copied).
    void renderWithResolvedAttributesSharedOverrides(const VXResolvedTableCellAttributes* resolved,
                                                     const pf::Ref<pf::Dictionary>& overrides);
    // Drops from text and overrides what equals what the style gives.
    void unrenderWithResolvedAttributes(const VXResolvedTableCellAttributes* resolved);
    // The same, the overrides compared with the given cell attributes; the
    // memo, when given, belongs to that resolution and answers text runs.
    void unrenderWithResolvedAttributesCellAttributes(const VXResolvedTableCellAttributes* resolved,
                                                      const pf::Dictionary* given, VXUnrenderingMemo* memo = nullptr);
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const;

    // Equal rectangles, texts and overrides; hints and the formula flag take
    // no part.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXNewTableCell"; }
    QString description() const override;

    static pf::Ref<pf::Dictionary> defaultTableCellAttributes();
    static pf::Ref<VXXMLObjectBuilding> cellAttributesXMLBuilder();

    // The element holds "v" = 2, "grid-rect", "contents" and, with
    // overrides, "attributes": the pooled cell attribute set.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // The same, taking the reference to the pooled set from the pool.
    void encodeWithVXXMLCoderSetPool(VXXMLEncoder* encoder, VXCellAttributeSetPool* pool) const;
    // Writes what the copy rendered with renderWithResolvedAttributesSharedOverrides
    // would write, without the copy where rendering leaves the text as it
    // is; with the resolution's rendering memo, without it where rendering
    // changes only the sets of the text's runs.
    void encodeRenderedWithVXXMLCoderSetPool(VXXMLEncoder* encoder, VXCellAttributeSetPool* pool,
                                             const VXResolvedTableCellAttributes* resolved,
                                             const pf::Ref<pf::Dictionary>& renderedOverrides,
                                             VXCellRenderingMemo* rendering = nullptr) const;
    // A cell that takes the text read for it as its own (no copy).
    static pf::Ref<VXNewTableCell> cellAdoptingContents(VXGridRect rect, pf::Ref<pf::MutableAttributedString> contents,
                                                        const pf::Dictionary* overrides);
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    // With `rendering`, the contents' runs are written with the sets it gives.
    void encodeContentsOverrides(VXXMLEncoder* encoder, VXCellAttributeSetPool* pool, const pf::AttributedString* contents,
                                 pf::Dictionary* overrides, VXCellRenderingMemo* rendering = nullptr) const;

    VXGridRect gridRect_;
    pf::Ref<pf::MutableAttributedString> contents_;
    pf::Ref<pf::Dictionary> overrides_;
    uint8_t inverseOuterPadding_ = 0;
    bool containsFormulas_ = false;
};

// The cell an object of a cells array is; none when it is no cell. As
// pf::as<VXNewTableCell>, by comparing types rather than searching the
// bases of a class that has several: reading a table asks it of every cell
// at each of its passes.
inline VXNewTableCell* VXTableCellOf(const pf::Object* object)
{
    return object && typeid(*object) == typeid(VXNewTableCell)
               ? static_cast<VXNewTableCell*>(const_cast<pf::Object*>(object))
               : nullptr;
}
inline VXNewTableCell* VXTableCellOf(const pf::Ref<pf::Object>& object) { return VXTableCellOf(object.get()); }
