/*
 * Builds and compares the lists of stroke types, widths and colours that describe a selection. The
 * factories all end in strokeAttributesWithTypesWidthsColors, and those for a single part leave
 * the other lists empty. The cell border factory is the one that gathers values from many sources
 * and drops repeats. List order counts in comparisons, so widths {1, 2} and {2, 1} are not equal.
 */
#include "attributes/values/VXStrokeAttributes.h"

#include <QStringList>

#include <algorithm>

namespace {

bool sameColors(const std::vector<pf::Ref<VXColor>>& a, const std::vector<pf::Ref<VXColor>>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Identity is tested first so that two null entries match; a null against a colour fails,
        // as isEqualToColor is reached only when both exist.
        if (a[i].get() != b[i].get() && !(a[i] && b[i] && a[i]->isEqualToColor(b[i].get())))
            return false;
    }
    return true;
}

} // namespace

// The lists are kept as given, repeats and null entries included. Widths {1, 1} would therefore
// count as multiple.
VXStrokeAttributes::VXStrokeAttributes(std::vector<pf::Ref<VXStrokeType>> types, std::vector<double> widths,
                                       std::vector<pf::Ref<VXColor>> colors)
    : types_(std::move(types)), widths_(std::move(widths)), colors_(std::move(colors))
{
}

pf::Ref<VXStrokeAttributes> VXStrokeAttributes::strokeAttributesWithTypesWidthsColors(
    std::vector<pf::Ref<VXStrokeType>> types, std::vector<double> widths, std::vector<pf::Ref<VXColor>> colors)
{
    return pf::make<VXStrokeAttributes>(std::move(types), std::move(widths), std::move(colors));
}

// Each list gets exactly one entry, even for a null type or colour. A list holding a null is not
// an empty list, so it doesn't mean "leave this part as it is".
pf::Ref<VXStrokeAttributes> VXStrokeAttributes::strokeAttributesWithTypeWidthColor(VXStrokeType* type, double width,
                                                                                  VXColor* color)
{
    return strokeAttributesWithTypesWidthsColors({pf::Ref<VXStrokeType>(type)}, {width}, {pf::Ref<VXColor>(color)});
}

// Null borders are skipped. For example, a border of type 0, one of type 1 with width 0.5 in black
// and one of type 1 with width 2 in black give types {0, 1}, widths {0.5, 2} and colours {black},
// which isMultiple reports as a mixed selection.
pf::Ref<VXStrokeAttributes> VXStrokeAttributes::strokeAttributesWithCellBorderArray(
    const std::vector<pf::Ref<VXCellBorder>>& borders)
{
    std::vector<pf::Ref<VXStrokeType>> types;
    std::vector<double> widths;
    std::vector<pf::Ref<VXColor>> colors;
    bool visible = false;
    for (const auto& border : borders) {
        if (!border)
            continue;
        pf::Ref<VXStrokeType> type(VXStrokeType::withValue(border->type()));
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
        // Type 0 is no stroke: the type is listed, but the border's width and colour are left out
        // since nothing of them shows.
        if (border->type() == 0)
            continue;
        visible = true;
        // Widths are compared exactly, so two that differ only by rounding are both listed.
        if (std::find(widths.begin(), widths.end(), border->width()) == widths.end())
            widths.push_back(border->width());
        VXColor* color = border->color();
        // The identity test also catches a null colour, so borders without a colour add one null
        // entry between them.
        const bool known = std::any_of(colors.begin(), colors.end(), [color](const pf::Ref<VXColor>& c) {
            return c.get() == color || (c && color && c->isEqualToColor(color));
        });
        if (!known)
            colors.emplace_back(color);
    }
    if (types.empty())
        return nullptr;
    // With nothing but type 0 the result names the type alone, and applying it leaves widths and
    // colours untouched.
    if (!visible)
        return strokeAttributesWithTypesWidthsColors(std::move(types), {}, {});
    return strokeAttributesWithTypesWidthsColors(std::move(types), std::move(widths), std::move(colors));
}

pf::Ref<VXStrokeAttributes> VXStrokeAttributes::strokeAttributesWithType(VXStrokeType* type)
{
    return strokeAttributesWithTypesWidthsColors({pf::Ref<VXStrokeType>(type)}, {}, {});
}

pf::Ref<VXStrokeAttributes> VXStrokeAttributes::strokeAttributesWithColor(VXColor* color)
{
    return strokeAttributesWithTypesWidthsColors({}, {}, {pf::Ref<VXColor>(color)});
}

pf::Ref<VXStrokeAttributes> VXStrokeAttributes::strokeAttributesWithAbsoluteWidth(double width)
{
    return strokeAttributesWithTypesWidthsColors({}, {width}, {});
}

// One list with two entries is enough. Empty lists don't count, so a value that changes a single
// part is not multiple.
bool VXStrokeAttributes::isMultiple() const
{
    return types_.size() > 1 || widths_.size() > 1 || colors_.size() > 1;
}

bool VXStrokeAttributes::isEqual(const VXStrokeAttributes* other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    // Types are shared instances: the same type is the same object.
    if (types_.size() != other->types_.size())
        return false;
    for (size_t i = 0; i < types_.size(); ++i) {
        if (types_[i].get() != other->types_[i].get())
            return false;
    }
    return widths_ == other->widths_ && sameColors(colors_, other->colors_);
}

QString VXStrokeAttributes::description() const
{
    QStringList types, widths, colors;
    for (const auto& type : types_)
        types << (type ? QString::number(type->value()) : QStringLiteral("nil"));
    for (double width : widths_)
        widths << QString::number(width);
    for (const auto& color : colors_)
        colors << (color ? color->description() : QStringLiteral("nil"));
    // The multi-argument arg replaces all three markers in one pass, so a "%1" inside a colour's
    // description is not expanded again.
    return QStringLiteral("stroke types (%1) widths (%2) colours (%3)")
        .arg(types.join(", "), widths.join(", "), colors.join(", "));
}
