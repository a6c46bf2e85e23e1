/*
 * Works out what one table cell looks like from its overrides, the table style and the types of
 * its neighbours, and moves the text part of that result into and out of the cell's text.
 * Construction builds one list of dictionaries, overrides first and then from the most specific
 * cell type to the whole table, and every value is looked up in it. Borders also need a list for
 * the neighbour, since two cells share an edge. The results are kept as members, from which a full
 * attribute dictionary, border lists and bleeds are derived. Rendering adds the resolved text
 * attributes to runs without a style of their own; unrendering removes them again where rendering
 * would bring them back.
 */
#include "structures/tables/VXResolvedTableCellAttributes.h"

#include "structures/tables/VXUnrenderingMemo.h"

#include "foundation/strings/VXAttributedStringAdditions.h"
#include "foundation/logging/VXLog.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/styles/table/VXTableCellAttributeDefaults.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/tables/VXTableValues.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/Format.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>
#include <utility>

namespace {

// These strings are looked up in the overrides and the style dictionaries and written out by
// attributes(), so the spelling matters: this one has an underscore where the side keys below have
// hyphens.
const QString kResolvedInnerPadding = QStringLiteral("inner_padding");
const QString kResolvedInnerTop = QStringLiteral("inner-padding-top");
const QString kResolvedInnerBottom = QStringLiteral("inner-padding-bottom");
const QString kResolvedInnerLeading = QStringLiteral("inner-padding-leading");
const QString kResolvedInnerTrailing = QStringLiteral("inner-padding-trailing");
const QString kResolvedBackground = QStringLiteral("cell-background-color");
const QString kResolvedVerticalAlignment = QStringLiteral("vertical-alignment");
const QString kResolvedAscendingDiagonal = QStringLiteral("ascending-diagonal");
const QString kResolvedDescendingDiagonal = QStringLiteral("descending-diagonal");
const QString kResolvedOuterTop = QStringLiteral("outer-padding-top");
const QString kResolvedOuterBottom = QStringLiteral("outer-padding-bottom");
const QString kResolvedOuterLeading = QStringLiteral("outer-padding-leading");
const QString kResolvedOuterTrailing = QStringLiteral("outer-padding-trailing");
const QString kResolvedRadiusTopLeading = QStringLiteral("corner-radius-top-leading");
const QString kResolvedRadiusBottomLeading = QStringLiteral("corner-radius-bottom-leading");
const QString kResolvedRadiusTopTrailing = QStringLiteral("corner-radius-top-trailing");
const QString kResolvedRadiusBottomTrailing = QStringLiteral("corner-radius-bottom-trailing");

// What the border rule needs of one side of a cell.
struct ResolvedCellSide {
    // Looked up in the cell's own overrides only; the style gives borders through the inner, outer
    // and intertype keys.
    QString borderKey;
    QString ownPaddingKey;
    QString facingPaddingKey;   // the neighbour's padding towards this cell
    // Position of this side's two-bit hint in the inverse outer padding byte: top in bits 0-1,
    // bottom in 2-3, leading in 4-5, trailing in 6-7.
    int hintShift;
    QString innerKey, outerKey, intertypeKey;
};

// Takes exactly one side, not a mask. The tables are built on the first call and shared
// afterwards, so the returned reference stays valid.
const ResolvedCellSide& resolvedCellSide(uint32_t side)
{
    // Top must come before bottom, and leading before trailing, because the later one copies the
    // inner, outer and intertype keys of the earlier. Sharing them lets both cells at an edge ask
    // the style for the same border.
    static const ResolvedCellSide top{QStringLiteral("cell-border-top"), kResolvedOuterTop, kResolvedOuterBottom, 0,
                                      QStringLiteral("cell-border-inner-horizontal"),
                                      QStringLiteral("cell-border-outer-horizontal"),
                                      QStringLiteral("cell-border-intertype-horizontal")};
    static const ResolvedCellSide bottom{QStringLiteral("cell-border-bottom"), kResolvedOuterBottom, kResolvedOuterTop, 2,
                                         top.innerKey, top.outerKey, top.intertypeKey};
    static const ResolvedCellSide leading{QStringLiteral("cell-border-leading"), kResolvedOuterLeading,
                                          kResolvedOuterTrailing, 4, QStringLiteral("cell-border-inner-vertical"),
                                          QStringLiteral("cell-border-outer-vertical"),
                                          QStringLiteral("cell-border-intertype-vertical")};
    static const ResolvedCellSide trailing{QStringLiteral("cell-border-trailing"), kResolvedOuterTrailing,
                                           kResolvedOuterLeading, 6, leading.innerKey, leading.outerKey,
                                           leading.intertypeKey};
    switch (side) {
    case VXCellSideTop: return top;
    case VXCellSideBottom: return bottom;
    case VXCellSideLeading: return leading;
    // Anything that is not top, bottom or leading ends up here, including a combination of sides.
    default: return trailing;
    }
}

// The types a type falls back to, most specific first.
std::vector<VXTableCellType> cellTypeFallbackChain(VXTableCellType type)
{
    // The order decides which style entry wins. A leading column header tries 128, 8, 32 and then
    // 2, so a value from the header row's link (8) beats one from the leading column's (32), and
    // the link all chains end in (2) comes last.
    switch (type) {
    case VXTableCellTypeTable: return {2};
    case VXTableCellTypeBody: return {4, 2};
    case VXTableCellTypeHeaderRow: return {8, 2};
    case VXTableCellTypeFooterRow: return {16, 2};
    case VXTableCellTypeLeadingColumn: return {32, 2};
    case VXTableCellTypeTrailingColumn: return {64, 2};
    case VXTableCellTypeLeadingColumnHeader: return {128, 8, 32, 2};
    case VXTableCellTypeTrailingColumnHeader: return {256, 8, 64, 2};
    case VXTableCellTypeLeadingColumnFooter: return {512, 16, 32, 2};
    case VXTableCellTypeTrailingColumnFooter: return {1024, 16, 64, 2};
    // With no links only the overrides can supply a value.
    default: return {};
    }
}

QString resolutionArrayDescription(const VXAttributeResolutionArray& array)
{
    QStringList parts;
    for (const auto& dictionary : array)
        parts << (dictionary ? dictionary->description() : QStringLiteral("(null)"));
    return QStringLiteral("(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// A missing value, or one that is not a border, gives an empty reference; attributes() later puts
// a default in its place if there is one.
pf::Ref<VXCellBorder> resolvedBorderValue(pf::Object* value)
{
    return pf::Ref<VXCellBorder>(pf::as<VXCellBorder>(value));
}

// Two missing values count as equal, a missing and a present one do not. Identity is tested first
// to spare the deeper comparison.
bool resolvedValuesEqual(const pf::Object* a, const pf::Object* b)
{
    return a == b || (a && b && a->isEqual(b));
}

} // namespace

VXResolvedTableCellAttributes::VXResolvedTableCellAttributes(VXTableCellTypeRecord record,
                                                             const pf::Dictionary* overrides,
                                                             uint8_t inverseOuterPadding,
                                                             const VXNewTableDefinition* definition)
{
    readAttributes(record, overrides, inverseOuterPadding, definition);
}

// Entry 0 is the overrides even when there are none, in which case it is an empty dictionary. The
// functions below rely on that: they treat index 0 as overrides and start at index 1 for the
// style.
VXAttributeResolutionArray VXResolvedTableCellAttributes::attributesResolutionArrayCellTypeOverridesTableStyle(
    VXTableCellType type, const pf::Dictionary* overrides, const VXTableStyle* style)
{
    VXAttributeResolutionArray array;
    array.push_back(overrides ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(overrides)) : pf::Dictionary::create());
    pf::Dictionary* styleAttributes = style ? style->attributes() : nullptr;
    // Links without a dictionary in the style are skipped, so the length varies. A body cell gives
    // {overrides, 4, 2}, but {overrides, 2} when the style has nothing for body cells.
    for (VXTableCellType link : cellTypeFallbackChain(type))
        if (auto* dictionary = styleAttributes ? pf::as<pf::Dictionary>(styleAttributes->objectForKey(VXTableCellTypeKey(link))) : nullptr)
            array.push_back(pf::Ref<pf::Dictionary>(dictionary));
    return array;
}

// The first dictionary that has the key wins, whatever the type of its value. The pointer is
// borrowed from that dictionary, and a key found nowhere is logged and gives null.
pf::Object* VXResolvedTableCellAttributes::resolveAttributeWithKeyInAttributesResolutionArray(
    const QString& key, const VXAttributeResolutionArray& array)
{
    for (const auto& dictionary : array)
        if (pf::Object* value = dictionary->objectForKey(key))
            return value;
    VXLog_imp(1, "can't resolve key %@ in array: %@", key, resolutionArrayDescription(array));
    return nullptr;
}

// Like the plain lookup, but entry 0 can be asked under another key than the style entries, and
// the caller learns how specific the hit was.
pf::Object* VXResolvedTableCellAttributes::resolveAttributeWithOverrideKeyStyleKeyInAttributesResolutionArrayStrength(
    const QString& overrideKey, const QString& styleKey, const VXAttributeResolutionArray& array, int64_t* strength)
{
    // An empty style key means that the override key is used throughout, as the intertype borders
    // do.
    const QString& laterKey = styleKey.isEmpty() ? overrideKey : styleKey;
    for (size_t i = 0; i < array.size(); ++i) {
        if (pf::Object* value = array[i]->objectForKey(i == 0 ? overrideKey : laterKey)) {
            // Counted from the general end so that lists of two cells can be compared. In
            // {overrides, 4, 2} a hit in the overrides has strength 3, in the body entry 2 and in
            // the last entry 1; 0 is left for no hit.
            if (strength)
                *strength = int64_t(array.size() - i);
            return value;
        }
    }
    VXLog_imp(1, "can't resolve override key %@ or styleKey: %@ in array: %@", overrideKey, styleKey,
              resolutionArrayDescription(array));
    if (strength)
        *strength = 0;
    return nullptr;
}

// Finds the most specific style entry that names a text style, then layers the override keys of
// that entry and the more specific ones over it. The cell's own overrides at index 0 take no part.
pf::Ref<pf::Dictionary>
VXResolvedTableCellAttributes::resolveTextAttributesWithStyleKeyOverrideKeysDefaultDictionaryInAttributeResolutionArray(
    const QString& styleKey, const QStringList& overrideKeys, const pf::Dictionary* defaults,
    const VXAttributeResolutionArray& array)
{
    // Zero can stand for not found because index 0 holds the overrides and is not searched.
    size_t styleIndex = 0;
    for (size_t i = 1; i < array.size() && !styleIndex; ++i)
        if (array[i]->objectForKey(styleKey))
            styleIndex = i;
    if (!styleIndex) {
        VXLog_imp(1, "%s can't find style (%@) in attributes resolution array: %@",
                  "+[VXResolvedTableCellAttributes resolveTextAttributesWithStyleKey:overrideKeys:defaultDictionary:"
                  "inAttributeResolutionArray:]",
                  styleKey, resolutionArrayDescription(array));
        // The defaults are dropped too. processRenderingOnRun() skips an empty family, so such
        // text is neither rendered nor unrendered for it.
        return pf::Dictionary::create();
    }
    auto text = defaults ? defaults->mutableCopy() : pf::MutableDictionary::create();
    text->setObjectForKey(pf::Ref<pf::Object>(array[styleIndex]->objectForKey(styleKey)), styleKey);
    // Runs from general to specific so that the later, more specific value overwrites. With
    // {overrides, 128, 8, 32, 2} and the style found at index 2, entry 2 is applied, then entry 1;
    // entries 3 and 4 are ignored, as they belong beneath a text style that was not chosen.
    // Stopping at 1 also keeps the unsigned index from wrapping.
    for (size_t i = styleIndex; i >= 1; --i)
        for (const auto& entry : *array[i])
            if (auto* key = dynamic_cast<const pf::String*>(entry.key.get()); key && overrideKeys.contains(key->value()))
                text->setObjectForKey(entry.value, key->value());
    return text;
}

// Colours one body row after every alternateRowCount plain ones, counting from the first row below
// the headers.
bool VXResolvedTableCellAttributes::takesAlternateRowColor(const VXTableCellTypeRecord& record,
                                                           uint64_t headerRowCount, double alternateRowCount)
{
    // The comparison is written so that NaN fails it too, and the upper bound keeps the conversion
    // to int64_t and the addition of 1 below from overflowing.
    if (record.type != VXTableCellTypeBody || !(alternateRowCount > 0 && alternateRowCount < double(INT64_MAX)))
        return false;
    // Body rows count from 1. With one header row and a count of 2, table row 1 is body row 1 and
    // the divisor is 3, so table rows 3, 6 and 9 take the colour. A count between 0 and 1
    // truncates to 0, the divisor becomes 1 and every body row takes it.
    const int64_t bodyRow = record.row - int64_t(headerRowCount) + 1;
    return bodyRow > 0 && bodyRow % (int64_t(alternateRowCount) + 1) == 0;
}

// Answers from the style alone, as for a cell without overrides. The list made here is gone on
// return, so the result lives only as long as the style keeps it.
pf::Object* VXResolvedTableCellAttributes::cellAttributeForCellTypeTableStyle(const QString& key, VXTableCellType type,
                                                                             const VXTableStyle* style)
{
    return resolveAttributeWithKeyInAttributesResolutionArray(
        key, attributesResolutionArrayCellTypeOverridesTableStyle(type, nullptr, style));
}

// Decides in a fixed order: the cell's own border override, the outer border at a table edge or a
// gap, the inner border between cells of one type, and last the stronger intertype border of the
// two cells.
pf::Ref<VXCellBorder> VXResolvedTableCellAttributes::resolveBorder(uint32_t side, VXTableCellType type,
                                                                  uint8_t inverseOuterPadding,
                                                                  VXTableCellType oppositeType,
                                                                  const VXAttributeResolutionArray& array,
                                                                  const VXTableStyle* style)
{
    const ResolvedCellSide& s = resolvedCellSide(side);
    const bool hasNeighbour = oppositeType != VXTableCellTypeNone;
    VXAttributeResolutionArray neighbour;
    if (hasNeighbour) {
        // The neighbour's own padding towards this cell is known only as a
        // hint: zero, or something else.
        const int hint = (inverseOuterPadding >> s.hintShift) & 3;
        // Hint 1 stands for zero padding and 2 for some padding; for 0 and 3 nothing is made up
        // and the neighbour's style decides. A hint byte of 8 read for the bottom side gives (8 >>
        // 2) & 3 = 2, so the cell below counts as padded at its top. The value 1 is no real width,
        // as only being above zero is tested.
        pf::Ref<pf::Dictionary> synthetic;
        if (hint == 1 || hint == 2)
            synthetic = pf::Dictionary::withStringKeys({{s.facingPaddingKey, pf::num(hint == 1 ? 0 : 1)}});
        // The made-up padding goes in as the neighbour's overrides, so it beats the padding in the
        // neighbour's style.
        neighbour = attributesResolutionArrayCellTypeOverridesTableStyle(oppositeType, synthetic.get(), style);
    }
    // An override ends the search even if its value is not a border; the result is then empty and
    // the style is not asked.
    if (!array.empty())
        if (pf::Object* own = array.front()->objectForKey(s.borderKey))
            return resolvedBorderValue(own);
    // Padding on either side of the edge separates the two cells, so each one draws an outer
    // border. Testing for a neighbour first matters: without one its list is empty, and looking
    // there would only log a failure.
    const bool outer = !hasNeighbour
                       || VXTableNumberValue(resolveAttributeWithKeyInAttributesResolutionArray(s.ownPaddingKey, array)) > 0
                       || VXTableNumberValue(resolveAttributeWithKeyInAttributesResolutionArray(s.facingPaddingKey, neighbour)) > 0;
    if (outer)
        return resolvedBorderValue(resolveAttributeWithKeyInAttributesResolutionArray(s.outerKey, array));
    if (oppositeType == type)
        return resolvedBorderValue(resolveAttributeWithKeyInAttributesResolutionArray(s.innerKey, array));
    // Both lists are asked for the same key. If a body cell finds it only in the last entry
    // (strength 1) and the header cell above has it in its own header entry (strength 2), the
    // header's border is used.
    int64_t ownStrength = 0, neighbourStrength = 0;
    pf::Object* own = resolveAttributeWithOverrideKeyStyleKeyInAttributesResolutionArrayStrength(s.intertypeKey, QString(),
                                                                                                 array, &ownStrength);
    pf::Object* theirs = resolveAttributeWithOverrideKeyStyleKeyInAttributesResolutionArrayStrength(
        s.intertypeKey, QString(), neighbour, &neighbourStrength);
    // The more specific definition wins; on a tie the greater type (header,
    // footer or column before body, a corner before both).
    if (ownStrength != neighbourStrength)
        return resolvedBorderValue(ownStrength > neighbourStrength ? own : theirs);
    // The types differ here, since equal ones returned earlier. Seen from the other cell own and
    // theirs swap, but the greater type still wins, so the tie is broken the same way on both
    // sides.
    return resolvedBorderValue(oppositeType > type ? theirs : own);
}

// Fills all members from one list of dictionaries. A null definition means no style, so values can
// then come only from the overrides.
void VXResolvedTableCellAttributes::readAttributes(VXTableCellTypeRecord record, const pf::Dictionary* overrides,
                                                   uint8_t inverseOuterPadding, const VXNewTableDefinition* definition)
{
    const VXTableStyle* style = definition ? definition->tableStyle() : nullptr;
    const VXAttributeResolutionArray array = attributesResolutionArrayCellTypeOverridesTableStyle(record.type, overrides, style);
    auto border = [&](uint32_t side, VXTableCellType neighbour) {
        return resolveBorder(side, record.type, inverseOuterPadding, neighbour, array, style);
    };
    // A neighbour type of none marks the edge of the table, where resolveBorder() takes the outer
    // border.
    topBorder_ = border(VXCellSideTop, record.topType);
    bottomBorder_ = border(VXCellSideBottom, record.bottomType);
    leadingBorder_ = border(VXCellSideLeading, record.leadingType);
    trailingBorder_ = border(VXCellSideTrailing, record.trailingType);

    auto resolved = [&](const QString& key) { return resolveAttributeWithKeyInAttributesResolutionArray(key, array); };
    auto number = [&](const QString& key) { return VXTableNumberValue(resolved(key)); };
    // Has to be set before innerSide is called, which falls back to it.
    innerPadding_ = number(kResolvedInnerPadding);
    // A side of its own is optional, the padding of all four stands in
    // (styles made before there were sides have none): no word in the log,
    // which every cell of a big table would otherwise fill.
    auto innerSide = [&](const QString& key) {
        // The whole list is searched for the side's key before the common padding is used. A top
        // padding of 6 in the table's style entry therefore beats an inner_padding of 4 in the
        // cell's overrides, while the sides without a key get 4.
        for (const auto& dictionary : array)
            if (const pf::Object* own = dictionary->objectForKey(key))
                return VXTableNumberValue(own);
        return innerPadding_;
    };
    innerPaddingInset_ = VXInsetMake(innerSide(kResolvedInnerTop), innerSide(kResolvedInnerBottom),
                                     innerSide(kResolvedInnerLeading), innerSide(kResolvedInnerTrailing));
    ascendingDiagonal_ = resolvedBorderValue(resolved(kResolvedAscendingDiagonal));
    descendingDiagonal_ = resolvedBorderValue(resolved(kResolvedDescendingDiagonal));
    auto* alignment = pf::as<VXEnum>(resolved(kResolvedVerticalAlignment));
    // A missing alignment becomes 0, and attributes() writes that as an ordinary value.
    verticalAlignment_ = alignment ? alignment->value() : 0;
    outerPadding_ = VXInsetMake(number(kResolvedOuterTop), number(kResolvedOuterBottom), number(kResolvedOuterLeading),
                                number(kResolvedOuterTrailing));
    cornerRadius_ = {number(kResolvedRadiusTopLeading), number(kResolvedRadiusBottomLeading),
                     number(kResolvedRadiusTopTrailing), number(kResolvedRadiusBottomTrailing)};

    // An override has to be tested on its own first: the alternate row colour ranks below it but
    // above the style's background, an order that the plain lookup could not give.
    if (auto* own = overrides ? pf::as<VXBackgroundColor>(overrides->objectForKey(kResolvedBackground)) : nullptr) {
        backgroundColor_ = pf::Ref<VXBackgroundColor>(own);
    } else {
        if (record.type == VXTableCellTypeBody && definition) {
            pf::Ref<pf::Dictionary> styling = definition->stylingAttributes();
            const double every = VXTableNumberValue(styling->objectForKey("alternate-row-count"));
            if (takesAlternateRowColor(record, definition->headerRowCount(), every))
                backgroundColor_ = pf::Ref<VXBackgroundColor>(pf::as<VXBackgroundColor>(styling->objectForKey("alternate-row-color")));
        }
        // Reached by cells that are not in an alternate row, and also when the definition has no
        // usable alternate colour.
        if (!backgroundColor_)
            backgroundColor_ = pf::Ref<VXBackgroundColor>(pf::as<VXBackgroundColor>(resolved(kResolvedBackground)));
    }

    // The table's direction goes in as a default, beneath the text style and the override keys, so
    // a direction applied from there replaces it.
    pf::Ref<pf::Dictionary> paragraphDefaults = pf::Dictionary::create();
    if (definition && definition->direction())
        paragraphDefaults = pf::Dictionary::withStringKeys({{xml_direction, pf::Ref<pf::Object>(definition->direction())}});
    paragraphAttributes_ = resolveTextAttributesWithStyleKeyOverrideKeysDefaultDictionaryInAttributeResolutionArray(
        xml_paragraph_style, allParagraphOverrideKeys(), paragraphDefaults.get(), array);
    characterAttributes_ = resolveTextAttributesWithStyleKeyOverrideKeysDefaultDictionaryInAttributeResolutionArray(
        kCharacterStyleKey, allCharacterOverrideAndVariationKeys(), nullptr, array);
}

// Builds the complete set, with the alternate row colour and the borders chosen against the
// neighbours already settled in it. It can be stored as overrides that no longer depend on the
// cell's place.
pf::Ref<pf::Dictionary> VXResolvedTableCellAttributes::attributes() const
{
    // The defaults are made only when some value is missing, which is rare.
    pf::Ref<pf::Dictionary> defaults;
    auto attributes = pf::MutableDictionary::create();
    // Only object values such as borders, diagonals and the background can be missing; the boxed
    // numbers go straight in. A key that the defaults lack as well is left out.
    auto put = [&](const pf::Ref<pf::Object>& value, const QString& key) {
        if (value) {
            attributes->setObjectForKey(value, key);
            return;
        }
        if (!defaults)
            defaults = VXTableCellAttributeDefaults::defaultTableCellAttributes();
        if (pf::Object* given = defaults->objectForKey(key))
            attributes->setObjectForKey(pf::Ref<pf::Object>(given), key);
    };
    put(topBorder_, QStringLiteral("cell-border-top"));
    put(bottomBorder_, QStringLiteral("cell-border-bottom"));
    put(leadingBorder_, QStringLiteral("cell-border-leading"));
    put(trailingBorder_, QStringLiteral("cell-border-trailing"));
    put(pf::numDouble(innerPadding_), kResolvedInnerPadding);
    // A side's own padding only where it is not the inner padding.
    const std::pair<double, const QString&> innerSides[] = {{innerPaddingInset_.top, kResolvedInnerTop},
                                                            {innerPaddingInset_.bottom, kResolvedInnerBottom},
                                                            {innerPaddingInset_.leading, kResolvedInnerLeading},
                                                            {innerPaddingInset_.trailing, kResolvedInnerTrailing}};
    // Comparing doubles exactly works because a side that fell back holds a copy of innerPadding_.
    // With an inner padding of 4 and sides of 4, 6, 4 and 4, only the bottom key is written.
    for (const auto& [value, key] : innerSides)
        if (value != innerPadding_)
            attributes->setObjectForKey(pf::numDouble(value), key);
    put(ascendingDiagonal_, kResolvedAscendingDiagonal);
    put(descendingDiagonal_, kResolvedDescendingDiagonal);
    put(backgroundColor_, kResolvedBackground);
    put(pf::Ref<pf::Object>(VXCellVerticalAlignment::cellVerticalAlignmentWithValue(verticalAlignment_)),
        kResolvedVerticalAlignment);
    put(pf::numDouble(outerPadding_.top), kResolvedOuterTop);
    put(pf::numDouble(outerPadding_.bottom), kResolvedOuterBottom);
    put(pf::numDouble(outerPadding_.leading), kResolvedOuterLeading);
    put(pf::numDouble(outerPadding_.trailing), kResolvedOuterTrailing);
    put(pf::numDouble(cornerRadius_.topLeading), kResolvedRadiusTopLeading);
    put(pf::numDouble(cornerRadius_.bottomLeading), kResolvedRadiusBottomLeading);
    put(pf::numDouble(cornerRadius_.topTrailing), kResolvedRadiusTopTrailing);
    put(pf::numDouble(cornerRadius_.bottomTrailing), kResolvedRadiusBottomTrailing);
    return attributes;
}

// Here the sides are a mask, and the two diagonals can be asked for as well. Missing borders are
// skipped, so a position in the result does not tell which side it came from; the order is that of
// the table below.
std::vector<pf::Ref<VXCellBorder>> VXResolvedTableCellAttributes::bordersInSet(uint32_t sides) const
{
    std::vector<pf::Ref<VXCellBorder>> borders;
    const std::pair<uint32_t, const pf::Ref<VXCellBorder>*> all[] = {
        {VXCellSideTop, &topBorder_},           {VXCellSideBottom, &bottomBorder_},
        {VXCellSideLeading, &leadingBorder_},   {VXCellSideTrailing, &trailingBorder_},
        {VXCellSideAscendingDiagonal, &ascendingDiagonal_}, {VXCellSideDescendingDiagonal, &descendingDiagonal_},
    };
    for (const auto& [bit, border] : all)
        if ((sides & bit) && *border)
            borders.push_back(*border);
    return borders;
}

// The largest bleed among the borders that touch the leading edge, which includes the top and
// bottom ones. Bleeds of 1 for leading and 2.5 for top with no bottom border give 2.5; with no
// borders at all it is 0.
double VXResolvedTableCellAttributes::leadingBleed() const
{
    double bleed = 0;
    for (const auto* border : {&leadingBorder_, &topBorder_, &bottomBorder_})
        if (*border)
            bleed = std::max(bleed, (*border)->calculateBleed());
    return bleed;
}

// The counterpart for the other edge: the trailing border takes the place of the leading one, and
// top and bottom count for both.
double VXResolvedTableCellAttributes::trailingBleed() const
{
    double bleed = 0;
    for (const auto* border : {&trailingBorder_, &topBorder_, &bottomBorder_})
        if (*border)
            bleed = std::max(bleed, (*border)->calculateBleed());
    return bleed;
}

namespace {

// Unrenders each run of a text through the memo.
void unrenderRunsWithMemo(pf::MutableAttributedString* string, VXUnrenderingMemo* memo, const VXUnrenderingMemo::Work& work)
{
    // Most cells read hold one run: it is answered without collecting.
    const uint64_t length = string->length();
    // The string must not be empty, since index 0 is read at once; processRenderingOnString() sees
    // to that.
    pf::Range run;
    pf::Dictionary* first = string->attributesAtIndex(0, &run);
    if (pf::maxRange(run) >= length) {
        // An empty answer means that the run stays as it is, so the string is not touched.
        if (pf::Ref<pf::Dictionary> unrendered = memo->sharedRunAnswer(first, work))
            string->setAttributesRange(unrendered, pf::makeRange(0, length));
        return;
    }
    // Collected first: setting attributes while walking would merge the
    // runs under the walk.
    std::vector<std::pair<pf::Range, pf::Ref<pf::Dictionary>>> changes;
    for (uint64_t at = 0; at < length; at = pf::maxRange(run)) {
        pf::Dictionary* attributes = string->attributesAtIndex(at, &run);
        // The range is rebuilt to start at the current position and end within the text. For a run
        // of length 5 at 3 in a text of length 6, it becomes length 3 at 3.
        run = pf::makeRange(at, std::min(pf::maxRange(run), length) - at);
        if (pf::Ref<pf::Dictionary> unrendered = memo->sharedRunAnswer(attributes, work))
            changes.emplace_back(run, std::move(unrendered));
    }
    // Setting attributes does not change the text's length, so the collected ranges still fit.
    for (const auto& [range, attributes] : changes)
        string->setAttributesRange(attributes, range);
}

} // namespace

// Both directions pass through here and differ only in the flag handed to each run. In this class
// a memo comes only with unrendering; applyRenderingOnString() passes none.
void VXResolvedTableCellAttributes::processRenderingOnString(pf::MutableAttributedString* string, bool render,
                                                             VXUnrenderingMemo* memo) const
{
    if (!string || string->length() == 0)
        return;
    auto work = [&](pf::Dictionary* run) { return processRenderingOnRun(run, render); };
    if (memo) {
        unrenderRunsWithMemo(string, memo, work);
        return;
    }
    mapAttributesInRangeWithBlock(string, pf::makeRange(0, string->length()), work);
}


// Returns the new attributes of a run, or an empty reference if nothing changes. The callers rely
// on that difference to leave runs alone and to tell whether rendering would alter a text.
pf::Ref<pf::Dictionary> VXResolvedTableCellAttributes::processRenderingOnRun(pf::Dictionary* run, bool render) const
{
    const std::pair<const QString*, const pf::Dictionary*> families[] = {
        {&kCharacterStyleKey, characterAttributes_.get()},
        {&xml_paragraph_style, paragraphAttributes_.get()},
    };
    pf::Ref<pf::MutableDictionary> changed;
    // The copy is made at the first real edit. The run's own dictionary is not modified, as it
    // belongs to the string being walked.
    auto edited = [&]() -> pf::MutableDictionary* {
        if (!changed)
            changed = run ? run->mutableCopy() : pf::MutableDictionary::create();
        return changed.get();
    };
    for (const auto& [styleKey, resolved] : families) {
        if (!resolved || resolved->isEmpty())
            continue;
        // The paragraph family has to see what the character family has already changed, so it
        // reads the copy once there is one.
        const pf::Dictionary* current = changed ? changed.get() : run;
        pf::Object* runStyle = current ? current->objectForKey(*styleKey) : nullptr;
        if (render) {
            if (runStyle)
                continue;   // a run that names its own style keeps it
            // Only missing keys are filled in. A run with size 14 and no character style, rendered
            // with style S, size 12 and bold, keeps 14 and gains S and bold.
            for (const auto& entry : *resolved)
                if (!current || !current->objectForKey(entry.key))
                    edited()->setObjectForKey(entry.value, entry.key);
        } else {
            // The style must be the very same object, not merely an equal one; otherwise the run
            // counts as having chosen its own style and keeps everything.
            if (!runStyle || runStyle != resolved->objectForKey(*styleKey))
                continue;
            // If the run lacks one of the resolved keys, stripping the style would let a later
            // rendering add that key. With S, size 12 and bold resolved, a run holding S and size
            // 12 but no bold would come back bold, so it is left whole.
            bool holdsAll = true;
            for (const auto& entry : *resolved)
                holdsAll = holdsAll && current->objectForKey(entry.key);
            if (!holdsAll)
                continue;
            // Values that differ stay behind as the run's own. A run with S, size 14 and bold
            // shrinks to size 14, and rendering it again restores S and bold around the 14.
            for (const auto& entry : *resolved)
                if (resolvedValuesEqual(current->objectForKey(entry.key), entry.value.get()))
                    edited()->removeObjectForKey(entry.key.get());
        }
    }
    return changed ? changed->moveToDictionary() : pf::Ref<pf::Dictionary>();
}

void VXResolvedTableCellAttributes::applyRenderingOnString(pf::MutableAttributedString* string) const
{
    processRenderingOnString(string, true, nullptr);
}

// Tries the rendering on each run without storing the result and stops at the first one that would
// change, so a caller can skip copying a text that rendering leaves alone.
bool VXResolvedTableCellAttributes::renderingChangesString(const pf::AttributedString* string) const
{
    if (!string || string->length() == 0)
        return false;
    bool changes = false;
    scanAttributesInRangeBlock(string, pf::makeRange(0, string->length()), [&](pf::Range, pf::Dictionary* run, bool* stop) {
        changes = bool(processRenderingOnRun(run, true));
        *stop = changes;
    });
    return changes;
}

void VXResolvedTableCellAttributes::applyUnrenderingOnString(pf::MutableAttributedString* string,
                                                             VXUnrenderingMemo* memo) const
{
    processRenderingOnString(string, false, memo);
}

// The contents passed in are left untouched. Null contents give an empty string, which has no runs
// and so receives no attributes.
pf::Ref<pf::MutableAttributedString> VXResolvedTableCellAttributes::renderCellContents(const pf::AttributedString* contents) const
{
    auto copy = contents ? contents->mutableCopy() : pf::MutableAttributedString::create();
    applyRenderingOnString(copy.get());
    return copy;
}

// Works on a copy as well, and without a memo, so each run is worked out afresh.
pf::Ref<pf::MutableAttributedString> VXResolvedTableCellAttributes::unrenderCellContents(const pf::AttributedString* contents) const
{
    auto copy = contents ? contents->mutableCopy() : pf::MutableAttributedString::create();
    applyUnrenderingOnString(copy.get());
    return copy;
}
