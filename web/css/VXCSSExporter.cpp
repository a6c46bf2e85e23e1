/*
 * Turns paragraph, character, list and table cell attributes into CSS. While elements are written,
 * the tagAttributes methods put a named style into a class and direct formatting into an inline
 * style; exportedData later writes the rules behind those classes. Both sides share the style
 * registries and cellLooks_, so exportedData belongs after the last element, or a cell class
 * handed out later has no rule. The helpers each map one attribute onto a VXCSSDeclarations, and a
 * value of an unexpected kind mostly adds nothing.
 */
#include "web/css/VXCSSExporter.h"

#include "web/css/VXCSSExporterStylePairs.h"
#include "web/css/VXCSSValues.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXFloat.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "structures/story/VXStoryPoint.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "typesetting/fonts/VXSystemFontCatalog.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <QStringList>

#include <cmath>

namespace {

// Takes either number class and leaves the output untouched on failure. Callers test it inside
// their else-if conditions, so a key with a value that is no number falls past its branch and
// writes nothing.
bool numberOf(const pf::Object* value, double* number)
{
    if (auto* f = pf::as<VXFloat>(const_cast<pf::Object*>(value))) {
        *number = f->floatValue();
        return true;
    }
    if (auto* n = pf::as<pf::Number>(const_cast<pf::Object*>(value))) {
        *number = n->doubleValue();
        return true;
    }
    return false;
}

// The dynamic_cast yields null for a null value as well as for another class, so the result of a
// failed dictionary lookup can be passed straight in and comes back as the caller's default.
int32_t enumValueOf(const pf::Object* value, int32_t missing)
{
    auto* e = dynamic_cast<const VXEnum*>(value);
    return e ? e->value() : missing;
}

// CSS sides are physical, so 0 and 2 trade places in right-to-left text, while centre and justify
// read the same both ways. Any other value, such as the -1 mapParagraphAttribute passes when the
// value is no enum, gives left.
QString alignment(int32_t value, bool isRTL)
{
    switch (value) {
    case 0: return isRTL ? QStringLiteral("right") : QStringLiteral("left");
    case 1: return QStringLiteral("center");
    case 2: return isRTL ? QStringLiteral("left") : QStringLiteral("right");
    case 3: return QStringLiteral("justify");
    }
    return QStringLiteral("left");
}

// Start and end follow the text direction but margin-left and margin-right do not, hence the swap.
// The indent is measured from the same edge as the start margin while text-indent counts from that
// margin, so the difference is written: indent 0 with start 36 gives -36, a hanging first line. It
// needs no swap, because CSS applies it at the line's starting edge.
void mapMargins(const VXParagraphMargins* margins, bool isRTL, VXCSSDeclarations* into)
{
    const double start = isRTL ? margins->end() : margins->start();
    const double end = isRTL ? margins->start() : margins->end();
    into->set(QStringLiteral("text-indent"), VXCSSValues::pixels(margins->indent() - margins->start()));
    into->set(QStringLiteral("margin-left"), VXCSSValues::pixels(start));
    into->set(QStringLiteral("margin-right"), VXCSSValues::pixels(end));
}

// The installed face of the font, as fontconfig lists it; none when the
// font is not installed.
const VXSystemFontEntry* installedFace(const VXCharacterFont* font)
{
    const QString face = font->faceName();
    for (const VXSystemFontEntry* entry : VXSystemFontCatalog::shared().membersOfFamily(font->familyName()))
        if (entry->face.compare(face, Qt::CaseInsensitive) == 0)
            return entry;
    return nullptr;
}

// The font's family, weight, slant and width as the installed face has
// them; a font that is not installed says what it can by its names. The
// generic family follows the family's name where it says sans, else serif.
void mapFont(const VXCharacterFont* font, const VXPXCSSExportOptions* options, VXCSSDeclarations* into)
{
    const QString family = font->familyName();
    const QString face = font->faceName().toLower();
    const VXSystemFontEntry* installed = installedFace(font);
    QString generic = QStringLiteral("serif");
    // Monospace is tested before sans, so a family with both words in its name comes out as
    // monospace. For an installed face the catalogue's flag decides and the name is not consulted.
    const bool monospace = installed ? installed->monospace
                                     : family.contains(QLatin1String("mono"), Qt::CaseInsensitive) ||
                                           family.contains(QLatin1String("courier"), Qt::CaseInsensitive);
    if (monospace)
        generic = QStringLiteral("monospace");
    else if (family.contains(QLatin1String("sans"), Qt::CaseInsensitive))
        generic = QStringLiteral("sans-serif");
    // Without options, or with family names switched off, only the generic family is written. The
    // name is quoted because it may hold spaces, and the generic stays behind it as the fallback
    // for a reader who lacks the font.
    const bool named = options && options->exportFontFamilyNames() && !family.isEmpty();
    into->set(QStringLiteral("font-family"), named ? VXCSSValues::quotedString(family) + QStringLiteral(", ") + generic : generic);
    // The catalogue's weight is on another scale than CSS, so it is converted in two steps. By
    // name alone there are just two results: "Semibold" contains "bold" once lowercased and gives
    // 700, "Light" gives 400.
    const int weight = installed ? VXCSSValues::fontWeight(VXCSSValues::platformFontWeight(installed->weight))
                                 : (face.contains(QLatin1String("bold")) ? 700 : 400);
    into->set(QStringLiteral("font-weight"), QString::number(weight));
    const bool italic = installed ? installed->slant > 0 : face.contains(QLatin1String("italic")) || face.contains(QLatin1String("oblique"));
    into->set(QStringLiteral("font-style"), italic ? QStringLiteral("italic") : QStringLiteral("normal"));
    QString stretch = QStringLiteral("normal");
    // A width of 100 is normal: 75 gives condensed, 125 expanded. The property is written for
    // normal too, so an inline style can undo a stretch set by the element's class.
    if (installed ? installed->width < 100 : face.contains(QLatin1String("condensed")))
        stretch = QStringLiteral("condensed");
    else if (installed ? installed->width > 100 : face.contains(QLatin1String("expanded")))
        stretch = QStringLiteral("expanded");
    into->set(QStringLiteral("font-stretch"), stretch);
}

// The passed value serves only as a fallback, when there is no context or the key resolves to
// nothing. Callers hand in their value just for its own key and null for the others, so that a
// colour, say, is not taken for a line type.
const pf::Object* resolved(const pf::Dictionary* context, const QString& key, const pf::Object* value)
{
    if (!context)
        return value;
    const pf::Object* found = resolveCharacterAttribute(context, key);
    return found ? found : value;
}

// The line under, over or through the text, written once for the four
// keys that make it: by the line type when the context has it, else by the
// one line key the context holds.
void mapDecoration(const QString& key, const pf::Object* value, const pf::Dictionary* context, VXCSSDeclarations* into)
{
    const QString lineKeys[] = {kCharacterLineTypeKey, kCharacterLineStrokeTypeKey, kCharacterLineStrokeColorKey,
                                kCharacterLineStrokeWeightKey};
    // With the line type and the stroke colour both in the context, the colour's call counts two
    // keys and returns, leaving the whole decoration to the call for the type. The count looks at
    // the context's own entries, not at resolved ones.
    if (key != kCharacterLineTypeKey && context) {
        int present = 0;
        for (const QString& lineKey : lineKeys)
            present += context->containsKey(lineKey) ? 1 : 0;
        if (present != 1)
            return;
    }
    // A line type that resolves nowhere counts as 0, no line.
    const int32_t lineType = enumValueOf(resolved(context, kCharacterLineTypeKey, key == kCharacterLineTypeKey ? value : nullptr), 0);
    QString line = QStringLiteral("underline");
    if (lineType == 0 || lineType == 0xFFFF)
        line = QStringLiteral("none");
    else if (lineType == 2 || lineType == 18)
        line = QStringLiteral("line-through");
    else if (lineType == 4)
        line = QStringLiteral("overline");
    else if (lineType == 5)
        line = QStringLiteral("overline underline");
    // Written for "none" as well, so that an inline style can switch off a line which the
    // element's class switches on. Style, thickness and colour would have no effect then, hence
    // the return.
    into->set(QStringLiteral("text-decoration-line"), line);
    if (lineType == 0 || lineType == 0xFFFF)
        return;
    // A missing stroke type counts as 1, a solid line, so text with only a line type still gets a
    // style.
    const int32_t strokeType =
        enumValueOf(resolved(context, kCharacterLineStrokeTypeKey, key == kCharacterLineStrokeTypeKey ? value : nullptr), 1);
    // Types 17 and 18 are the double forms of underline and strike-through and win over the stroke
    // type. Otherwise 1 is solid and any other stroke except 0 is dashed.
    if (lineType == 17 || lineType == 18)
        into->set(QStringLiteral("text-decoration-style"), QStringLiteral("double"));
    else if (strokeType != 0)
        into->set(QStringLiteral("text-decoration-style"), strokeType == 1 ? QStringLiteral("solid") : QStringLiteral("dashed"));
    // Stroke type 0 ends the mapping here, so neither thickness nor colour is written for it.
    if (strokeType == 0)
        return;
    auto* weight = dynamic_cast<const VXAbsorelativeFloat*>(
        resolved(context, kCharacterLineStrokeWeightKey, key == kCharacterLineStrokeWeightKey ? value : nullptr));
    // A relative weight is a percentage of 0.05em, which lets the line grow with the text: 100
    // gives 0.05em and 200 gives 0.10em. An absolute weight becomes a plain pixel length.
    if (weight)
        into->set(QStringLiteral("text-decoration-thickness"),
                  weight->isAbsolute() ? VXCSSValues::pixels(weight->value())
                                       : QStringLiteral("%1em").arg(weight->value() * 0.05 / 100, 0, 'f', 2));
    if (auto* color = dynamic_cast<const VXColor*>(
            resolved(context, kCharacterLineStrokeColorKey, key == kCharacterLineStrokeColorKey ? value : nullptr)))
        into->set(QStringLiteral("text-decoration-color"), VXCSSValues::color(color));
}

// The background behind the text: a marker, when markers are exported,
// wins; the colour and its type write it once.
void mapBackground(const QString& key, const pf::Object* value, const pf::Dictionary* context,
                   const VXPXCSSExportOptions* options, VXCSSDeclarations* into)
{
    // Marker and background both end up in background-color, and the order in which a dictionary
    // is walked would otherwise decide which one stays.
    const bool markers = options && options->exportMarkers();
    if (markers && context && enumValueOf(context->objectForKey(kMarkerKey), 0) != 0)
        return;
    // When both background keys are present the colour's call does the work and looks the type up
    // itself, so the type's call can stop.
    if (key == kCharacterBackgroundTypeKey && context && context->containsKey(kCharacterBackgroundColorKey))
        return;
    const int32_t type = enumValueOf(resolved(context, kCharacterBackgroundTypeKey, key == kCharacterBackgroundTypeKey ? value : nullptr), 0);
    auto* color = dynamic_cast<const VXColor*>(
        resolved(context, kCharacterBackgroundColorKey, key == kCharacterBackgroundColorKey ? value : nullptr));
    // A colour alone is not enough: without a type, the type counts as 0 and the result is
    // inherit, as it is for a type with no colour.
    into->set(QStringLiteral("background-color"), type != 0 && color ? VXCSSValues::color(color) : QStringLiteral("inherit"));
}

// With a reference size the result is relative, rounded to hundredths and printed without decimals
// when whole: against 12, 24 points give 2em and 18 give 1.50em. With no options or no positive
// reference, the size is rounded to the nearest half, so 10.3 becomes 10.5, and is written in
// pixels.
QString fontSize(double points, const VXPXCSSExportOptions* options)
{
    const double reference = options ? options->referenceFontSize() : 0;
    if (reference > 0) {
        const double hundredths = std::round(points / reference * 100) / 100;
        return hundredths == std::floor(hundredths) ? QStringLiteral("%1em").arg(int64_t(hundredths))
                                                    : QStringLiteral("%1em").arg(hundredths, 0, 'f', 2);
    }
    return VXCSSValues::pixels(std::round(points * 2) / 2);
}

// An empty element type gives a rule for the class on any element. The semicolon after %3 closes
// the last declaration, which styleString leaves open. All three arguments go into one arg call so
// that a percent sign within the declarations, as in a line height, is not taken for a
// placeholder.
void addRule(const QString& elementType, const QString& className, const VXCSSDeclarations& declarations, QString* sheet)
{
    *sheet += QStringLiteral("%1.%2{\n%3;\n}\n").arg(elementType, className, declarations.styleString(true));
}

} // namespace

// The style set may be null, and then no default styles are found. The options must be present for
// the default tag and text attributes, which read the document direction from them unchecked,
// although the mapping helpers accept null.
VXCSSExporter::VXCSSExporter(const VXPXCSSExportOptions* options, const VXStyleSet* styleSet)
    : options_(const_cast<VXPXCSSExportOptions*>(options)), styleSet_(styleSet)
{
}

// Maps one attribute, and keys it does not know are passed over without notice. Only alignment and
// margins depend on the direction, so the other properties are the same for both.
void VXCSSExporter::mapParagraphAttribute(const QString& key, const pf::Object* value, bool isRTL, VXCSSDeclarations* into)
{
    double number = 0;
    if (key == xml_alignment) {
        into->set(QStringLiteral("text-align"), alignment(enumValueOf(value, -1), isRTL));
    } else if (key == xml_line_spacing) {
        // Method 0 makes the number a multiple of the line, so 1.5 becomes 150%. Every other
        // method is written as a length.
        if (auto* spacing = dynamic_cast<const VXLineSpacing*>(value))
            into->set(QStringLiteral("line-height"), spacing->method() == 0
                                                         ? QStringLiteral("%1%").arg(spacing->number() * 100, 0, 'f', 0)
                                                         : VXCSSValues::pixels(spacing->number()));
    } else if (key == xml_space_above && numberOf(value, &number)) {
        into->set(QStringLiteral("margin-top"), VXCSSValues::pixels(number));
    } else if (key == xml_space_below && numberOf(value, &number)) {
        into->set(QStringLiteral("margin-bottom"), VXCSSValues::pixels(number));
    } else if (key == xml_margins) {
        if (auto* margins = dynamic_cast<const VXParagraphMargins*>(value))
            mapMargins(margins, isRTL, into);
    }
}

// The context is the dictionary the value came from. Backgrounds and lines need it because several
// keys there make up one CSS result; the other branches look at the value alone. Both context and
// options may be null.
void VXCSSExporter::mapCharacterAttribute(const QString& key, const pf::Object* value, const pf::Dictionary* context,
                                          const VXPXCSSExportOptions* options, VXCSSDeclarations* into)
{
    double number = 0;
    if (key == kCharacterMainSizeKey && numberOf(value, &number)) {
        into->set(QStringLiteral("font-size"), fontSize(number, options));
    } else if (key == kCharacterMainFontKey) {
        if (auto* font = dynamic_cast<const VXCharacterFont*>(value))
            mapFont(font, options, into);
    } else if (key == kCharacterColorKey) {
        if (auto* color = dynamic_cast<const VXColor*>(value))
            into->set(QStringLiteral("color"), VXCSSValues::color(color));
    } else if (key == kCharacterCaseTypeKey) {
        // Both properties are written for each case type, so that small capitals in an inline
        // style also replace an uppercase transform from the element's class, and the other way
        // round.
        const int32_t type = enumValueOf(value, 0);
        into->set(QStringLiteral("text-transform"), type == 1 ? QStringLiteral("uppercase") : QStringLiteral("inherit"));
        into->set(QStringLiteral("font-variant"), type == 2 ? QStringLiteral("small-caps") : QStringLiteral("inherit"));
    } else if (key == kCharacterBaselineShiftKey && numberOf(value, &number)) {
        into->set(QStringLiteral("vertical-align"), VXCSSValues::pixels(number));
    } else if (key == kCharacterTrackingKey && numberOf(value, &number)) {
        // Tracking is in thousandths of an em: 50 becomes 0.05.
        into->set(QStringLiteral("letter-spacing"), VXCSSValues::ems(number / 1000, 3));
    } else if (key == kMarkerKey) {
        // With marker export off nothing is written here, and mapBackground then lets the ordinary
        // background through.
        auto* marker = dynamic_cast<const VXMarkerType*>(value);
        if (options && options->exportMarkers() && marker && marker->value() != 0 && marker->value() != 0xFFFF)
            into->set(QStringLiteral("background-color"), VXCSSValues::color(marker->vxColor().get()));
    } else if (key == kCharacterBackgroundColorKey || key == kCharacterBackgroundTypeKey) {
        mapBackground(key, value, context, options, into);
    } else if (key == kCharacterLineTypeKey || key == kCharacterLineStrokeTypeKey || key == kCharacterLineStrokeColorKey ||
               key == kCharacterLineStrokeWeightKey) {
        mapDecoration(key, value, context, into);
    }
}

// The dictionary is passed along as its own context, so keys that share a CSS property can settle
// which of them writes it whatever order they are walked in. A null dictionary gives no
// declarations.
VXCSSDeclarations VXCSSExporter::mapCharacterAttributes(const pf::Dictionary* attributes, const VXPXCSSExportOptions* options)
{
    VXCSSDeclarations declarations;
    if (!attributes)
        return declarations;
    for (const auto& entry : *attributes)
        mapCharacterAttribute(pf::stringValue(entry.key), entry.value.get(), attributes, options, &declarations);
    return declarations;
}

// One rule serves paragraphs of both directions, so it is built as left-to-right and
// tagAttributesForParagraphAttributes adds the right-to-left differences inline. The associated
// character style is merged last and wins where a property is set twice. Only its variation 0 is
// merged, which tagAttributesForCharacterAttributes counts on when it leaves out a run's class.
VXCSSDeclarations VXCSSExporter::declarationsForParagraphStyle(const VXParagraphStyle* style, const VXPXCSSExportOptions* options)
{
    VXCSSDeclarations declarations;
    for (const auto& entry : *style->attributes())
        mapParagraphAttribute(pf::stringValue(entry.key), entry.value.get(), false, &declarations);
    if (auto* associated = pf::as<VXCharacterStyle>(style->associatedCharacterStyle()))
        declarations.setAll(mapCharacterAttributes(associated->allAttributesForVariaion(0).get(), options));
    return declarations;
}

// The attributes must not be null. Class, style and dir are each added only when there is
// something to say, so a plain paragraph gets an empty list.
VXCSSTagAttributes VXCSSExporter::tagAttributesForParagraphAttributes(const pf::Dictionary* attributes, char16_t terminator)
{
    VXCSSTagAttributes tag;
    const bool isRTL = enumValueOf(attributes->objectForKey(xml_direction), 0) == 1;
    auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
    VXCSSDeclarations declarations;
    for (const auto& entry : *attributes) {
        const QString key = pf::stringValue(entry.key);
        // Style and direction are not mapped as properties: they come out as the class and dir
        // attributes below, and the direction also steers the mapping.
        if (key != xml_paragraph_style && key != xml_direction)
            mapParagraphAttribute(key, entry.value.get(), isRTL, &declarations);
    }
    // The style's rule is written for left-to-right text: what reads the
    // other way round in a right-to-left paragraph is said again inline.
    if (isRTL && style) {
        const int32_t styleAlignment = enumValueOf(style->attributeForKey(xml_alignment), 0);
        // A style without an alignment counts as 0, so its right-to-left paragraphs get "right"
        // inline. Centre and justify need no correction. An alignment of the paragraph's own was
        // already mapped with its direction in the loop and must not be overwritten.
        if (!attributes->containsKey(xml_alignment) && (styleAlignment == 0 || styleAlignment == 2))
            declarations.set(QStringLiteral("text-align"), alignment(styleAlignment, true));
        auto* margins = dynamic_cast<const VXParagraphMargins*>(style->attributeForKey(xml_margins));
        // Margins are repeated with the sides swapped only if the style has some that differ from
        // the default ones, which keeps needless inline styles out of the page.
        if (!attributes->containsKey(xml_margins) && margins && !margins->isEqual(VXParagraphMargins::margins().get()))
            mapMargins(margins, true, &declarations);
    }
    // A paragraph ended by a form feed carries the page break itself, since the character has no
    // such effect in HTML.
    if (terminator == 0x000C)
        declarations.set(QStringLiteral("page-break-after"), QStringLiteral("always"));
    if (style) {
        // The registry is keyed by a wrapper around the style. The class name it returns is the
        // one exportedData later puts on the rule, so both must come from paragraphStyles_.
        auto source = VXCSSExporterParagraphStyle::withStyle(style);
        tag.emplace_back(QStringLiteral("class"), paragraphStyles_.styleInfoForStyle(source.get()).className);
    }
    if (!declarations.isEmpty())
        tag.emplace_back(QStringLiteral("style"), declarations.styleString(false));
    if (isRTL)
        tag.emplace_back(QStringLiteral("dir"), QStringLiteral("rtl"));
    return tag;
}

VXCSSTagAttributes VXCSSExporter::tagAttributesForCharacterAttributes(const pf::Dictionary* run, const pf::Dictionary* paragraph)
{
    VXCSSTagAttributes tag;
    if (auto* style = pf::as<VXCharacterStyle>(run->objectForKey(kCharacterStyleKey))) {
        const int32_t variation = enumValueOf(run->objectForKey(kCharacterStyleVariationKey), 0);
        // The paragraph may be null, for text outside one; then no style counts as brought and the
        // run gets its class.
        auto* paragraphStyle = paragraph ? pf::as<VXParagraphStyle>(paragraph->objectForKey(xml_paragraph_style)) : nullptr;
        // The paragraph's class already carries the style its paragraph
        // style brings.
        const bool brought = variation == 0 && paragraphStyle && paragraphStyle->associatedCharacterStyle() == style;
        // A variation other than 0 needs a class even when the style is the paragraph's own,
        // because the paragraph's rule holds just the unvaried attributes.
        if (!brought) {
            auto pair = pf::make<VXCSSExporterCharacterStyleAndVariationPair>(pf::Ref<VXCharacterStyle>(style), variation);
            tag.emplace_back(QStringLiteral("class"), characterStyles_.styleInfoForStyle(pair.get()).className);
        }
    }
    const VXCSSDeclarations declarations = mapCharacterAttributes(run, options_.get());
    if (!declarations.isEmpty())
        tag.emplace_back(QStringLiteral("style"), declarations.styleString(false));
    return tag;
}

pf::Ref<pf::Dictionary> VXCSSTagAttributesDictionary(const VXCSSTagAttributes& tag)
{
    // Empty, never none: elements with equal (even no) attributes merge.
    auto dictionary = pf::MutableDictionary::create();
    // The pairs lose their order here, and a name given twice would keep its last value.
    for (const auto& [name, value] : tag)
        dictionary->setObjectForKey(pf::String::make(value), name);
    return dictionary;
}

// Wraps the contents in one span for the run and, for raised or lowered text, a second one inside
// it. The run may be null, which gives an outer span without attributes.
pf::Ref<VXXMLWriterElement> VXCSSExporter::spanElement(const pf::Dictionary* run, const pf::Dictionary* paragraph,
                                                       const pf::Object* contents)
{
    pf::Ref<pf::Object> inner(const_cast<pf::Object*>(contents));
    const int32_t supersub = enumValueOf(run ? resolveCharacterAttribute(run, kCharacterSupersubKey) : nullptr, 0);
    // The shift gets its own span because the run's span may already use vertical-align for a
    // baseline shift and font-size for the text size. Being inside, "smaller" is also relative to
    // the run's size. Value 1 is raised; any other value but 0 is lowered.
    if (supersub != 0) {
        VXCSSDeclarations shift;
        shift.set(QStringLiteral("vertical-align"), supersub == 1 ? QStringLiteral("super") : QStringLiteral("sub"));
        shift.set(QStringLiteral("font-size"), QStringLiteral("smaller"));
        inner = VXXMLWriterElement::elementWithNameAttributesContent(
            QStringLiteral("span"), VXCSSTagAttributesDictionary({{QStringLiteral("style"), shift.styleString(false)}}).get(),
            inner.get());
    }
    const VXCSSTagAttributes tag = run ? tagAttributesForCharacterAttributes(run, paragraph) : VXCSSTagAttributes{};
    return VXXMLWriterElement::elementWithNameAttributesContent(QStringLiteral("span"), VXCSSTagAttributesDictionary(tag).get(),
                                                                inner.get());
}

namespace {

// The level may be stored as a number or as an enum. A null list, or one without a level, counts
// as level 0.
int32_t listLevelValue(const pf::Dictionary* list)
{
    pf::Object* value = list ? list->objectForKey(kListLevel) : nullptr;
    if (auto* number = pf::as<pf::Number>(value))
        return int32_t(number->longLongValue());
    return enumValueOf(value, 0);
}

} // namespace

// Gives only what the list overrides at its current level, so the result is empty when the class
// rule is to stand. A level without an override key is treated like one without an override.
VXCSSDeclarations VXCSSExporter::mapListAttributes(const pf::Dictionary* list)
{
    VXCSSDeclarations css;
    const std::optional<QString> key = listLevelOverrideKeyForListLevel(listLevelValue(list));
    auto* override_ = key && list ? pf::as<VXListLevelAttributesOverride>(list->objectForKey(*key)) : nullptr;
    // The flag has to be tested first: an override object may exist for other attributes, and its
    // symbol type then does not count.
    if (override_ && (override_->activeOverrides() & VXListOverrideSymbolType))
        css.set(QStringLiteral("list-style-type"), VXCSSValues::listStyleType(override_->symbolType()));
    return css;
}

// Looks in the same order as CSS will apply it: first the override that mapListAttributes writes
// inline, then the list style's own level, which is the class rule. With neither the answer is -1.
int32_t VXCSSExporter::listNotation(const pf::Dictionary* list)
{
    const int32_t level = listLevelValue(list);
    const std::optional<QString> key = listLevelOverrideKeyForListLevel(level);
    auto* override_ = key && list ? pf::as<VXListLevelAttributesOverride>(list->objectForKey(*key)) : nullptr;
    if (override_ && (override_->activeOverrides() & VXListOverrideSymbolType))
        return override_->symbolType();
    auto* style = list ? pf::as<VXListStyle>(list->objectForKey(kListStyleKey)) : nullptr;
    const VXListLevelAttributes* attributes = style ? style->listLevelAttributesForLevel(level) : nullptr;
    return attributes ? attributes->symbolType() : -1;
}

// Both ends of the range count as symbols. The -1 that listNotation gives for an unknown notation
// lies outside, so such a list is treated as a counting one.
bool VXCSSExporter::isSymbolNotation(int32_t notation)
{
    // The notations from the disc to the star and the asterisk are symbols,
    // as is none; the rest count.
    return notation >= 9 && notation <= 23;
}

// A style with nothing for the level gives no declarations, and exportedData still writes a rule
// for its class.
VXCSSDeclarations VXCSSExporter::declarationsForListStyleLevel(const VXListStyle* style, int32_t level)
{
    VXCSSDeclarations css;
    if (const VXListLevelAttributes* attributes = style->listLevelAttributesForLevel(level))
        css.set(QStringLiteral("list-style-type"), VXCSSValues::listStyleType(attributes->symbolType()));
    return css;
}

// The class stands for a style together with a level, since each level may have its own symbol:
// the same list style at levels 0 and 1 is looked up as two pairs.
VXCSSTagAttributes VXCSSExporter::tagAttributesForListAttributes(const pf::Dictionary* list, bool isRTL)
{
    VXCSSTagAttributes tag;
    if (auto* style = list ? pf::as<VXListStyle>(list->objectForKey(kListStyleKey)) : nullptr) {
        auto pair = pf::make<VXCSSExporterListStyleAndLevelPair>(pf::Ref<VXListStyle>(style), listLevelValue(list));
        tag.emplace_back(QStringLiteral("class"), listStyles_.styleInfoForStyle(pair.get()).className);
    }
    const VXCSSDeclarations overridden = mapListAttributes(list);
    if (!overridden.isEmpty())
        tag.emplace_back(QStringLiteral("style"), overridden.styleString(false));
    if (isRTL)
        tag.emplace_back(QStringLiteral("dir"), QStringLiteral("rtl"));
    return tag;
}

// The number in the name is the look's index in cellLooks_, and exportedData rebuilds the name
// from that index, so entries must not be removed or reordered. The first look is ta_0, an equal
// cell gets ta_0 again, and a different one is appended as ta_1. Equality includes the order of
// the declarations, which holds because declarationsForTableCell sets them in a fixed order.
QString VXCSSExporter::tableCellClassName(const VXCSSDeclarations& cell)
{
    size_t index = 0;
    while (index < cellLooks_.size() && !(cellLooks_[index] == cell))
        ++index;
    if (index == cellLooks_.size())
        cellLooks_.push_back(cell);
    return QStringLiteral("ta_%1").arg(index);
}

VXCSSDeclarations VXCSSExporter::declarationsForTableCell(const VXResolvedTableCellAttributes* cell, bool isRTL)
{
    VXCSSDeclarations css;
    if (VXBackgroundColor* fill = cell->backgroundColor())
        if (fill->isDrawn() && fill->color())
            css.set(QStringLiteral("background-color"), VXCSSValues::color(fill->color()));
    // Leading and trailing sides are left and right in the table's direction.
    const std::pair<VXCellBorder*, const char*> borders[] = {
        {cell->topBorder(), "border-top"},
        {cell->bottomBorder(), "border-bottom"},
        {isRTL ? cell->trailingBorder() : cell->leadingBorder(), "border-left"},
        {isRTL ? cell->leadingBorder() : cell->trailingBorder(), "border-right"},
    };
    // A missing border leaves its property out altogether, while a border without a colour is
    // drawn black.
    for (const auto& [border, property] : borders)
        if (border)
            css.set(QLatin1String(property), VXCSSValues::border(border->type(), border->width(),
                                                                  border->color() ? VXCSSValues::color(border->color())
                                                                                  : QStringLiteral("black")));
    // Written for top as well, because browsers centre the contents of a table cell when nothing
    // is said.
    const int32_t vertical = cell->verticalAlignment();
    css.set(QStringLiteral("vertical-align"), vertical == 2   ? QStringLiteral("bottom")
                                              : vertical == 1 ? QStringLiteral("middle")
                                                              : QStringLiteral("top"));
    // One padding all round, or each side's (top, right, bottom, left) where
    // the cell's sides differ.
    const VXInset padding = cell->innerPaddingInset();
    // With top and bottom 2, leading 4 and trailing 8, the four values are 2 8 2 4 in a
    // left-to-right table and 2 4 2 8 in a right-to-left one.
    if (padding.top == padding.bottom && padding.top == padding.leading && padding.top == padding.trailing)
        css.set(QStringLiteral("padding"), VXCSSValues::pixels(padding.top, 0));
    else
        css.set(QStringLiteral("padding"),
                QStringList{VXCSSValues::pixels(padding.top, 0),
                            VXCSSValues::pixels(isRTL ? padding.leading : padding.trailing, 0),
                            VXCSSValues::pixels(padding.bottom, 0),
                            VXCSSValues::pixels(isRTL ? padding.trailing : padding.leading, 0)}
                    .join(QLatin1Char(' ')));
    // Four equal sides shrink to one border property. If a side is missing or differs, all stay
    // separate, since the shorthand would draw that side too. The test for an empty top keeps a
    // cell without borders from matching as four equal empty values.
    const QString top = css.value(QStringLiteral("border-top"));
    if (!top.isEmpty() && css.contains(QStringLiteral("border-bottom")) && css.contains(QStringLiteral("border-left")) &&
        css.contains(QStringLiteral("border-right")) && css.value(QStringLiteral("border-bottom")) == top &&
        css.value(QStringLiteral("border-left")) == top && css.value(QStringLiteral("border-right")) == top) {
        for (const char* side : {"border-top", "border-bottom", "border-left", "border-right"})
            css.remove(QLatin1String(side));
        css.set(QStringLiteral("border"), top);
    }
    return css;
}

// The whole look goes into the class and nothing inline, so cells that look alike share one rule
// in the sheet.
VXCSSTagAttributes VXCSSExporter::tagAttributesForTableCell(const VXResolvedTableCellAttributes* cell, bool isRTL)
{
    return {{QStringLiteral("class"), tableCellClassName(declarationsForTableCell(cell, isRTL))}};
}

// Builds a labelled box from two nested spans, the outer with a bar on either side and the inner
// holding the point's name. The styles are inline, so no rule in the sheet is needed. Both are set
// to block because a span otherwise runs along with the text.
pf::Ref<VXXMLWriterElement> VXCSSExporter::elementForStoryPoint(const VXStoryPoint* point) const
{
    VXCSSDeclarations frame;
    const QString bar = VXCSSValues::border(1, 2, QStringLiteral("#4a4a4a"));
    frame.set(QStringLiteral("display"), QStringLiteral("block"));
    frame.set(QStringLiteral("border-left"), bar);
    frame.set(QStringLiteral("border-right"), bar);
    frame.set(QStringLiteral("padding"), VXCSSValues::pixels(2, 0));
    VXCSSDeclarations label;
    label.set(QStringLiteral("display"), QStringLiteral("block"));
    label.set(QStringLiteral("background-color"), QStringLiteral("#6281A5"));
    label.set(QStringLiteral("color"), QStringLiteral("white"));
    auto inner = VXXMLWriterElement::elementWithNameAttributesContent(
        QStringLiteral("span"), VXCSSTagAttributesDictionary({{QStringLiteral("style"), label.styleString(false)}}).get(),
        pf::String::make(point->name()).get());
    return VXXMLWriterElement::elementWithNameAttributesContent(
        QStringLiteral("span"), VXCSSTagAttributesDictionary({{QStringLiteral("style"), frame.styleString(false)}}).get(), inner.get());
}

// Left-to-right is what HTML assumes, so only a right-to-left document gets a dir attribute.
VXCSSTagAttributes VXCSSExporter::defaultParagraphTagAttributes() const
{
    const VXParagraphDirection* direction = options_->documentDirection();
    if (direction && direction->isRTL())
        return {{QStringLiteral("dir"), QStringLiteral("rtl")}};
    return {};
}

// The toc class matches the rule for ol that exportedData writes at the end of every sheet.
VXCSSTagAttributes VXCSSExporter::defaultListTagAttributesForTOC() const
{
    VXCSSTagAttributes tag = defaultParagraphTagAttributes();
    tag.emplace_back(QStringLiteral("class"), QStringLiteral("toc"));
    return tag;
}

pf::Ref<pf::Dictionary> VXCSSExporter::defaultTarsinTextAttributes() const
{
    return tarsinTextAttributesWithParagraphStyleName(QString());
}

// An empty or unknown name falls back to the set's default paragraph style. Without a style set,
// the result holds at most the document direction.
pf::Ref<pf::Dictionary> VXCSSExporter::tarsinTextAttributesWithParagraphStyleName(const QString& name) const
{
    auto attributes = pf::MutableDictionary::create();
    VXStyleSetStyleArray* paragraphs = styleSet_ ? styleSet_->paragraphStylesArray() : nullptr;
    VXStyle* style = paragraphs && !name.isEmpty() ? paragraphs->styleWithName(name) : nullptr;
    if (!style && paragraphs)
        style = paragraphs->defaultStyle();
    if (style) {
        attributes->setObjectForKey(pf::Ref<pf::Object>(style), xml_paragraph_style);
        // The paragraph style's associated character style comes first and the set's default is
        // used only if there is none. The style set can be used unchecked here, because a style
        // was found only by going through it.
        pf::Object* characterStyle = nullptr;
        if (auto* paragraph = dynamic_cast<VXParagraphStyle*>(style))
            characterStyle = paragraph->associatedCharacterStyle();
        if (!characterStyle && styleSet_->characterStylesArray())
            characterStyle = styleSet_->characterStylesArray()->defaultStyle();
        if (characterStyle)
            attributes->setObjectForKey(pf::Ref<pf::Object>(characterStyle), kCharacterStyleKey);
    }
    // Stored under the key that tagAttributesForParagraphAttributes reads, so text made with these
    // attributes gets the document's direction.
    if (VXParagraphDirection* direction = options_->documentDirection())
        attributes->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    return attributes;
}

// Builds the sheet anew from the registries on each call and changes none of them, so it may be
// called again after more elements were written.
QByteArray VXCSSExporter::exportedData() const
{
    QString sheet;
    VXCSSDeclarations plainLinks;
    plainLinks.set(QStringLiteral("text-decoration"), QStringLiteral("inherit"));
    plainLinks.set(QStringLiteral("color"), QStringLiteral("inherit"));
    addRule(QStringLiteral("a"), QStringLiteral("autotitle"), plainLinks, &sheet);
    // The registry holds wrappers, so each entry is unwrapped in two casts; one that fails either
    // cast gets no rule.
    for (const VXCSSExporterTarsinStyleInfo& info : paragraphStyles_.allStyleInfos())
        if (auto* source = dynamic_cast<VXCSSExporterParagraphStyle*>(info.style.get()))
            if (auto* style = dynamic_cast<VXParagraphStyle*>(source->style()))
                addRule(QString(), info.className, declarationsForParagraphStyle(style, options_.get()), &sheet);
    // Each variation has a rule of its own, made from all its attributes and not just from what
    // differs from the unvaried style.
    for (const VXCSSExporterTarsinStyleInfo& info : characterStyles_.allStyleInfos())
        if (auto* pair = dynamic_cast<VXCSSExporterCharacterStyleAndVariationPair*>(info.style.get()))
            addRule(QString(), info.className,
                    mapCharacterAttributes(pair->style()->allAttributesForVariaion(pair->variation()).get(), options_.get()),
                    &sheet);
    for (const VXCSSExporterTarsinStyleInfo& info : listStyles_.allStyleInfos())
        if (auto* pair = dynamic_cast<VXCSSExporterListStyleAndLevelPair*>(info.style.get()))
            addRule(QString(), info.className, declarationsForListStyleLevel(pair->style(), pair->level()), &sheet);
    // These names must be formed just as in tableCellClassName, or the cells lose their look.
    for (size_t i = 0; i < cellLooks_.size(); ++i)
        addRule(QStringLiteral("td"), QStringLiteral("ta_%1").arg(i), cellLooks_[i], &sheet);
    VXCSSDeclarations contents;
    contents.set(QStringLiteral("list-style-type"), QStringLiteral("none"));
    addRule(QStringLiteral("ol"), QStringLiteral("toc"), contents, &sheet);
    // Font family names can hold letters outside ASCII, which UTF-8 keeps.
    return sheet.toUtf8();
}
