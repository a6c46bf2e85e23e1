#pragma once
// One entry of the insert-table picker: a table template with the table
// style it belongs to, its name as the picker shows it, the smallest grid
// its preview needs to show every kind of row and column, and the preview
// itself, the template laid out and drawn as the document would.

#include "structures/tables/VXTableTemplateRowGroups.h"

#include "foundation/records/VXGridRecords.h"

#include "pf/GraphicsContext.h"
#include "pf/Object.h"

#include <QString>

#include <memory>
#include <optional>

class VXParagraphDirection;
class VXStrikeBox;
class VXTableStyle;
class VXTableTemplate;
class VXVerticalStrikeCluster;

// Row groups laid out alone as a table, the way previews of a template are
// drawn: in the system styles, the given direction and frame width.
struct VXTableTemplateLayout {
    pf::Ref<VXVerticalStrikeCluster> lines;   // one a row, from the top
    pf::Ref<VXStrikeBox> box;                 // ready to render
    double height = 0;

    // None when the groups make no lines.
    static std::optional<VXTableTemplateLayout> of(const VXTableRowGroupArray& groups, VXParagraphDirection* direction,
                                                   double width);
};

class VXTableTemplateItem : public pf::Object {
public:
    // The width previews are laid out and drawn at, in points and pixels.
    static constexpr double PreviewWidth = 600;

    VXTableTemplateItem(pf::Ref<VXTableTemplate> tableTemplate, pf::Ref<VXTableStyle> style);
    static pf::Ref<VXTableTemplateItem> tableTemplateItemWithTemplateStyle(VXTableTemplate* tableTemplate,
                                                                            VXTableStyle* style);

    VXTableTemplate* tableTemplate() const { return template_.get(); }
    VXTableStyle* style() const { return style_.get(); }
    // Whether the style has exactly one template.
    bool isSingle() const;
    // The style's name alone when it has one template; else "Style (Template)".
    QString name() const;
    // Columns: the leading and trailing ones and three more; rows: the
    // header and footer rows, one alternation interval of the style and two
    // more, at least three.
    VXGridSize minimalGridSize() const;
    // The template laid out 600 points wide with the style and drawn, one
    // pixel a point; none when it makes no table.
    std::unique_ptr<pf::GraphicsContext> imageWithDirectionDarkMode(VXParagraphDirection* direction, bool dark) const;

    // The same style and template objects.
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXTableTemplateItem"; }

private:
    pf::Ref<VXTableTemplate> template_;
    pf::Ref<VXTableStyle> style_;
};
