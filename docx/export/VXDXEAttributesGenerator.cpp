/*
 * Turns dictionaries of character, paragraph and list attributes into WordprocessingML property
 * elements. The plural functions walk a dictionary and hand each entry, with the whole dictionary
 * as context, to the function for a single attribute. Attributes that share an element form a
 * group, and the first member present writes for the whole group, reading the others through the
 * context. List levels use the character path again for their symbols. Elements come out in
 * dictionary order; only the list levels are put into schema order here, so other callers must
 * sort what they get.
 */
#include "docx/export/VXDXEAttributesGenerator.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/export/VXDXESchemaOrder.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/features/VXOpenTypeFeatureBit.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/tabs/VXTabGroup.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include "pf/Array.h"
#include "pf/String.h"

#include <cmath>

namespace {

// The order within a group matters: shouldHandleAttributeWithKey lets the earliest member present
// do the writing. Here the type writes if it's there, else the colour.
const QStringList& backgroundGroup()
{
    static const QStringList group = {kCharacterBackgroundTypeKey, kCharacterBackgroundColorKey};
    return group;
}
// These four keys together decide one w:u and the two strike elements; handled singly, they would
// write each of them several times.
const QStringList& lineGroup()
{
    static const QStringList group = {kCharacterLineTypeKey, kCharacterLineStrokeTypeKey, kCharacterLineStrokeColorKey,
                                      kCharacterLineStrokeWeightKey};
    return group;
}
// Line spacing and the space above and below are all attributes of a single w:spacing element.
const QStringList& spacingGroup()
{
    static const QStringList group = {xml_line_spacing, xml_space_above, xml_space_below};
    return group;
}

// Both keys feed w14:ligatures, so they can't be written independently.
const QStringList& openTypeGroup()
{
    static const QStringList group = {kCharacterLigaturesKey, kCharacterOpenTypeFeatureKey};
    return group;
}

// The limit holds for each call of appendTabs. The style's clears and the paragraph's own stops
// are counted apart, so one w:tabs can hold up to 128 entries.
constexpr int kTabStopLimit = 64;

// Off is written out as "0" and not left away, because a missing element would let the style's
// value show through.
QString onOff(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

VXDXEElementList fontElements(const VXCharacterFont* font)
{
    // Readers name a font by its family and take bold and italic from
    // their own elements: a face that only says those ("Bold", "Italic")
    // stays out of the name; another ("Light", "Condensed") names a family
    // of its own in their terms.
    const QString face = font->faceName();
    // The whole face name is compared, in any case. "Bold" is dropped, but "Light Italic" isn't in
    // the list and so stays in the name.
    static const QStringList traitFaces = {QStringLiteral("Regular"), QStringLiteral("Roman"), QStringLiteral("Normal"),
                                           QStringLiteral("Book"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                                           QStringLiteral("Oblique"), QStringLiteral("Bold Italic"), QStringLiteral("Bold Oblique")};
    // For a family "Example", the face "Bold" gives "Example" and the face "Light" gives "Example
    // Light". An empty face gives the family alone.
    const QString name = face.isEmpty() || traitFaces.contains(face, Qt::CaseInsensitive) ? font->familyName()
                                                                                        : font->familyName() + u' ' + face;
    // Bit 1 is italic and bit 2 bold. They come from the traits and not from the face name, so
    // "Light Italic" can both extend the name and set w:i.
    const uint32_t traits = font->fontTraits();
    // The same name goes into all four script slots, so that Latin, complex and East Asian text
    // alike get this font. The Cs elements repeat italic and bold for complex scripts, which don't
    // follow w:i and w:b.
    return {VXDXEElements::element(QStringLiteral("w:rFonts"), {{QStringLiteral("w:ascii"), name},
                                                               {QStringLiteral("w:hAnsi"), name},
                                                               {QStringLiteral("w:cs"), name},
                                                               {QStringLiteral("w:eastAsia"), name}}),
            VXDXEElements::value(QStringLiteral("w:i"), onOff(traits & 1)),
            VXDXEElements::value(QStringLiteral("w:iCs"), onOff(traits & 1)),
            VXDXEElements::value(QStringLiteral("w:b"), onOff(traits & 2)),
            VXDXEElements::value(QStringLiteral("w:bCs"), onOff(traits & 2))};
}

VXDXEElementList lineElements(const pf::Dictionary* context)
{
    // The type is resolved through the context, not taken from the entry at hand, since the entry
    // that triggered the call may be the stroke's colour or weight.
    const int32_t type = VXAttributeEnumValue(resolveCharacterAttribute(context, kCharacterLineTypeKey));
    if (type == 4)   // a line above the text: DOCX has none
        return {};
    QString underline = QStringLiteral("none");
    // Type 5 keeps its underline. The types that draw one here, 1, 5 and 17, are all odd, which
    // the colour test below relies on.
    if (type == 1 || type == 5)
        underline = QStringLiteral("single");
    else if (type == 17)
        underline = QStringLiteral("double");
    pf::Ref<VXXMLWriterElement> u = VXDXEElements::value(QStringLiteral("w:u"), underline);
    auto* color = pf::as<VXColor>(resolveCharacterAttribute(context, kCharacterLineStrokeColorKey));
    // A stroke colour counts only when the stroke type is not 0. Otherwise w:u goes out without
    // w:color and the line isn't given a colour of its own.
    if ((type & 1) && color && VXAttributeEnumValue(resolveCharacterAttribute(context, kCharacterLineStrokeTypeKey)) != 0)
        u = VXDXEElements::element(QStringLiteral("w:u"),
                                   {{QStringLiteral("w:val"), underline}, {QStringLiteral("w:color"), hexColorStringWithColor(color)}});
    // All three elements are written together so that a run overrides its style in full: type 2
    // gives underline "none", strike "1" and double strike "0".
    return {u, VXDXEElements::value(QStringLiteral("w:strike"), onOff(type == 2)),
            VXDXEElements::value(QStringLiteral("w:dstrike"), onOff(type == 18))};
}

VXDXEElementList backgroundElements(const pf::Dictionary* context, const VXDXEOptions& options)
{
    // A marker is exported as w:shd as well, by the marker's own entry. The background steps back
    // here so that the run doesn't get two shadings.
    if (options.exportMarkers && VXAttributeEnumValue(context->objectForKey(kMarkerKey)) != 0)
        return {};
    // If the type is 1 but no colour resolves, the cast gives null and the result is the same
    // clear shading as below.
    if (VXAttributeEnumValue(resolveCharacterAttribute(context, kCharacterBackgroundTypeKey)) == 1)
        return {VXDXEAttributesGenerator::shadingElementForColor(
            pf::as<VXColor>(resolveCharacterAttribute(context, kCharacterBackgroundColorKey)))};
    // Any other type writes an empty shading, which cancels one the style may set.
    return {VXDXEAttributesGenerator::shadingElementForColor(nullptr)};
}

// Ligatures from the flag (standard and contextual) and the feature bits
// (historical, discretionary); number forms and contextual alternates from
// the bits, when the run names its features.
VXDXEElementList openTypeElements(const pf::Dictionary* context)
{
    // Resolved through the context, so these bits may come from outside the run's own dictionary;
    // without a value they count as 0.
    auto* features = pf::as<VXOpenTypeFeatures>(resolveCharacterAttribute(context, kCharacterOpenTypeFeatureKey));
    const uint32_t bits = features ? features->value() : 0;
    uint32_t ligatures = 0;
    if (VXAttributeBoolValue(resolveCharacterAttribute(context, kCharacterLigaturesKey)))
        ligatures |= 1 | 2;
    if (bits & VXOTFeatureBitHistoricalLigatures)
        ligatures |= 4;
    if (bits & VXOTFeatureBitDiscretionaryLigatures)
        ligatures |= 8;
    // These elements need the w14 prefix on the attribute too, so the usual helper for w:val can't
    // be used.
    const auto w14 = [](const char* name, const QString& value) {
        return VXDXEElements::element(QString::fromLatin1(name), {{QStringLiteral("w14:val"), value}});
    };
    // The list order must follow the bit order 1, 2, 4, 8. With the flag and discretionary
    // ligatures the bits are 1 + 2 + 8 = 11, which gives "standardContextualDiscretional".
    VXDXEElementList elements{w14("w14:ligatures", VXDXEAttributesGenerator::composeValueString(
                                                       ligatures, {QStringLiteral("standard"), QStringLiteral("contextual"),
                                                                   QStringLiteral("historical"), QStringLiteral("discretional")},
                                                       QStringLiteral("all"), QStringLiteral("none")))};
    // This asks the dictionary itself and doesn't resolve: number forms and contextual alternates
    // are written only where the attributes name their features directly.
    if (!context->objectForKey(kCharacterOpenTypeFeatureKey))
        return elements;
    QString spacing = QStringLiteral("default"), form = QStringLiteral("default");
    // The mask isolates the figure bits. Only the four exact values match; no bits, or several at
    // once, leave both settings at "default".
    switch (bits & VXOTFeatureBitsFigureStyles) {
    case VXOTFeatureBitTabularLining: spacing = QStringLiteral("tabular"), form = QStringLiteral("lining"); break;
    case VXOTFeatureBitProportionalLining: spacing = QStringLiteral("proportional"), form = QStringLiteral("lining"); break;
    case VXOTFeatureBitProportionalOldStyle: spacing = QStringLiteral("proportional"), form = QStringLiteral("oldStyle"); break;
    case VXOTFeatureBitTabularOldStyle: spacing = QStringLiteral("tabular"), form = QStringLiteral("oldStyle"); break;
    default: break;
    }
    elements.push_back(w14("w14:numSpacing", spacing));
    elements.push_back(w14("w14:numForm", form));
    elements.push_back(w14("w14:cntxtAlts", onOff(bits & VXOTFeatureBitContextualAlternates)));
    return elements;
}

// The size in points that font size and tracking are reckoned from. A missing, infinite, NaN, zero
// or negative size becomes 12, so that neither result is spoiled.
double sizeOf(const pf::Dictionary* context)
{
    const double size = VXAttributeFloatValue(resolveCharacterAttribute(context, kCharacterMainSizeKey), 12);
    return std::isfinite(size) && size > 0 ? size : 12;
}

// The model measures both the start margin and the first line's indent from the same edge, while
// DOCX wants the first line relative to w:left. Start 36 and indent 18 give w:left 720 and
// w:hanging 360; start 36 and indent 54 give w:firstLine 360. Equal values write w:firstLine 0.
VXDXEElementList indentElements(const VXParagraphMargins* margins)
{
    const double start = margins->start(), indent = margins->indent();
    const QString first = indent >= start ? QStringLiteral("w:firstLine") : QStringLiteral("w:hanging");
    const double amount = indent >= start ? indent - start : start - indent;
    return {VXDXEElements::element(QStringLiteral("w:ind"), {{QStringLiteral("w:left"), twipsValueWithPointValue(start)},
                                                            {QStringLiteral("w:right"), twipsValueWithPointValue(margins->end())},
                                                            {first, twipsValueWithPointValue(amount)}})};
}

// Adds one element for each stop of the group, as a clear or as a real stop. A null group or one
// without an array adds nothing.
void appendTabs(VXDXEElementList& tabs, const VXTabGroup* group, bool clearing)
{
    if (!group)
        return;
    pf::Ref<pf::Array> stops = group->array();
    int written = 0;
    if (!stops)
        return;
    for (const pf::Ref<pf::Object>& object : *stops) {
        auto* tab = pf::as<VXTab>(object.get());
        // Objects that aren't tabs are skipped without counting towards the limit, because the
        // null test comes first.
        if (!tab || written++ == kTabStopLimit)
            continue;
        tabs.push_back(clearing ? docxClearElement(*tab) : docxElement(*tab));
        if (written == kTabStopLimit)
            break;
    }
}

// DOCX adds a paragraph's stops to those of its style, whereas here the paragraph's group replaces
// them. Hence the style's stops are cleared first.
VXDXEElementList makeTabElements(const VXTabGroup* own, const VXTabGroup* ofStyle)
{
    VXDXEElementList tabs;
    appendTabs(tabs, ofStyle, true);
    appendTabs(tabs, own, false);
    // No w:tabs at all when there is nothing to clear or set, as the schema wants at least one
    // w:tab in it.
    if (tabs.empty())
        return {};
    return {VXDXEElements::element(QStringLiteral("w:tabs"), {}, std::move(tabs))};
}

// Comparing pointers first settles the usual case cheaply and also makes two null groups equal. A
// null group never equals a present one.
bool sameTabs(const VXTabGroup* a, const VXTabGroup* b) { return a == b || (a && b && a->isEqual(b)); }

// The style's stops cleared, then the paragraph's own. Paragraphs in a row
// mostly have the same stops over the same style's (every cell of a table
// read from RTF), and written elements never change, so the last answer is
// shared: forty clears and a dozen stops in each of 90,000 cells would
// otherwise hold gigabytes until the part is written.
VXDXEElementList tabElements(const VXTabGroup* own, const pf::Dictionary* context)
{
    // The style is read from the paragraph's own dictionary. Without one there are no stops to
    // clear, and ofStyle stays null.
    auto* style = pf::as<VXParagraphStyle>(context->objectForKey(xml_paragraph_style));
    const auto* ofStyle = style ? pf::as<VXTabGroup>(style->attributeForKey(xml_tab_stops)) : nullptr;
    struct Last {
        // Held as references, not bare pointers: a group that was freed could have its address
        // taken by another, and sameTabs would then wrongly find them identical.
        pf::Ref<VXTabGroup> own, ofStyle;
        VXDXEElementList elements;
        bool made = false;
    };
    // One remembered answer per thread, so no lock is needed.
    thread_local Last last;
    if (!last.made || !sameTabs(last.own.get(), own) || !sameTabs(last.ofStyle.get(), ofStyle)) {
        // The const is cast away only because the reference type wants it; the groups aren't
        // changed here.
        last.own = pf::Ref<VXTabGroup>(const_cast<VXTabGroup*>(own));
        last.ofStyle = pf::Ref<VXTabGroup>(const_cast<VXTabGroup*>(ofStyle));
        last.elements = makeTabElements(own, ofStyle);
        last.made = true;
    }
    // The list is copied but its elements are shared with every paragraph that got the same
    // answer, so a caller must not alter them.
    return last.elements;
}

// Writes w:spacing whole, whichever of its three keys is present; the remaining values are
// resolved through the context.
VXDXEElementList spacingElements(const pf::Dictionary* context)
{
    // Without a line spacing value the result is single spacing: 240 with the rule "auto", counted
    // in 240ths of a line.
    QString line = QStringLiteral("240"), rule = QStringLiteral("auto");
    if (auto* spacing = pf::as<VXLineSpacing>(resolveParagraphAttribute(context, xml_line_spacing))) {
        // Method 1 is an exact height in points, written as twips: 14 gives 280. Any other method
        // is read as a multiple, so 1.5 gives 360, and a negative number is held at 0.
        if (spacing->method() == 1) {
            line = twipsValueWithPointValue(spacing->number());
            rule = QStringLiteral("exact");
        } else {
            line = QString::number(std::lround(std::max(0.0, spacing->number()) * 240));
        }
    }
    const double above = VXAttributeFloatValue(resolveParagraphAttribute(context, xml_space_above));
    const double below = VXAttributeFloatValue(resolveParagraphAttribute(context, xml_space_below));
    return {VXDXEElements::element(QStringLiteral("w:spacing"), {{QStringLiteral("w:before"), twipsValueWithPointValue(above)},
                                                                {QStringLiteral("w:after"), twipsValueWithPointValue(below)},
                                                                {QStringLiteral("w:line"), line},
                                                                {QStringLiteral("w:lineRule"), rule}})};
}

// Logical alignment as the transitional values every reader knows: in a
// right-to-left paragraph "left" is its start.
QString alignmentValue(int32_t alignment)
{
    // Only the two logical ends are renamed; "center" and "both" pass through as they are.
    const QString value = docxAlignmentValue(alignment);
    if (value == QLatin1String("start"))
        return QStringLiteral("left");
    if (value == QLatin1String("end"))
        return QStringLiteral("right");
    return value;
}

// A list symbol's attributes: its character style's in its variation with
// its own over them.
pf::Ref<pf::Dictionary> symbolAttributes(const pf::Dictionary* own)
{
    // A level without symbol attributes gets an empty dictionary and not null, so the caller can
    // use the result directly.
    auto all = pf::MutableDictionary::create();
    if (!own)
        return all;
    if (auto* style = pf::as<VXCharacterStyle>(own->objectForKey(kCharacterStyleKey))) {
        const int variation = VXAttributeEnumValue(own->objectForKey(kCharacterStyleVariationKey));
        // A variation outside 0 to 3 falls back to 0.
        pf::Ref<pf::Dictionary> ofStyle = style->allAttributesForVariaion(variation >= 0 && variation < 4 ? variation : 0);
        for (const auto& entry : *ofStyle)
            all->setObjectForKey(entry.value, entry.key);
    }
    // Copied second, so that the symbol's own values overwrite those of the style. The two style
    // keys are left out because the style has just been spread into its attributes.
    for (const auto& entry : *own)
        if (pf::stringValue(entry.key) != kCharacterStyleKey && pf::stringValue(entry.key) != kCharacterStyleVariationKey)
            all->setObjectForKey(entry.value, entry.key);
    return all;
}

// Builds the children of one w:lvl. The index counts from 1, as the "%1" placeholders do, and
// cumulativeMargin is the sum of the margins of the levels above.
VXDXEElementList levelElements(const VXListLevelAttributes* level, int index, int64_t start, double cumulativeMargin,
                               const VXDXEOptions& options)
{
    const int32_t notation = level->symbolType();
    const bool bullet = VXNumericNotationType::numericNotationTypeWithValue(notation)->isStaticSymbol();
    // A bullet uses its own character, or the notation's fixed symbol if that is empty. For a
    // number, arg replaces only the "%1" part of "%%1", so index 2 leaves the placeholder "%2".
    const QString symbol = bullet ? (level->bulletCharacter().isEmpty()
                                         ? VXNumericNotationType::numericNotationTypeWithValue(notation)->stringWithInt(0)
                                         : level->bulletCharacter())
                                  : QStringLiteral("%%1").arg(index);
    // Words around the numbers stand in place of the format's decoration.
    const bool words = !bullet && (!level->labelPrefix().isEmpty() || !level->labelSuffix().isEmpty());
    // The levels above that the label shows, each followed by a dot, as
    // layout draws them: "%1.%2." for the second level of "1.1.".
    QString enclosing;
    // At index 3 with one level shown the loop starts at 2 and gives "%2."; asked for five levels,
    // it is held at 1 and gives "%1.%2.".
    if (!bullet)
        for (int above = std::max(1, index - level->shownEnclosingLevels()); above < index; ++above)
            enclosing += QStringLiteral("%%1.").arg(above);
    // A blank symbol shows no label: as a bullet it would show one.
    const bool blank = notation == 19;
    // At index 2 with one level shown, the prefix "Section " and the suffix ":" give the level
    // text "Section %1.%2:". Without words the format decorates only the level's own number, and
    // the enclosing numbers stand before that decoration. The left indent is measured from the
    // text edge, so the margins above are added to the level's own.
    VXDXEElementList children = {
        VXDXEElements::value(QStringLiteral("w:start"), QString::number(start)),
        VXDXEElements::value(QStringLiteral("w:numFmt"), blank ? QStringLiteral("none") : docxNumberingFormatValueOfNumericNotation(notation)),
        VXDXEElements::value(QStringLiteral("w:lvlText"),
                             blank   ? QString()
                             : words ? level->labelPrefix() + enclosing + symbol + level->labelSuffix()
                                     : enclosing + VXListSymbolFormatType::applyFormatOfTypeSymbol(level->symbolFormat(), symbol)),
        VXDXEElements::element(QStringLiteral("w:pPr"), {},
                               {VXDXEElements::element(QStringLiteral("w:ind"),
                                                       {{QStringLiteral("w:left"), twipsValueWithPointValue(level->marginPosition() + cumulativeMargin)},
                                                        {QStringLiteral("w:hanging"), twipsValueWithPointValue(level->indentPosition())}})}),
    };
    // The symbol's look goes through the same rules as a run's, and w:rPr is left out when they
    // give no elements.
    if (pf::Ref<VXXMLWriterElement> rPr = VXDXESchemaOrder::sortedElementIfAny(
            QStringLiteral("w:rPr"), VXDXEAttributesGenerator::elementsForCharacterAttributes(
                                         symbolAttributes(level->symbolCharacterAttributes()).get(), options)))
        children.push_back(rPr);
    // The schema fixes the order of children in w:lvl, so the result is sorted and doesn't depend
    // on the order of building.
    return VXDXESchemaOrder::sorted(QStringLiteral("w:lvl"), std::move(children));
}

} // namespace

// Names a set of bits in one word, bit i standing for options[i]. The words for all and for none
// take the place of a composed name.
QString VXDXEAttributesGenerator::composeValueString(uint32_t bits, const QStringList& options, const QString& all,
                                                    const QString& none)
{
    // Shifting a 32-bit value by 32 is undefined, hence the separate full mask. Bits beyond the
    // options are masked off and can't affect the tests for all and none.
    const uint32_t every = options.size() >= 32 ? ~0u : (1u << options.size()) - 1;
    if ((bits & every) == every)
        return all;
    if ((bits & every) == 0)
        return none;
    QString composed;
    // The first name keeps its lower-case start and later ones get a capital: bits 1 and 4 over
    // the ligature names give "standardHistorical".
    for (qsizetype i = 0; i < options.size(); ++i)
        if (bits & (1u << i))
            composed += composed.isEmpty() ? options[i] : options[i].left(1).toUpper() + options[i].mid(1);
    return composed;
}

pf::Ref<VXXMLWriterElement> VXDXEAttributesGenerator::shadingElementForColor(const VXColor* color)
{
    // Null stands for no background: a clear pattern without a fill, which differs from writing no
    // element at all, as it overrides an inherited shading.
    if (!color)
        return VXDXEElements::value(QStringLiteral("w:shd"), QStringLiteral("clear"));
    // The colour goes into the fill behind a clear pattern, so the pattern's own colour can stay
    // "auto".
    return VXDXEElements::element(QStringLiteral("w:shd"), {{QStringLiteral("w:val"), QStringLiteral("clear")},
                                                           {QStringLiteral("w:color"), QStringLiteral("auto")},
                                                           {QStringLiteral("w:fill"), hexColorStringWithColor(color)}});
}

// Picks one writer for a group, whatever order the dictionary is walked in. With both background
// keys present, the type gets true and the colour false, since the type is met first; a colour
// standing alone gets true. The key asked about must itself be in the context, for its presence
// isn't checked.
bool VXDXEAttributesGenerator::shouldHandleAttributeWithKey(const QString& key, const pf::Dictionary* context,
                                                            const QStringList& group)
{
    for (const QString& member : group) {
        if (member == key)
            return true;
        if (context->objectForKey(member))
            return false;
    }
    return false;
}

// A null dictionary gives an empty list. The full dictionary goes along with each entry because
// sizes, groups and markers need their neighbours.
VXDXEElementList VXDXEAttributesGenerator::elementsForCharacterAttributes(const pf::Dictionary* attributes,
                                                                          const VXDXEOptions& options)
{
    VXDXEElementList elements;
    if (!attributes)
        return elements;
    for (const auto& entry : *attributes) {
        VXDXEElementList some = elementsForCharacterAttribute(entry.value.get(), pf::stringValue(entry.key), attributes, options);
        elements.insert(elements.end(), some.begin(), some.end());
    }
    return elements;
}

VXDXEElementList VXDXEAttributesGenerator::elementsForCharacterAttribute(const pf::Object* value, const QString& key,
                                                                         const pf::Dictionary* context,
                                                                         const VXDXEOptions& options)
{
    if (!value)
        return {};
    // A font without a family name writes nothing, not even its bold and italic.
    if (key == kCharacterMainFontKey) {
        auto* font = pf::as<VXCharacterFont>(const_cast<pf::Object*>(value));
        return font && !font->familyName().isEmpty() ? fontElements(font) : VXDXEElementList{};
    }
    // The size is read again through sizeOf, so a bad value falls back to 12 here just as it does
    // for tracking. A size of 10.5 is passed on as 21 half-points.
    if (key == kCharacterMainSizeKey) {
        const QString halfPoints = stringWithFontSizeValue(2 * sizeOf(context));
        return {VXDXEElements::value(QStringLiteral("w:sz"), halfPoints), VXDXEElements::value(QStringLiteral("w:szCs"), halfPoints)};
    }
    if (key == kCharacterColorKey) {
        auto* color = pf::as<VXColor>(const_cast<pf::Object*>(value));
        return color ? VXDXEElementList{VXDXEElements::value(QStringLiteral("w:color"), hexColorStringWithColor(color))}
                     : VXDXEElementList{};
    }
    // Members that aren't chosen to write return an empty list, which is how the group gets
    // written only once.
    if (backgroundGroup().contains(key))
        return shouldHandleAttributeWithKey(key, context, backgroundGroup()) ? backgroundElements(context, options)
                                                                            : VXDXEElementList{};
    if (lineGroup().contains(key))
        return shouldHandleAttributeWithKey(key, context, lineGroup()) ? lineElements(context) : VXDXEElementList{};
    if (key == kCharacterSupersubKey)
        return {VXDXEElements::value(QStringLiteral("w:vertAlign"),
                                     docxVerticalAlignValueWithSupersubTypeValue(VXAttributeEnumValue(value)))};
    if (key == kCharacterBaselineShiftKey)
        return {VXDXEElements::value(QStringLiteral("w:position"), halfpointValueWithPointValue(VXAttributeFloatValue(value)))};
    // Tracking is in thousandths of the font size: 50 at 12 points is 0.6 points, written as 12
    // twips.
    if (key == kCharacterTrackingKey)
        return {VXDXEElements::value(QStringLiteral("w:spacing"),
                                     twipsValueWithPointValue(VXAttributeFloatValue(value) / 1000.0 * sizeOf(context)))};
    if (openTypeGroup().contains(key))
        return shouldHandleAttributeWithKey(key, context, openTypeGroup()) ? openTypeElements(context) : VXDXEElementList{};
    // The counterpart of the test in backgroundElements: with markers exported, the marker's
    // colour takes the place of the run's background. Value 0 means no marker.
    if (key == kMarkerKey) {
        auto* marker = pf::as<VXMarkerType>(const_cast<pf::Object*>(value));
        pf::Ref<VXColor> color = marker && marker->value() != 0 ? marker->vxColor() : nullptr;
        return options.exportMarkers && color ? VXDXEElementList{shadingElementForColor(color.get())} : VXDXEElementList{};
    }
    // The one identifier serves Latin, bidirectional and East Asian text. An empty one is left
    // out, as is every language when the options don't ask for them.
    if (key == kTextLanguageKey) {
        auto* language = pf::as<VXTextLanguage>(const_cast<pf::Object*>(value));
        if (!options.exportLanguages || !language || language->identifier().isEmpty())
            return {};
        const QString identifier = language->identifier();
        return {VXDXEElements::element(QStringLiteral("w:lang"), {{QStringLiteral("w:val"), identifier},
                                                                 {QStringLiteral("w:bidi"), identifier},
                                                                 {QStringLiteral("w:eastAsia"), identifier}})};
    }
    // Both elements are written for each value, so that small capitals in a run switch off full
    // capitals from its style and the other way round.
    if (key == kCharacterCaseTypeKey) {
        const int32_t kind = VXAttributeEnumValue(value);
        return {VXDXEElements::value(QStringLiteral("w:caps"), onOff(kind == 1)),
                VXDXEElements::value(QStringLiteral("w:smallCaps"), onOff(kind == 2))};
    }
    // Keys without a rule here, the character style's among them, give no elements and no error.
    return {};
}

// Works as the character version does, with no options since no paragraph rule depends on them.
VXDXEElementList VXDXEAttributesGenerator::elementsForParagraphAttributes(const pf::Dictionary* attributes)
{
    VXDXEElementList elements;
    if (!attributes)
        return elements;
    for (const auto& entry : *attributes) {
        VXDXEElementList some = elementsForParagraphAttribute(entry.value.get(), pf::stringValue(entry.key), attributes);
        elements.insert(elements.end(), some.begin(), some.end());
    }
    return elements;
}

VXDXEElementList VXDXEAttributesGenerator::elementsForParagraphAttribute(const pf::Object* value, const QString& key,
                                                                         const pf::Dictionary* context)
{
    if (!value)
        return {};
    if (key == xml_alignment)
        return {VXDXEElements::value(QStringLiteral("w:jc"), alignmentValue(VXAttributeEnumValue(value)))};
    // Only the value 1 writes w:bidi; other directions write nothing, not an explicit "0".
    if (key == xml_direction)
        return VXAttributeEnumValue(value) == 1 ? VXDXEElementList{VXDXEElements::element(QStringLiteral("w:bidi"))}
                                                : VXDXEElementList{};
    if (key == xml_margins) {
        auto* margins = pf::as<VXParagraphMargins>(const_cast<pf::Object*>(value));
        return margins ? indentElements(margins) : VXDXEElementList{};
    }
    // The context is needed to find the paragraph style whose stops must be cleared. A value that
    // isn't a tab group still causes those clears.
    if (key == xml_tab_stops)
        return tabElements(pf::as<VXTabGroup>(const_cast<pf::Object*>(value)), context);
    if (spacingGroup().contains(key))
        return shouldHandleAttributeWithKey(key, context, spacingGroup()) ? spacingElements(context) : VXDXEElementList{};
    // One attribute covers two DOCX settings. False writes w:widowControl "0"; true writes
    // w:widowControl when the type beside it is not 0, and w:keepLines when it is 0 or absent. The
    // type key has no rule of its own and counts only here.
    if (key == xml_keep_lines_together) {
        if (!VXAttributeBoolValue(value))
            return {VXDXEElements::value(QStringLiteral("w:widowControl"), QStringLiteral("0"))};
        if (VXAttributeEnumValue(context->objectForKey(xml_keep_line_together_type)) != 0)
            return {VXDXEElements::element(QStringLiteral("w:widowControl"))};
        return {VXDXEElements::element(QStringLiteral("w:keepLines"))};
    }
    // DOCX can't hold the number of lines, so any count above 0 becomes a plain w:keepNext.
    if (key == xml_keep_next_lines_count)
        return VXAttributeIntegerValue(value) > 0 ? VXDXEElementList{VXDXEElements::element(QStringLiteral("w:keepNext"))}
                                                  : VXDXEElementList{};
    // Only the exception is written, and a value that can't be read counts as hyphenating.
    if (key == xml_hyphenate)
        return VXAttributeBoolValue(value, true) ? VXDXEElementList{}
                                                 : VXDXEElementList{VXDXEElements::element(QStringLiteral("w:suppressAutoHyphens"))};
    return {};
}

// Returns the children for a list definition: the multilevel mark, then nine levels in order.
VXDXEElementList VXDXEAttributesGenerator::elementsForListAttributes(const pf::Dictionary* listAttributes,
                                                                     const VXDXEOptions& options)
{
    VXDXEElementList elements = {VXDXEElements::value(QStringLiteral("w:multiLevelType"), QStringLiteral("multilevel"))};
    double cumulative = 0;
    // Levels count from 1 in the model and in the placeholders but from 0 in w:ilvl, hence the
    // "level - 1" below.
    for (int level = 1; level <= 9; ++level) {
        pf::Ref<VXListLevelAttributes> attributes = resolveListLevelAttributesForLevel(listAttributes, level);
        // A missing start number reads as 1 and a negative one is raised to 0.
        const int64_t start =
            std::max<int64_t>(0, VXAttributeIntegerValue(listAttributes->objectForKey(allListStartAtKeys()[level - 1]), 1));
        VXDXEElementList children;
        // A level without attributes still gets its w:lvl, only empty, so that the definition has
        // all nine.
        if (attributes)
            children = levelElements(attributes.get(), level, start, cumulative, options);
        elements.push_back(VXDXEElements::element(QStringLiteral("w:lvl"), {{QStringLiteral("w:ilvl"), QString::number(level - 1)}},
                                                  std::move(children)));
        // Added after the level is built, so each level receives just the margins above it. With
        // margins of 18 points throughout, the first three levels get w:left 360, 720 and 1080.
        if (attributes)
            cumulative += attributes->marginPosition();
    }
    return elements;
}
