#pragma once
// A ready-made table layout that a table style offers when a table is
// inserted: grid size, width, position, header and footer rows, leading and
// trailing columns, repeating header, and optional cell texts by grid point.
// Immutable; VXMutableTableTemplate is the form the style editor changes.
//
// A table style writes its templates with their cell texts rendered for
// itself (every attribute the style gives a cell of that place filled in)
// and unrenders them when it reads them, as tables do with their cells: in
// memory a template's texts hold only what differs from the style. Resolving
// a style's cell attributes is the table model's work, which stands above
// the styles; it installs that operation (setCellTextsRenderer) when the
// program starts, and until then texts are kept as they are.

#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXDeepEquality.h"
#include "foundation/records/VXGridRecords.h"
#include "attributes/styles/table/VXNewTableRepeatingHeaderMode.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"

#include <QHash>

class VXMutableTableTemplate;
class VXTableStyle;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXTableTemplate : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    struct Values {
        QString name;
        VXGridSize gridSize;
        pf::Ref<VXAbsorelativeFloat> tablePointWidth;
        double relativeTablePosition = 0;
        uint64_t headerRowCount = 0;
        uint64_t footerRowCount = 0;
        uint64_t leadingColumnCount = 0;
        uint64_t trailingColumnCount = 0;
        pf::Ref<VXNewTableRepeatingHeaderMode> repeatingHeaderMode;
        pf::Ref<pf::Dictionary> cellContents;   // by VXGridPointToKey; none when there are no texts
    };

    // A missing width is 100 relative; the cell texts are copied.
    explicit VXTableTemplate(Values values);
    static pf::Ref<VXTableTemplate> initWithValues(Values values) { return pf::make<VXTableTemplate>(std::move(values)); }
    // "Default", 4 × 4, full width, centred, no header or footer, no texts.
    static pf::Ref<VXTableTemplate> defaultTemplate();

    pf::Ref<VXMutableTableTemplate> mutableCopy() const;

    const Values& values() const { return values_; }
    const QString& name() const { return values_.name; }
    VXGridSize gridSize() const { return values_.gridSize; }
    VXAbsorelativeFloat* tablePointWidth() const { return values_.tablePointWidth.get(); }
    double relativeTablePosition() const { return values_.relativeTablePosition; }
    uint64_t headerRowCount() const { return values_.headerRowCount; }
    uint64_t footerRowCount() const { return values_.footerRowCount; }
    uint64_t leadingColumnCount() const { return values_.leadingColumnCount; }
    uint64_t trailingColumnCount() const { return values_.trailingColumnCount; }
    VXNewTableRepeatingHeaderMode* repeatingHeaderMode() const { return values_.repeatingHeaderMode.get(); }
    // The text of the cell at the point, or none.
    pf::AttributedString* cellContentForCellAtGridPoint(VXGridPoint point) const;

    // The receiver itself when it has no cell texts; otherwise a copy whose
    // texts are rendered (unrendered) for the style.
    pf::Ref<VXTableTemplate> templateByRenderingCellContentsWithStyle(const VXTableStyle* style) const;
    pf::Ref<VXTableTemplate> templateByUnrenderingCellContentsWithStyle(const VXTableStyle* style) const;
    pf::Ref<VXTableTemplate> templateByProcessingRenderingOfCellsWithTableStyle(bool render, const VXTableStyle* style) const;

    // New cell texts by key: the template's texts rendered (or unrendered)
    // for the style.
    using CellTextsRenderer = pf::Ref<pf::Dictionary> (*)(const VXTableTemplate* tableTemplate,
                                                           const VXTableStyle* style, bool render);
    static void setCellTextsRenderer(CellTextsRenderer renderer);

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
    size_t hash() const override { return qHash(values_.name); }
    const char* className() const override { return "VXTableTemplate"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

protected:
    Values values_;
};

// The template the table-style editor changes. Each dimension of the grid
// is at least 1; header and footer rows fit in the rows, leading and
// trailing columns in the columns; every cell text lies inside the grid.
class VXMutableTableTemplate : public VXTableTemplate {
public:
    using VXTableTemplate::VXTableTemplate;
    static pf::Ref<VXMutableTableTemplate> initWithValues(Values values)
    {
        return pf::make<VXMutableTableTemplate>(std::move(values));
    }
    static pf::Ref<VXMutableTableTemplate> defaultTemplate();

    void setName(const QString& name) { values_.name = name; }
    void setTablePointWidth(const pf::Ref<VXAbsorelativeFloat>& width) { values_.tablePointWidth = width; }
    void setRelativeTablePosition(double position) { values_.relativeTablePosition = position; }
    void setRepeatingHeaderMode(const pf::Ref<VXNewTableRepeatingHeaderMode>& mode) { values_.repeatingHeaderMode = mode; }
    // Dimensions below 1 become 1; the counts are limited together to the
    // new size, and texts outside a smaller grid go.
    void setGridSize(VXGridSize size);
    // Each limited to the grid; the opposite count gives way when the two
    // no longer fit together.
    void setHeaderRowCount(uint64_t count);
    void setFooterRowCount(uint64_t count);
    void setLeadingColumnCount(uint64_t count);
    void setTrailingColumnCount(uint64_t count);
    // A copy of the text, or (none, or the end-of-text character alone
    // without attributes) no text at the point. A point outside the grid
    // raises the internal-inconsistency exception.
    void setCellContentsAtGridPoint(const pf::AttributedString* contents, VXGridPoint point);
    // Kept only when it has entries.
    void setCellContentsDictionary(const pf::Dictionary* contents);
    // Removes the texts whose keys lie outside the grid (or name no point).
    void trimCells();
    const char* className() const override { return "VXMutableTableTemplate"; }
};
