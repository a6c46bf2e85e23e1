#pragma once
// The tables of older documents: one table object at the table placeholder
// (U+F401), holding a flat list of cells placed on a grid. Today's tables are
// row groups of a shared definition (VXNewTableRowGroup); these classes stay
// so that older archives read, and a text that holds one is handled as one
// holding a row group: the texts of its cells are reached through
// VXTableRowGroupInterface (cells and their contents). Neither class writes
// the older archive.

#include "attributes/values/VXDeepEquality.h"
#include "foundation/records/VXGridRecords.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "attributes/values/VXRelatedStyles.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "structures/tables/VXTableGrid.h"
#include "text/locations/VXTextLocation.h"
#include "foundation/xml/VXXMLCoding.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/enums/VXSettingsEnums.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXTableCell : public pf::Object,
                    public VXTableCellInterface,
                    public VXXMLCoding,
                    public VXDeepEquality,
                    public VXRelatedStylesCollecting {
public:
    // The class version of the newest cells in the older archives.
    static constexpr int32_t kSequentialArchiveVersion = 2;

    struct Values {
        VXGridRect gridRect;
        pf::Ref<VXCellVerticalAlignment> verticalAlignment;   // none: top
        double cellPadding = 0;
        pf::Ref<VXBackgroundColor> backgroundColor;
        pf::Ref<VXCellBorder> topLine;
        pf::Ref<VXCellBorder> bottomLine;
        pf::Ref<VXCellBorder> leadingLine;
        pf::Ref<VXCellBorder> trailingLine;
        pf::Ref<VXCellBorder> ascendingDiagonal;
        pf::Ref<VXCellBorder> descendingDiagonal;
    };

    // Keeps a mutable copy of the text; with cleanup, without its page
    // attributes (a cell's text has no pages).
    VXTableCell(const Values& values, const pf::AttributedString* contents, bool cleanupContents);
    static pf::Ref<VXTableCell> initWithValuesContentsCleanupContents(const Values& values,
                                                                     const pf::AttributedString* contents,
                                                                     bool cleanupContents = true)
    {
        return pf::make<VXTableCell>(values, contents, cleanupContents);
    }

    const Values& values() const { return values_; }
    VXGridRect gridRect() const { return values_.gridRect; }
    VXCellVerticalAlignment* verticalAlignment() const { return values_.verticalAlignment.get(); }
    double cellPadding() const { return values_.cellPadding; }
    VXBackgroundColor* backgroundColor() const { return values_.backgroundColor.get(); }
    VXCellBorder* topLine() const { return values_.topLine.get(); }
    VXCellBorder* bottomLine() const { return values_.bottomLine.get(); }
    VXCellBorder* leadingLine() const { return values_.leadingLine.get(); }
    VXCellBorder* trailingLine() const { return values_.trailingLine.get(); }
    VXCellBorder* ascendingDiagonal() const { return values_.ascendingDiagonal.get(); }
    VXCellBorder* descendingDiagonal() const { return values_.descendingDiagonal.get(); }

    // The cell's own text, changed in place by its editors.
    pf::MutableAttributedString* contents() const override { return contents_.get(); }
    pf::MutableAttributedString* skankyGetMutableAttributedString() const { return contents_.get(); }
    // Drops the rendering made of the text, which the caller is about to change.
    pf::MutableAttributedString* willChangeContents();

    // Each setter drops the rendering only when the value changes.
    void setContents(const pf::AttributedString* contents);
    void setGridRect(VXGridRect rect);
    void setVerticalAlignment(VXCellVerticalAlignment* alignment);
    void setCellPadding(double padding);
    void setBackgroundColor(VXBackgroundColor* color);
    void setTopLine(VXCellBorder* border);
    void setBottomLine(VXCellBorder* border);
    void setLeadingLine(VXCellBorder* border);
    void setTrailingLine(VXCellBorder* border);
    void setAscendingDiagonal(VXCellBorder* border);
    void setDescendingDiagonal(VXCellBorder* border);

    // The rendering layout made of the cell, kept with what it was made for.
    pf::Object* renderingCache() const { return cacheRendering_.get(); }
    void setRenderingCacheOriginalWidthVariableProviderChangeCountPageNumberStringTotalPageNumberString(
        pf::Ref<pf::Object> rendering, double originalWidth, uint64_t changeCount, const QString& pageNumber,
        const QString& totalPageNumber);
    void clearCache();

    // How far the borders reach beyond each edge: at least 0.
    double calculateTopBleed() const;
    double calculateBottomBleed() const;
    double calculateLeadBleed() const;
    double calculateTrailBleed() const;

    pf::Ref<pf::Object> copy() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    QString description() const override;
    const char* className() const override { return "VXTableCell"; }

    // "grid-rect", "contents", then the pooled cell attributes.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // The grid rectangle, the text (brought up to today's model), the
    // alignment, the background (a platform colour before version 2), six
    // borders and the padding.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

private:
    bool setBorder(pf::Ref<VXCellBorder>& field, VXCellBorder* border);

    Values values_;
    pf::Ref<pf::MutableAttributedString> contents_;
    pf::Ref<pf::Object> cacheRendering_;
    double cacheOriginalWidth_ = -1;
    QString cachePageNumberString_;
    QString cacheTotalPageNumberString_;
    uint64_t cacheVariableProviderChangeCount_ = UINT64_MAX;
};

class VXTable : public pf::Object, public VXTableRowGroupInterface, public VXDeepEquality, public VXRelatedStylesCollecting {
public:
    // Keeps a copy of the list and of the grid.
    VXTable(const pf::Array* cells, const VXTableGrid* grid, double leadingBleed, double trailingBleed,
            uint64_t identification);
    static pf::Ref<VXTable> initWithCellsGridLeadingBleedTrailingBleedIdentification(const pf::Array* cells,
                                                                                     const VXTableGrid* grid,
                                                                                     double leadingBleed,
                                                                                     double trailingBleed,
                                                                                     uint64_t identification)
    {
        return pf::make<VXTable>(cells, grid, leadingBleed, trailingBleed, identification);
    }
    // One counter for the program, started at the seconds since 1 January
    // 2001; each call answers one more.
    static uint64_t getUniqueIdentification();

    pf::Array* cells() const { return cells_.get(); }
    VXTableGrid* grid() const { return grid_.get(); }
    double leadingBleed() const { return leadingBleed_; }
    double trailingBleed() const { return trailingBleed_; }
    uint64_t identification() const { return identification_; }

    // The first cell whose grid rectangle holds the point, or none.
    VXTableCell* getCellAtGridPoint(VXGridPoint point) const;
    // The end of the last cell's text: (its index, its text's length).
    VXTableCellLocation lastTableTextLocation() const;
    // The next match from the cell and offset (`tableOffset` holds the
    // offset in the cell); cell index pf::NotFound when there is none.
    VXTableCellLocation searchStringLocationSearchBackCaseSensitive(const QString& string, VXTableCellLocation location,
                                                                   bool searchBack, bool caseSensitive) const;
    void clearRenderingCache();

    // ---- what the text asks of the object at a table placeholder ----
    uint64_t cellCount() const override { return cells_->count(); }
    VXTableCellInterface* cellAtIndex(uint64_t index) const override;
    // Older tables share no definition.
    const pf::Object* tableDefinition() const override { return nullptr; }
    pf::Ref<pf::Object> copyRowGroup() const override { return copy(); }
    // An older cell's text is stored as shown.
    VXTableCellInterface* renderedCellAtIndex(uint64_t index) const override { return cellAtIndex(index); }
    void unrenderCellAtIndex(uint64_t) const override {}
    pf::Ref<pf::Object> tableRowGroupByModifyingCellContentsInRangeWithBlock(
        pf::Range cells, const std::function<bool(uint64_t, pf::MutableAttributedString*)>& block) const override;

    // Copies of every cell and of the grid; the same bleeds and identifier.
    pf::Ref<pf::Object> copy() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    QString description() const override;
    const char* className() const override { return "VXTable"; }

    // The cells, the grid, the two bleeds and the identifier.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

private:
    pf::Ref<pf::Array> cells_;
    pf::Ref<VXTableGrid> grid_;
    double leadingBleed_;
    double trailingBleed_;
    uint64_t identification_;
    pf::Ref<pf::Object> renderingCache_;
    QString pageNumberStringForCache_;
    QString totalPageNumberStringForCache_;
    double widthForCache_ = -1;
    uint64_t variableProviderChangeCountForCache_ = UINT64_MAX;
};

// Older archives of table grids: the column widths, the row heights, the
// leading space and the direction. Nothing writes this form.
struct VXTableGridArchive {
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
};
