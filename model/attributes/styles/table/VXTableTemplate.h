#pragma once
// A ready-made table layout that a table style offers when a table is
// inserted: grid size, width, position, header and footer rows, leading and
// trailing columns, repeating header, and optional cell texts by grid point.
// Immutable.
//
// The table model owns this class; it lives here as far as table styles
// need it. Rendering cell texts against a style's resolved cell attributes
// (which files store) needs that model's attribute resolution: until it
// exists, texts are kept as they are read and written back unchanged.

#include "VXAbsorelativeFloat.h"
#include "VXDeepEquality.h"
#include "VXGridRecords.h"
#include "VXNewTableRepeatingHeaderMode.h"
#include "VXXMLCoding.h"

#include <QHash>

class VXTableStyle;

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

    const Values& values() const { return values_; }
    const QString& name() const { return values_.name; }
    VXGridSize gridSize() const { return values_.gridSize; }

    pf::Ref<VXTableTemplate> templateByRenderingCellContentsWithStyle(const VXTableStyle* style) const;
    pf::Ref<VXTableTemplate> templateByUnrenderingCellContentsWithStyle(const VXTableStyle* style) const;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
    size_t hash() const override { return qHash(values_.name); }
    const char* className() const override { return "VXTableTemplate"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    Values values_;
};
