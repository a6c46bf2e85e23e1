#pragma once
// How one table cell looks, resolved once from three places: the cell's own
// overrides, its table style's dictionaries for the cell's type and the types
// that type falls back to, and the table definition (direction, alternate
// row colouring). Borders on a side shared by cells of two types are decided
// the same way from both sides. The resolved text attributes also render
// cell text (filling in what the style gives) and unrender it again, which
// is how cell texts are written whole and kept lean in memory.

#include "structures/tables/VXTableCellType.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"
#include "foundation/records/VXInsetRecords.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <QStringList>

#include <vector>

class VXNewTableDefinition;
class VXTableStyle;
class VXUnrenderingMemo;

// Attribute dictionaries, most specific first: the cell's overrides, then
// the style's dictionaries along the type's fallback chain.
using VXAttributeResolutionArray = std::vector<pf::Ref<pf::Dictionary>>;

// The sides of a cell as resolveBorder takes them; the diagonals as
// bordersInSet selects them.
enum : uint32_t {
    VXCellSideTop = 1,
    VXCellSideBottom = 2,
    VXCellSideLeading = 4,
    VXCellSideTrailing = 8,
    VXCellSideAscendingDiagonal = 64,
    VXCellSideDescendingDiagonal = 128,
};

class VXResolvedTableCellAttributes : public pf::Object {
public:
    VXResolvedTableCellAttributes(VXTableCellTypeRecord record, const pf::Dictionary* overrides,
                                  uint8_t inverseOuterPadding, const VXNewTableDefinition* definition);
    static pf::Ref<VXResolvedTableCellAttributes> initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
        VXTableCellTypeRecord record, const pf::Dictionary* overrides, uint8_t inverseOuterPadding,
        const VXNewTableDefinition* definition)
    {
        return pf::make<VXResolvedTableCellAttributes>(record, overrides, inverseOuterPadding, definition);
    }

    // The border of one side (1 top, 2 bottom, 4 leading, anything else
    // trailing) against a neighbour of the given type (1: none).
    static pf::Ref<VXCellBorder> resolveBorder(uint32_t side, VXTableCellType type, uint8_t inverseOuterPadding,
                                               VXTableCellType oppositeType, const VXAttributeResolutionArray& array,
                                               const VXTableStyle* style);

    double innerPadding() const { return innerPadding_; }
    // The padding inside the borders on each side: a side's own padding
    // ("inner-padding-top", "-bottom", "-leading", "-trailing", as cells
    // read from files with margins of their own side by side give it), else
    // the inner padding.
    VXInset innerPaddingInset() const { return innerPaddingInset_; }
    VXCellBorder* topBorder() const { return topBorder_.get(); }
    VXCellBorder* bottomBorder() const { return bottomBorder_.get(); }
    VXCellBorder* leadingBorder() const { return leadingBorder_.get(); }
    VXCellBorder* trailingBorder() const { return trailingBorder_.get(); }
    VXCellBorder* ascendingDiagonal() const { return ascendingDiagonal_.get(); }
    VXCellBorder* descendingDiagonal() const { return descendingDiagonal_.get(); }
    VXBackgroundColor* backgroundColor() const { return backgroundColor_.get(); }
    int32_t verticalAlignment() const { return verticalAlignment_; }
    VXInset outerPadding() const { return outerPadding_; }
    VXCornerRadius cornerRadius() const { return cornerRadius_; }
    pf::Dictionary* paragraphAttributes() const { return paragraphAttributes_.get(); }
    pf::Dictionary* characterAttributes() const { return characterAttributes_.get(); }

    // The 17 cell attributes as one dictionary, what a rendered cell takes
    // as its overrides. A value no dictionary gave is the default cell
    // attribute's.
    pf::Ref<pf::Dictionary> attributes() const;
    // The borders selected by side bits, top, bottom, leading, trailing,
    // ascending and descending diagonal in that order.
    std::vector<pf::Ref<VXCellBorder>> bordersInSet(uint32_t sides) const;
    double leadingBleed() const;
    double trailingBleed() const;

    // Cell text as shown: each run without its own character (paragraph)
    // style gets the resolved style and every resolved attribute it lacks.
    void applyRenderingOnString(pf::MutableAttributedString* string) const;
    // Whether that would change any run of the text.
    bool renderingChangesString(const pf::AttributedString* string) const;
    // What rendering makes of one run's set: none when it stays as it is.
    pf::Ref<pf::Dictionary> renderedRunAttributes(pf::Dictionary* run) const { return processRenderingOnRun(run, true); }
    // The inverse on rendered text: a run whose style is the resolved one
    // and that holds every resolved key loses the entries equal to them.
    // The memo, when given, answers runs whose set it has met before.
    void applyUnrenderingOnString(pf::MutableAttributedString* string, VXUnrenderingMemo* memo = nullptr) const;
    pf::Ref<pf::MutableAttributedString> renderCellContents(const pf::AttributedString* contents) const;
    pf::Ref<pf::MutableAttributedString> unrenderCellContents(const pf::AttributedString* contents) const;

    // The style's key of a type; empty for 1 and values that are no type.
    static QString cellTypeKeyForCellType(VXTableCellType type) { return VXTableCellTypeKey(type); }
    static VXTableCellType tableCellTypeForCellTypeKey(const QString& key) { return VXTableCellTypeForKey(key); }
    static VXAttributeResolutionArray attributesResolutionArrayCellTypeOverridesTableStyle(VXTableCellType type,
                                                                                           const pf::Dictionary* overrides,
                                                                                           const VXTableStyle* style);
    // The first value of the key in the array; none (logged) when no
    // dictionary holds it.
    static pf::Object* resolveAttributeWithKeyInAttributesResolutionArray(const QString& key,
                                                                          const VXAttributeResolutionArray& array);
    // The overrides looked up by the override key, the rest by the style key
    // (the override key when empty); the strength of a value is the array's
    // length minus its dictionary's index, 0 when none is found.
    static pf::Object* resolveAttributeWithOverrideKeyStyleKeyInAttributesResolutionArrayStrength(
        const QString& overrideKey, const QString& styleKey, const VXAttributeResolutionArray& array, int64_t* strength);
    // The text attributes of the first style dictionary (never the
    // overrides) that names a style: the defaults, that style, and the
    // override keys from it and every more specific style dictionary.
    static pf::Ref<pf::Dictionary> resolveTextAttributesWithStyleKeyOverrideKeysDefaultDictionaryInAttributeResolutionArray(
        const QString& styleKey, const QStringList& overrideKeys, const pf::Dictionary* defaults,
        const VXAttributeResolutionArray& array);
    // Whether a cell of the record takes the alternate row colour: every
    // (m + 1)th body row does, m being the table's "alternate-row-count".
    static bool takesAlternateRowColor(const VXTableCellTypeRecord& record, uint64_t headerRowCount,
                                       double alternateRowCount);
    // A key resolved for a type without overrides.
    static pf::Object* cellAttributeForCellTypeTableStyle(const QString& key, VXTableCellType type,
                                                          const VXTableStyle* style);

    const char* className() const override { return "VXResolvedTableCellAttributes"; }

private:
    void readAttributes(VXTableCellTypeRecord record, const pf::Dictionary* overrides, uint8_t inverseOuterPadding,
                        const VXNewTableDefinition* definition);
    void processRenderingOnString(pf::MutableAttributedString* string, bool render, VXUnrenderingMemo* memo) const;
    pf::Ref<pf::Dictionary> processRenderingOnRun(pf::Dictionary* run, bool render) const;

    double innerPadding_ = 0;
    VXInset innerPaddingInset_;
    pf::Ref<VXCellBorder> topBorder_, bottomBorder_, leadingBorder_, trailingBorder_;
    pf::Ref<VXCellBorder> ascendingDiagonal_, descendingDiagonal_;
    pf::Ref<VXBackgroundColor> backgroundColor_;
    int32_t verticalAlignment_ = 0;
    VXInset outerPadding_;
    VXCornerRadius cornerRadius_;
    pf::Ref<pf::Dictionary> paragraphAttributes_;
    pf::Ref<pf::Dictionary> characterAttributes_;
};
