#pragma once
// What every row group of one table shares about the table as a whole: its
// styling attributes (table style, alternate row colouring), direction,
// header and footer rows, leading and trailing columns, repeating header and
// whether any cell holds a formula.
//
// A definition is a value: a change to a table makes new row groups with a
// new definition; only the code that has just made or copied one sets its
// fields. Row groups of one table hold the very same definition, which is how
// the text tells where one table ends and the next begins, so definitions
// compare by identity (deep equality compares their values).
//
// Layout and rendering may attach named values to a definition (its cache);
// they are never copied, compared or written.

#include "structures/tables/VXTableCellType.h"

#include "attributes/values/VXDeepEquality.h"
#include "attributes/styles/table/VXNewTableRepeatingHeaderMode.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "foundation/xml/VXXMLBuilderMap.h"

#include "pf/Dictionary.h"

class VXNewTableHorizontalMetrics;
class VXNewTableRowGroup;
class VXStyleSet;
class VXTableStyle;

// The cache entries of the repeating header: the header cells gathered while
// layout passes the row groups that hold them, and the rendering made of them.
inline const QString kRepeatingHeaderDataKey = QStringLiteral("repeating-header-data");
inline const QString kRepeatingHeaderRenderingKey = QStringLiteral("repeating-header-rendering");

class VXNewTableDefinition : public pf::Object, public VXDeepEquality {
public:
    VXNewTableDefinition(const pf::Dictionary* attributes, VXParagraphDirection* direction, uint64_t headerRowCount,
                         uint64_t footerRowCount, uint64_t leadingColumnCount, uint64_t trailingColumnCount,
                         const pf::Ref<VXNewTableRepeatingHeaderMode>& repeatingHeaderMode);
    static pf::Ref<VXNewTableDefinition> initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
        const pf::Dictionary* attributes, VXParagraphDirection* direction, uint64_t headerRowCount,
        uint64_t footerRowCount, uint64_t leadingColumnCount, uint64_t trailingColumnCount,
        const pf::Ref<VXNewTableRepeatingHeaderMode>& repeatingHeaderMode)
    {
        return pf::make<VXNewTableDefinition>(attributes, direction, headerRowCount, footerRowCount, leadingColumnCount,
                                              trailingColumnCount, repeatingHeaderMode);
    }
    // From the dictionary the table reader collects: without "attributes"
    // the table takes a new default table style; absent counts are 0 and an
    // absent mode repeats nothing.
    static pf::Ref<VXNewTableDefinition> initWithTableDictionary(const pf::Dictionary* table);
    // The same attributes (copied), direction, counts and mode; neither the
    // formula flag nor the cache.
    pf::Ref<VXNewTableDefinition> copyDefinition() const;
    pf::Ref<pf::Object> copy() const override { return copyDefinition(); }

    // Readers of the "attributes" entries: the table style, the alternate
    // row count and colour.
    static VXXMLBuilderMap attributeXMLBuilders();

    VXTableStyle* tableStyle() const;
    // What the document text writes for the table's attributes.
    pf::MutableDictionary* rawAttributes() const { return attributes_.get(); }
    // The attributes without the table style.
    pf::Ref<pf::Dictionary> styleOverrides() const;
    // Moves the overrides into the table style (which changes), leaving the
    // style alone in the attributes.
    void applyStyleOverrides(const pf::Dictionary* overrides);
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const;
    // The styling keys ("table-style", "alternate-row-color",
    // "alternate-row-count") from the definition, else from its table style;
    // a key neither has is logged and left out.
    pf::Ref<pf::Dictionary> stylingAttributes() const;
    // A new "table-style" drops every other attribute first (a new style
    // drops the old overrides); then each entry is set.
    void addStylingAttributes(const pf::Dictionary* attributes);
    // "direction" (left out while the table has none), the four counts and
    // "repeating-header-mode".
    pf::Ref<pf::Dictionary> configurationAttributes() const;
    // Applies each of those keys the dictionary holds through its setter, in
    // the dictionary's order; other keys are ignored.
    void addConfigurationAttributes(const pf::Dictionary* configuration);

    VXParagraphDirection* direction() const { return direction_; }
    void setDirection(VXParagraphDirection* direction) { direction_ = direction; }
    uint64_t headerRowCount() const { return headerRowCount_; }
    // A mode that needs more header rows than there are now falls back to
    // the last one (or to none without header rows).
    void setHeaderRowCount(uint64_t count);
    uint64_t footerRowCount() const { return footerRowCount_; }
    void setFooterRowCount(uint64_t count) { footerRowCount_ = count; }
    uint64_t leadingColumnCount() const { return leadingColumnCount_; }
    void setLeadingColumnCount(uint64_t count) { leadingColumnCount_ = count; }
    uint64_t trailingColumnCount() const { return trailingColumnCount_; }
    void setTrailingColumnCount(uint64_t count) { trailingColumnCount_ = count; }
    VXNewTableRepeatingHeaderMode* repeatingHeaderMode() const { return repeatingHeaderMode_.get(); }
    void setRepeatingHeaderMode(const pf::Ref<VXNewTableRepeatingHeaderMode>& mode) { repeatingHeaderMode_ = mode; }
    bool containsFormulas() const { return containsFormulas_; }
    void setContainsFormulas(bool containsFormulas) { containsFormulas_ = containsFormulas; }
    // The number the table was stored under (0: none), written again so
    // that saving an unchanged document gives the same file. Copies keep it;
    // it is not compared.
    uint64_t storedIdentification() const { return storedIdentification_; }
    void setStoredIdentification(uint64_t identification) { storedIdentification_ = identification; }

    pf::Object* cacheValueForKey(const QString& key) const;
    // None removes the entry.
    void setCacheValueForKey(const pf::Ref<pf::Object>& value, const QString& key);

    // ---- how far the table style's borders reach past the outer columns ----
    // The widest bleed of the cells of every type met down the first
    // (leading) or last column of a table of that size; 0 when none bleeds.
    double calcBleedForGridSizeLeading(VXGridSize size, bool leading) const;
    double leadingStyleBleed(VXGridSize size) const { return calcBleedForGridSizeLeading(size, true); }
    double trailingStyleBleed(VXGridSize size) const { return calcBleedForGridSizeLeading(size, false); }

    // ---- the header rows that repeat at the top of each page or column ----
    // Layout offers each row group it sets before the repeating header is
    // needed: the group's cells in repeating header rows are kept, and the
    // group holding the first such row starts the data afresh (a new flow).
    void storeRowGroupForRepeatingHeaderIfNeeded(const VXNewTableRowGroup* group);
    void appendRepeatingHeaderRowCellsRowHeightsRowOffset(const pf::Array* cells, const pf::Array* rowHeights,
                                                         uint64_t rowOffset);
    // Drops the gathered cells and the rendering made of them.
    void clearRepeatingHeaderRowData();
    // The gathered header cells as a row group of their own, rows counted
    // from the first repeating row, positions no cell covers filled with
    // empty cells in the table style's common text styles; none when no
    // header cell was gathered.
    pf::Ref<VXNewTableRowGroup> makeRepeatingHeaderRowGroupWithHorizontalMetrics(
        const pf::Ref<VXNewTableHorizontalMetrics>& metrics);

    VXTableCellTypeCounts cellTypeCounts() const;
    VXTableCellType cellTypeForCellGridRectInGridSize(VXGridRect rect, VXGridSize tableSize) const;
    VXTableCellTypeRecord cellTypeRecordForCellGridRectInGridSize(VXGridRect rect, VXGridSize tableSize) const;
    VXGridRect gridRectForCellTypeInGridSize(VXTableCellType type, VXGridSize tableSize) const;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXNewTableDefinition"; }
    QString description() const override;

private:
    pf::Ref<pf::MutableDictionary> attributes_;
    VXParagraphDirection* direction_ = nullptr;   // a shared value
    uint64_t headerRowCount_ = 0;
    uint64_t footerRowCount_ = 0;
    uint64_t leadingColumnCount_ = 0;
    uint64_t trailingColumnCount_ = 0;
    pf::Ref<VXNewTableRepeatingHeaderMode> repeatingHeaderMode_;
    pf::Ref<pf::MutableDictionary> cache_;
    bool containsFormulas_ = false;
    uint64_t storedIdentification_ = 0;
};
