/*
 * Turns tracked changes into the short texts that describe them. For an attribute change, the
 * attributes of one kind at an offset are compared with the record's originals, and what differs
 * is written as "name: value" pairs in the order of that kind's table. The tables are built on
 * first use and hold localized names and number formats. For a stretch of text, the characters are
 * copied with inline objects replaced by bracketed names and breaks by names or pilcrows. An
 * offset or range that starts past the end gives an empty string.
 */
#include "structure-operations/revisions/VXChangeDescriptions.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXEnum.h"
#include "attributes/values/VXFloat.h"
#include "structures/objects/VXInlineImage.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/interface/VXLocalization.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "text/ranges/VXQuantizing.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/tabs/VXTabGroup.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "unicode/database/VXUDB.h"

#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// (key, name, format) rows; a null name means no entry, a null format no
// format entry.
struct DescriptionRow {
    // The key is the attribute's own key and is never localized; name and format are looked up as
    // localized strings when the table is built. Null and empty differ in both: a null name later
    // shows as "Unknown" while an empty one hides the attribute, and a null format uses the
    // value's own description while an empty one shows the name without a value.
    const char* key;
    const char* name;
    const char* format;
};

VXAttributeDescriptionTable describedTable(const QStringList& keys, std::initializer_list<DescriptionRow> rows,
                                           bool localizeFormats = true)
{
    VXAttributeDescriptionTable table;
    table.keys = keys;
    for (const DescriptionRow& row : rows) {
        const QString key = QString::fromUtf8(row.key);
        // An empty name is stored as it is, not looked up, because the describing loop tests for
        // emptiness to skip the attribute.
        if (row.name)
            table.names.insert(key, *row.name ? VXLocalizedString(row.name) : QString(""));
        if (row.format)
            table.formats.insert(key, *row.format && localizeFormats ? VXLocalizedString(row.format) : QString(row.format));
    }
    return table;
}

// Keeps the order of the rows, which becomes the order of the description.
QStringList describedKeys(std::initializer_list<DescriptionRow> rows)
{
    QStringList keys;
    for (const DescriptionRow& row : rows)
        keys << QString::fromUtf8(row.key);
    return keys;
}

// Reads a number from any of the three forms a value may take. Text that does not parse and
// objects of other types give 0, so with the format "%.1f pt" such a value would read "0.0 pt".
double describedNumber(const pf::Object* value)
{
    if (auto* number = pf::as<pf::Number>(value))
        return number->doubleValue();
    if (auto* boxed = pf::as<VXFloat>(value))
        return boxed->number();
    if (auto* string = pf::as<pf::String>(value))
        return string->value().toDouble();
    return 0;
}

// Chooses between the value's own description, nothing at all, and a formatted number, according
// to the table's format for the key. With "%.1f pt" the number 12 becomes "12.0 pt".
QString describedValue(const pf::Object* value, const QString& key, const VXAttributeDescriptionTable& table)
{
    const auto format = table.formats.constFind(key);
    if (format == table.formats.constEnd())
        return VXAttributeValueStringDescription(value);
    if (format->isEmpty())
        return QString();
    // The argument must match the conversion: a format with "%d" gets an integer, cut towards zero
    // (3.7 becomes 3), and any other format gets a double. A new format therefore has to use "%d"
    // or a floating-point conversion.
    if (format->contains(QLatin1String("%d")))
        return pf::stringWithFormat(*format, int64_t(describedNumber(value)));
    return pf::stringWithFormat(*format, describedNumber(value));
}

} // namespace

// Tries the known types in turn and falls back to the object's general description, so a value of
// a new type still shows something. Null gives an empty string, which the caller shows as the bare
// name.
QString VXAttributeValueStringDescription(const pf::Object* value)
{
    if (!value)
        return QString();
    if (auto* string = pf::as<pf::String>(value))
        return string->value();
    if (auto* e = pf::as<VXEnum>(value))
        return e->stringDescription();
    if (auto* style = pf::as<VXStyle>(value))
        return style->stringDescription();
    if (auto* color = pf::as<VXColor>(value))
        return color->stringDescription();
    if (auto* background = pf::as<VXBackgroundColor>(value))
        return background->stringDescription();
    if (auto* font = pf::as<VXCharacterFont>(value))
        return font->stringDescription();
    if (auto* language = pf::as<VXTextLanguage>(value))
        return language->stringDescription();
    if (auto* features = pf::as<VXOpenTypeFeatures>(value))
        return features->stringDescription();
    if (auto* spacing = pf::as<VXLineSpacing>(value))
        return spacing->stringDescription();
    if (auto* margins = pf::as<VXParagraphMargins>(value))
        return margins->stringDescription();
    if (auto* tabs = pf::as<VXTabGroup>(value))
        return tabs->stringDescription();
    if (auto* level = pf::as<VXListLevelAttributesOverride>(value))
        return level->stringDescription();
    // "%g" drops trailing zeros: 12.0 reads "12" and 0.5 reads "0.5".
    if (auto* boxed = pf::as<VXFloat>(value))
        return pf::stringWithFormat("%g", boxed->number());
    return value->description();
}

// Like the other tables, this is a static filled on the first call, so its names stay in the
// language in force at that moment. The keys come from the shared key list, not from the rows: a
// key added there without a row here is described as "Unknown". The order of that list is the
// order of the description.
const VXAttributeDescriptionTable& VXCharacterAttributeDescriptionTable()
{
    static const VXAttributeDescriptionTable table = describedTable(
        allCharacterAttributeKeys(),
        {
            {"characterStyle", "Character style", nullptr},
            {"characterStyleVariation", "Variation", nullptr},
            {"language", "Language", nullptr},
            {"marker", "Marker", nullptr},
            {"characterMainFont", "Font", nullptr},
            {"characterMainFontSize", "Font size", "%.1f pt"},
            {"characterSecondaryFontScript", "Secondary font Script", nullptr},
            {"characterSecondaryFont", "Secondary font", nullptr},
            {"characterSecondaryFontScale", "Secondary font Scale", "%.1f%%"},
            {"characterDirection", "Character direction", nullptr},
            {"characterFillType", "Fill type", nullptr},
            {"characterColor", "Fill colour", nullptr},
            {"characterStrokeType", "Stroke type", nullptr},
            {"characterStrokeColor", "Stroke colour", nullptr},
            {"characterStrokeWeight", "Stroke weight", "%.2f pt"},
            {"characterLineType", "Line type", nullptr},
            {"characterLineStrokeType", "Line stroke", nullptr},
            {"characterLineStrokeColor", "Line colour", nullptr},
            {"characterLineStrokeWeight", "Line stroke Weight", "%.2f pt"},
            {"characterBackgroundType", "Background type", nullptr},
            {"characterBackgroundColor", "Background colour", nullptr},
            {"characterSupersub", "Position", nullptr},
            {"characterBaselineShift", "Baseline shift", "%.0f pt"},
            {"characterTracking", "Tracking", "%.0f"},
            {"characterLigatures", "Ligatures", nullptr},
            {"characterKashida", "Kashida", nullptr},
            {"characterOpentype", "OpenType", nullptr},
            {"characterCaseType", "Case", nullptr},
        });
    return table;
}

// The rows supply both the keys and their order here, so a paragraph attribute without a row is
// left out silently instead of showing as "Unknown". The list has to be declared before the table
// that is built from it.
const VXAttributeDescriptionTable& VXParagraphAttributeDescriptionTable()
{
    static const std::initializer_list<DescriptionRow> rows = {
        {"paragraph-style", "Style", nullptr},
        {"direction", "Direction", nullptr},
        {"listLevel", "List Level", nullptr},
        {"alignment", "Alignment", nullptr},
        {"margins", "Margins", nullptr},
        {"tab-stops", "Tabs", ""},
        {"line-spacing", "Line spacing", nullptr},
        {"space-above", "Space above", "%.1f pt"},
        {"space-below", "Space below", "%.1f pt"},
        {"space-above-top", "Space above at top", nullptr},
        {"whitespace-compression-limit", "Whitespace compression limit", "%.1f%% "},
    };
    static const VXAttributeDescriptionTable table = describedTable(describedKeys(rows), rows);
    return table;
}

// Adds two names for each of the nine levels to the fixed rows. For level 3 the key
// ListAttributeOverride_3 is named "Level 3", and ListStartAt_3 is named "Level 3 start at" with a
// "%d" format, so a start of 5 reads "Level 3 start at: 5".
const VXAttributeDescriptionTable& VXListAttributeDescriptionTable()
{
    static const VXAttributeDescriptionTable table = [] {
        VXAttributeDescriptionTable t = describedTable(allListAttributeKeys(false),
                                                       {{"listStyle", "Style", nullptr}, {"listLevel", "Level", nullptr}});
        for (int level = 1; level <= 9; ++level) {
            // The level is put into the text before the lookup, so each level's name is a
            // localized string of its own, not one pattern shared by all nine.
            t.names.insert(QStringLiteral("ListAttributeOverride_%1").arg(level),
                           VXLocalizedString(QStringLiteral("Level %1").arg(level)));
            const QString startAt = QStringLiteral("ListStartAt_%1").arg(level);
            t.names.insert(startAt, VXLocalizedString(QStringLiteral("Level %1 start at").arg(level)));
            t.formats.insert(startAt, VXLocalizedString("%d"));
        }
        return t;
    }();
    return table;
}

// The section tag has an empty name and so never appears in a description. Line numbering has an
// empty format and appears by name only.
const VXAttributeDescriptionTable& VXSectionAttributeDescriptionTable()
{
    static const VXAttributeDescriptionTable table = [] {
        VXAttributeDescriptionTable t = describedTable(
            allSectionAttributeKeys(),
            {
                {"sectionStyleKey", "Style", nullptr},
                {"columnOrderKey", "Order", nullptr},
                {"sectionStartOnKey", "Section start on", nullptr},
                {"sectionTagKey", "", ""},
                {"columnCountOverride", "Columns", "%.0f"},
                {"balanceColumnOverride", "Balance columns", nullptr},
                {"columnGutterWidthOverride", "Gutter width", "%.1f pt"},
                {"columnGutterLineTypeOverride", "Gutter line type", nullptr},
                {"columnGutterLineColorOverride", "Gutter line colour", nullptr},
                {"columnGutterLineWidthOverride", "Gutter line width", "%.2f pt"},
                {"columnGutterLineTopDistanceOverride", "Gutter line from top", "%.1f pt"},
                {"columnGutterLineBottomDistanceOverride", "Gutter line from bottom", "%.1f pt"},
                {"columnBackColorOverride", "Background color", nullptr},
                {"spaceAboveColumns", "Space above", "%.1f pt"},
                {"lineNumbering", "Line Numbering", ""},
                {"lineNumberingStartAt", "Line Numbering start", nullptr},
            });
        // The start of line numbering is a plain count, in every language.
        t.formats.insert(QStringLiteral("lineNumberingStartAt"), QStringLiteral("%d"));
        return t;
    }();
    return table;
}

// The header and footer heights have empty names, so a change of height alone gives an empty
// description. Margins, background images and the header and footer texts have empty formats: the
// change is named but its value is not shown.
const VXAttributeDescriptionTable& VXPageAttributeDescriptionTable()
{
    static const VXAttributeDescriptionTable table = describedTable(
        allPageAttributeKeys(),
        {
            {"pageStyleKey", "Style", nullptr},
            {"pageNumberingRestartOn", "Restart numbering", nullptr},
            {"pageNumberingRestartOrigin", "Start at", "%.0f pt"},
            {"pageRangeStartOn", "Page Section Starts", nullptr},
            {"floatingElements", "", ""},
            {"pageNumberTypeOverride", "Numbering unit", nullptr},
            {"marginsAndOrientationOverride", "Margins and Orientation", ""},
            {"differentFirstPageOverride", "Different first page", nullptr},
            {"differentOddAndEvenPagesOverride", "Different Odd/Even", nullptr},
            {"oddBackgroundColor", "Background color", nullptr},
            {"oddBackgroundImage", "Background image", ""},
            {"oddHeaderVisibleOverride", "Header", nullptr},
            {"oddHeaderHeightOverride", "", nullptr},
            {"oddHeaderTextOverride", "Header text", ""},
            {"oddFooterVisibleOverride", "Footer", nullptr},
            {"oddFooterHeightOverride", "", nullptr},
            {"oddFooterTextOverride", "Footer text", ""},
            {"evenBackgroundColor", "Even background color", nullptr},
            {"evenBackgroundImage", "Even background image", ""},
            {"evenHeaderVisibleOverride", "Even header", nullptr},
            {"evenHeaderHeightOverride", "", nullptr},
            {"evenHeaderTextOverride", "Even header text", ""},
            {"evenFooterVisibleOverride", "Even footer", nullptr},
            {"evenFooterHeightOverride", "", nullptr},
            {"evenFooterTextOverride", "Even footer text", ""},
            {"firstPageHeaderVisibleOverride", "First header", nullptr},
            {"firstPageHeaderHeightOverride", "", nullptr},
            {"firstPageHeaderTextOverride", "First header text", ""},
            {"firstPageFooterVisibleOverride", "First footer", nullptr},
            {"firstPageFooterHeightOverride", "", nullptr},
            {"firstPageFooterTextOverride", "First footer text", ""},
        });
    return table;
}

// Goes through the table's keys, not the dictionary, so the order is stable and attributes the
// table does not know are ignored. With the separator ", " and the paragraph table, a space above
// of 6 and a space below of 12 give "Space above: 6.0 pt, Space below: 12.0 pt" in English. A null
// dictionary gives an empty string.
QString describeAttributesFromListAttributeNamesValueFormatsSeperatorTerminator(const pf::Dictionary* attributes,
                                                                             const VXAttributeDescriptionTable& table,
                                                                             const QString& separator,
                                                                             const QString& terminator)
{
    QString text;
    if (!attributes)
        return text;
    for (const QString& key : table.keys) {
        const pf::Object* value = attributes->objectForKey(key);
        if (!value)
            continue;
        const auto name = table.names.constFind(key);
        const QString shownName = name == table.names.constEnd() ? VXLocalizedString("Unknown") : *name;
        // This test stands before the separator is added, so a hidden attribute leaves no stray
        // separator behind.
        if (shownName.isEmpty())
            continue;
        const QString valueText = describedValue(value, key, table);
        if (!separator.isEmpty() && !text.isEmpty())
            text += separator;
        text += valueText.isEmpty() ? shownName : shownName + QStringLiteral(": ") + valueText;
    }
    // The terminator closes only a description that holds something; an empty result stays empty,
    // so callers can test for it.
    if (!text.isEmpty() && !terminator.isEmpty())
        text += terminator;
    return text;
}

QString describeCharacterAttributesWithSeperatorTerminator(const pf::Dictionary* attributes, const QString& separator,
                                                           const QString& terminator)
{
    return describeAttributesFromListAttributeNamesValueFormatsSeperatorTerminator(
        attributes, VXCharacterAttributeDescriptionTable(), separator, terminator);
}

QString describeParagraphAttributesWithSeperatorTerminator(const pf::Dictionary* attributes, const QString& separator,
                                                           const QString& terminator)
{
    return describeAttributesFromListAttributeNamesValueFormatsSeperatorTerminator(
        attributes, VXParagraphAttributeDescriptionTable(), separator, terminator);
}

QString describeListAttributesWithSeperatorTerminator(const pf::Dictionary* attributes, const QString& separator,
                                                      const QString& terminator)
{
    return describeAttributesFromListAttributeNamesValueFormatsSeperatorTerminator(
        attributes, VXListAttributeDescriptionTable(), separator, terminator);
}

QString describeSectionAttributesWithSeperatorTerminator(const pf::Dictionary* attributes, const QString& separator,
                                                         const QString& terminator)
{
    return describeAttributesFromListAttributeNamesValueFormatsSeperatorTerminator(
        attributes, VXSectionAttributeDescriptionTable(), separator, terminator);
}

QString describePageAttributesWithSeperatorTerminator(const pf::Dictionary* attributes, const QString& separator,
                                                      const QString& terminator)
{
    return describeAttributesFromListAttributeNamesValueFormatsSeperatorTerminator(
        attributes, VXPageAttributeDescriptionTable(), separator, terminator);
}

namespace {

// The attributes of the kind now at the offset whose values differ from the
// record's originals.
pf::Ref<pf::MutableDictionary> changeDescriptionChangedAttributes(const pf::Dictionary* now, const VXAttributesChange* change)
{
    // Only attributes present now are examined: one that was in the originals and has since been
    // removed is not reported. An attribute the originals lack counts as changed, and without a
    // record, or without originals in it, everything present now is returned.
    auto changed = pf::MutableDictionary::create();
    const pf::Dictionary* originals = change ? change->originalAttributes() : nullptr;
    for (const auto& [key, value] : *now) {
        const pf::Object* before = originals ? originals->objectForKey(key.get()) : nullptr;
        if (!before || !pf::isEqual(before, value.get()))
            changed->setObjectForKey(value, key);
    }
    return changed;
}

// Returns null for a missing text or an offset at or past its end, which each caller turns into an
// empty description.
const pf::Dictionary* attributesAtChange(const pf::AttributedString* s, uint64_t offset)
{
    return s && offset < s->length() ? s->attributesAtIndex(offset, nullptr) : nullptr;
}

const QString kChangeDescriptionSeparator = QStringLiteral(", ");

} // namespace

// Describes the character attributes that differ from the record, then shortens the font entries
// so that a change from regular to bold within one family does not repeat the family name.
QString descriptionForCharacterAttributesChangeAtOffset(const pf::AttributedString* s, const VXAttributesChange* change,
                                                        uint64_t offset)
{
    const pf::Dictionary* attributes = attributesAtChange(s, offset);
    if (!attributes)
        return QString();
    auto changed = changeDescriptionChangedAttributes(dictionaryByExtractingCharacterAttributes(attributes).get(), change);
    const pf::Dictionary* originals = change ? change->originalAttributes() : nullptr;
    // A font that only changed its face is named by the face alone.
    auto faceOnly = [&](const QString& key, VXCharacterFont* (*resolve)(const pf::Dictionary*)) {
        auto* font = pf::as<VXCharacterFont>(changed->objectForKey(key));
        if (!font)
            return;
        // The originals may hold no font of their own under this key; the font is then resolved
        // from the originals as a whole. Without originals there is nothing to compare with, and
        // the font keeps its full name.
        const pf::Object* earlierValue = originals ? originals->objectForKey(key) : nullptr;
        auto* earlier = pf::as<VXCharacterFont>(earlierValue);
        if (!earlier && originals)
            earlier = resolve(originals);
        // The replacement font has the null object for its family and keeps the face, so its
        // description has no family to name.
        if (earlier && pf::isEqual(earlier->family(), font->family()))
            changed->setObjectForKey(VXCharacterFont::characterFontWithFamilyFace(pf::Ref<pf::Object>(pf::Null::null()),
                                                                                  pf::Ref<pf::Object>(font->face())),
                                     key);
    };
    // Must be decided before the fonts are shortened. If the main font went from family A to A
    // bold and the secondary font from family B to A bold, both are equal now, but afterwards only
    // the main one would be cut to its face; compared then, they would differ and both would be
    // listed.
    const bool sameFonts = changed->objectForKey(kCharacterMainFontKey) &&
                           pf::isEqual(changed->objectForKey(kCharacterMainFontKey),
                                       changed->objectForKey(kCharacterSecondaryFontKey));
    faceOnly(kCharacterMainFontKey, resolveMainFont);
    faceOnly(kCharacterSecondaryFontKey, resolveSecondaryFont);
    if (sameFonts)
        changed->removeObjectForKey(kCharacterSecondaryFontKey);
    return describeCharacterAttributesWithSeperatorTerminator(changed.get(), kChangeDescriptionSeparator, QString(""));
}

// The same comparison for paragraph attributes, with the list level added to the set that is
// compared.
QString descriptionForParagraphAttributesChangeAtOffset(const pf::AttributedString* s, const VXAttributesChange* change,
                                                        uint64_t offset)
{
    const pf::Dictionary* attributes = attributesAtChange(s, offset);
    if (!attributes)
        return QString();
    // Works on a mutable copy, because the list level is taken from the full attributes and put in
    // before the comparison. Added later, it would be reported even when it had not changed.
    auto extracted = dictionaryByExtractingParagraphAttributes(attributes)->mutableCopy();
    if (pf::Object* level = attributes->objectForKey(kListLevel))
        extracted->setObjectForKey(pf::Ref<pf::Object>(level), kListLevel);
    return describeParagraphAttributesWithSeperatorTerminator(changeDescriptionChangedAttributes(extracted.get(), change).get(),
                                                              kChangeDescriptionSeparator, QString(""));
}

// Compares the list attributes with the record's originals. The extracted dictionary is a
// temporary that lives to the end of the full expression, so its raw pointer must not be kept
// beyond it.
QString descriptionForListAttributesChangeAtOffset(const pf::AttributedString* s, const VXAttributesChange* change,
                                                   uint64_t offset)
{
    const pf::Dictionary* attributes = attributesAtChange(s, offset);
    if (!attributes)
        return QString();
    return describeListAttributesWithSeperatorTerminator(
        changeDescriptionChangedAttributes(dictionaryByExtractingListAttributes(attributes, false).get(), change).get(),
        kChangeDescriptionSeparator, QString(""));
}

// Reads the attributes at the offset only, so the offset has to lie in the run that carries the
// change.
QString descriptionForSectionAttributesChangeAtOffset(const pf::AttributedString* s, const VXAttributesChange* change,
                                                      uint64_t offset)
{
    const pf::Dictionary* attributes = attributesAtChange(s, offset);
    if (!attributes)
        return QString();
    return describeSectionAttributesWithSeperatorTerminator(
        changeDescriptionChangedAttributes(dictionaryByExtractingSectionAttributes(attributes, false).get(), change).get(),
        kChangeDescriptionSeparator, QString(""));
}

// Follows the section version with the page table; a difference in attributes with empty names
// alone yields an empty string.
QString descriptionForPageAttributesChangeAtOffset(const pf::AttributedString* s, const VXAttributesChange* change,
                                                   uint64_t offset)
{
    const pf::Dictionary* attributes = attributesAtChange(s, offset);
    if (!attributes)
        return QString();
    return describePageAttributesWithSeperatorTerminator(
        changeDescriptionChangedAttributes(dictionaryByExtractingPageAttributes(attributes, false).get(), change).get(),
        kChangeDescriptionSeparator, QString(""));
}

namespace {

// Counts positions in the source text, not characters of the result. An object covering 300
// positions uses up 300 of them however short its name, and the last run is still copied to its
// end, so the result may be longer than this.
constexpr uint64_t kChangeDescriptionLimit = 2048;

// The bracketed name of the object the run holds, and the range it covers;
// false for a run without one.
bool changeDescriptionObject(const pf::AttributedString* s, uint64_t offset, const pf::Dictionary* attributes,
                             QString* name, pf::Range* covered)
{
    // The fallback for kinds without a range function and for ranges that cannot be used: just the
    // character at the offset.
    auto one = pf::makeRange(offset, 1);
    struct Kind {
        const QString& key;
        const char* name;
        pf::Range (*range)(const pf::AttributedString*, uint64_t);
    };
    // The order matters, because the first key found names the run: text that carries both a
    // hyperlink and a reference is shown as "<hyperlink>". The range functions find the whole
    // extent of objects that may cover more than one character.
    static const Kind kinds[] = {
        {kInlineTableRowGroupKey, "<table>", &getTableRangeAtOffset},
        {kInlineNoteKey, "<note>", nullptr},
        {kInlineExternalCitationKey, "<citation>", &getCitationRangeAtOffset},
        {kHyperlinkKey, "<hyperlink>", &getHyperlinkRangeAtOffset},
        {kInlineAutotitleKey, "<autotitle>", &getAutotitleRangeAtOffset},
        {kInlineReferenceKey, "<reference>", &getReferenceRangeAtOffset},
        {kInlineDateKey, "<date>", nullptr},
        {kInlineBookmarkKey, "<bookmark>", nullptr},
        {kInlineIndexMarkKey, "<index mark>", nullptr},
        {kInlineStoryPointKey, "<story point>", nullptr},
    };
    for (const Kind& kind : kinds) {
        if (!attributes->objectForKey(kind.key))
            continue;
        *name = VXLocalizedString(kind.name);
        *covered = kind.range ? kind.range(s, offset) : one;
        // An empty range, or one that begins after the offset, would not cover the character in
        // hand. A range that begins before the offset is kept, so a start in the middle of a
        // hyperlink still skips to the hyperlink's end.
        if (covered->length == 0 || covered->location > offset)
            *covered = one;
        return true;
    }
    // Checked after the table, so a more specific key takes precedence. Any element that is not an
    // inline image is named as a text box.
    if (pf::Object* object = attributes->objectForKey(kInlineElementObjectKey)) {
        *name = VXLocalizedString(pf::as<VXInlineImage>(object) ? "<image>" : "<text box>");
        *covered = one;
        return true;
    }
    return false;
}

// These characters close a text and are not breaks, so the caller copies them as they are and
// shows no pilcrow for them.
bool changeDescriptionIsEndOfText(char16_t c)
{
    return c == 0x0003 || c == 0xF41A || c == 0xF41B;
}

// Every character without a case of its own, the ordinary paragraph end included, is named as a
// paragraph break.
QString changeDescriptionBreakName(char16_t c)
{
    switch (c) {
    case 0x000C: return VXLocalizedString("<Page Break>");
    case 0xF501: return VXLocalizedString("<Page Section Break>");
    case 0xF502: return VXLocalizedString("<Section Break>");
    case 0xF503: return VXLocalizedString("<Column Break>");
    default: return VXLocalizedString("<Paragraph Break>");
    }
}


} // namespace

// Works in two passes: the first copies the text and puts names in place of objects, the second
// rewrites the breaks in that result. With "ab", a hyperlink over four characters and "cd", the
// range 0 to 8 copies "ab", adds the name, moves on to 6 and finally copies "cd", giving
// "ab<hyperlink>cd".
QString substringOfChangeDescriptionWithRange(const pf::AttributedString* s, pf::Range range)
{
    QString result;
    if (!s || range.location >= s->length() || range.length == 0)
        return result;
    // The smallest of the three ends wins: a range of 5000 characters from 0 in a longer text
    // stops at 2048.
    const uint64_t end =
        std::min({range.location + range.length, range.location + kChangeDescriptionLimit, s->length()});
    // Everything before this position is already in the result. Plain runs only move the offset
    // on; their text is copied in one piece when an object or the end is reached.
    uint64_t copiedFrom = range.location;
    uint64_t offset = range.location;
    while (offset < end) {
        pf::Range run;
        const pf::Dictionary* attributes = s->attributesAtIndex(offset, &run);
        QString name;
        pf::Range covered;
        if (changeDescriptionObject(s, offset, attributes, &name, &covered)) {
            result += s->substringWithRange(pf::makeRange(copiedFrom, offset - copiedFrom));
            result += name;
            // The step is at least one character, so a covered range that ends at or before the
            // offset cannot stall the loop. Moving copiedFrom along keeps the object's own
            // characters out of the result.
            offset = std::max(covered.location + covered.length, offset + 1);
            copiedFrom = offset;
            continue;
        }
        offset = std::max(run.location + run.length, offset + 1);
    }
    // The run that crosses the end is shown whole.
    if (offset > copiedFrom)
        result += s->substringWithRange(pf::makeRange(copiedFrom, std::min<uint64_t>(offset, s->length()) - copiedFrom));

    // Breaks: by name when the text is nothing else, else as pilcrows.
    QString shown;
    const VXTextView view(result);
    // Positions from here on refer to the assembled result, so the inserted object names count as
    // ordinary text.
    uint64_t start = 0;
    while (start < view.length()) {
        char16_t last = 0;
        // Taking at least one character guarantees progress, even if the search returns the start
        // itself.
        const uint64_t paragraphEnd = std::max(findParagraphEndLastCharacter(view, start, &last), start + 1);
        // A piece ends in a break only if its final character is the one the search reported and
        // is not an end-of-text mark. Otherwise, as with a last paragraph that has no break, it is
        // copied whole.
        const bool endsInBreak = paragraphEnd <= view.length() && !changeDescriptionIsEndOfText(last) &&
                                 view.at(paragraphEnd - 1) == last;
        if (endsInBreak) {
            shown += result.mid(qsizetype(start), qsizetype(paragraphEnd - 1 - start));
            // The size is that of the whole result, not of the paragraph: a single form feed reads
            // "<Page Break>", "ab" with a paragraph end reads "ab¶", and two breaks in a row read
            // "¶¶".
            shown += result.size() < 2 ? changeDescriptionBreakName(last) : QString(QChar(0x00B6));
        } else {
            shown += result.mid(qsizetype(start), qsizetype(paragraphEnd - start));
        }
        start = paragraphEnd;
    }
    // Blank text would be invisible in a description, so it gets a name. The emptiness test is
    // needed because all_of is true for an empty string, which has to stay empty.
    if (!shown.isEmpty() &&
        std::all_of(shown.begin(), shown.end(), [](QChar c) { return VXUDBIsWhitespace(c.unicode()); }))
        return VXLocalizedString("<white space>");
    return shown;
}
