/*
 * Builds a six-page settings panel for the look of a generated index, with a live sample beside
 * it. The values live with the owner: a control's callback reads the present one, makes a changed
 * copy and hands it back under its key, and adjust() reads the owner again to fill the controls.
 * The arrays of levels and locator types go through helper functions that first bring them to full
 * length and leave the stored ones as they are. makeView() has to run before adjust() has controls
 * to fill. While a text is being typed, adjusting is blocked and adjust() rebuilds just the
 * sample.
 */
#include "window/styles/VXIndexDisplayAttributesPanel.h"

#include "window/controls/VXSidePaneList.h"
#include "window/fields/VXIndexGroupFormatEditor.h"
#include "window/fields/VXIndexRecordReferenceFormatEditor.h"

#include "palettes/character/VXCharacterAttributesButton.h"
#include "palettes/character/VXTextLanuagePopup.h"
#include "palettes/paragraph/VXParagraphAttributesButton.h"
#include "palettes/section/VXSectionAttributesButton.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXSegmentedControl.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/tables/VXNewTableView.h"
#include "controls/tables/VXNewTableViewCellView.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXStaticTextView.h"

#include "structure-operations/conversions/VXIndexGenerator.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexLocator.h"
#include "structures/indexes/VXIndexRecordValues.h"
#include "structures/objects/VXInlineDate.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/soup/VXSoup.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "foundation/strings/VXStringAdditions.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/ScrollView.h"

#include <algorithm>
#include <initializer_list>

namespace {

// These strings are the names the values are stored under, so a changed letter reads as a missing
// value: a flag then shows as off and an enumeration as 0.
const QString kGroupOn = QStringLiteral("index-group-on");
const QString kGroupSeparateLine = QStringLiteral("index-group-heading-on-separate-line");
const QString kLayoutType = QStringLiteral("index-layout-type");
const QString kIndentMajor = QStringLiteral("index-layout-indent-major-records");
const QString kRunInFromLevel = QStringLiteral("index-layout-run-in-from-level");
const QString kAbbreviation = QStringLiteral("index-locator-range-abbreviation-type");
const QString kLocatorSeparator = QStringLiteral("index-locator-separator");
const QString kRangeSeparator = QStringLiteral("index-locator-range-separator");
const QString kCapitalizeMain = QStringLiteral("index-xref-from-main-capitalize");
const QString kCapitalizeSub = QStringLiteral("index-xref-from-sub-capitalize");
const QString kSortingType = QStringLiteral("index-sorting-type");
const QString kLanguage = QStringLiteral("index-language");
const QString kHandling = QStringLiteral("index-group-numbers-and-symbols-group-handling");
const QString kNumbersHeading = QStringLiteral("index-group-numbers-heading");
const QString kSymbolsHeading = QStringLiteral("index-group-symbols-heading");
const QString kNumbersAndSymbolsHeading = QStringLiteral("index-group-numbers-and-symbols-heading");
const QString kLevels = QStringLiteral("index-layout-level-attributes");
const QString kLastLevelOn = QStringLiteral("index-layout-last-level-indent-on");
const QString kLastLevelIndent = QStringLiteral("index-layout-last-level-indent");
const QString kLastLevelRunOver = QStringLiteral("index-layout-last-level-run-over");
const QString kLocatorTypes = QStringLiteral("index-locator-type-attributes");
const QString kSeePrefix = QStringLiteral("index-xref-see-prefix");
const QString kSeeAlsoPrefix = QStringLiteral("index-xref-see-also-prefix");
const QString kGroupParagraph = QStringLiteral("index-group-heading-paragraph-attributes");
const QString kHeadingOn = QStringLiteral("index-heading-on");
const QString kHeadingCharacters = QStringLiteral("index-character-attributes");
const QString kEntryParagraph = QStringLiteral("index-paragraph-attributes");
const QString kSectionAttributes = QStringLiteral("index-section-attributes");
const QString kGroupFormat = QStringLiteral("index-group-heading-format");
const QString kSameNameOn = QStringLiteral("index-xref-to-sub-same-name-on");
const QString kRunInFirst = QStringLiteral("index-layout-run-in-first");
const QString kRunInFirstSeparator = QStringLiteral("index-layout-run-in-first-separator");
const QString kRunInSeparator = QStringLiteral("index-layout-run-in-separator");
// The stored key is spelt so.
const QString kRunInSeparatorNoLocators = QStringLiteral("index-layout-run-in-seperator-no-locators");
// This key and the next are used inside the entries of the level and locator-type arrays, not at
// the top level of the owner's attributes.
const QString kCharacterAttributes = QStringLiteral("character-attributes");
const QString kSortPriority = QStringLiteral("sort-priority");

// The preview begins here and the pages end here, so this is also the width within which a page's
// controls are mirrored for a right-to-left interface.
constexpr double kPreviewX = 330;
constexpr double kPreviewWidth = VXIndexDisplayAttributesPanel::kWidth - kPreviewX - 10;
// The pages stand below the row of tabs.
constexpr double kPageHeight = 300;
// A format field is as high as a line of its text in the format's own
// character style, badges beside it.
constexpr double kFormatFieldHeight = 26;

// Flags are kept as enumeration objects; isYes() and flag() read them back as a value other than
// 0.
pf::Ref<pf::Object> yesNo(bool on) { return pf::Ref<pf::Object>(on ? VXBool::yes() : VXBool::no()); }

// A missing value or one of another type counts as no, so callers need no test of their own for an
// entry that lacks the key.
bool isYes(const pf::Object* value)
{
    auto* flag = pf::as<VXEnum>(value);
    return flag && flag->value() != 0;
}

// Level 1 as a level array without one has it.
pf::Ref<pf::Dictionary> baseLevel()
{
    // Stands in when no usable first level is stored, so that a resolved level still has a prefix,
    // an indent and a run-over to show.
    return pf::Dictionary::withStringKeys(
        {{QStringLiteral("prefix"), pf::str(QString())}, {QStringLiteral("indent"), pf::num(18)}, {QStringLiteral("run-over"), pf::num(36)}});
}

// The priority starts as the type's own index, so a list made wholly of these stands in type
// order: type 2 gets priority 2 and is found at row 2.
pf::Ref<pf::Dictionary> baseLocatorType(uint64_t type)
{
    return pf::Dictionary::withStringKeys({{QStringLiteral("display-separately"), yesNo(false)},
                                           {QStringLiteral("join-marks-to-ranges"), yesNo(true)},
                                           {kSortPriority, pf::num(int64_t(type))},
                                           {QStringLiteral("prefix"), pf::str(QString())},
                                           {QStringLiteral("suffix"), pf::str(QString())}});
}

// Copies the base and writes the entries of own over it, so a key in both takes own's value:
// {indent 18, run-over 36} under {indent 30} gives {indent 30, run-over 36}. Either side may be
// null. With own null the result is a plain copy, which is how the setters below get an entry they
// may change.
pf::Ref<pf::Dictionary> laidOver(const pf::Dictionary* base, const pf::Dictionary* own)
{
    // Working on a copy leaves the stored dictionary as it was; the owner may still hold it as its
    // present value.
    auto resolved = base ? base->mutableCopy() : pf::MutableDictionary::create();
    if (own)
        for (const auto& entry : *own)
            resolved->setObjectForKey(entry.value, entry.key);
    return resolved;
}

// The terminator is added before the attributes are applied, so it carries the default style as
// well.
pf::Ref<pf::AttributedString> sampleName(const QString& text)
{
    return pf::AttributedString::create(
        stringByAppendingEOT(text),
        pf::Dictionary::withStringKeys(
            {{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())},
             {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))}}));
}

// The mark number keeps the identifiers of the sample's two page locators apart: 1 gives
// "sample-1" and 2 gives "sample-2".
pf::Ref<VXIndexLocator> samplePage(int64_t page, uint64_t count, int32_t mark)
{
    return VXIndexLocator::indexLocatorWithPageRangeStartPageNumberPageCountPageNumberTypeMarkTypePrefixSuffixMarkIdentifier(
        0, page, count, 0, 0, QString(), QString(), QStringLiteral("sample-%1").arg(mark));
}

} // namespace

// The sample: records with manual locators, sub-records, a record with a
// page range and a page; with references, a record that only refers to
// another ("see") and one that refers beside its locator ("see also").
pf::Ref<pf::AttributedString> VXIndexPreviewText(const pf::Dictionary* attributes, VXParagraphDirection* direction,
                                                 bool withReferences)
{
    // A new soup for each call keeps the sample's records apart from the document's, and nothing
    // made here has to be taken back afterwards.
    pf::Ref<VXSoup> soup = VXSoup::create();
    pf::Ref<VXIndex> index = VXIndex::indexWithSoupNameIndexDisplayAttributes(soup.get(), sampleName(VXLocalizedString("Index")).get(),
                                                                             attributes);
    // Page locators are not set on the record: the generator is handed them in this map, keyed by
    // the record's soup key. Manual locators go on the record itself.
    auto locators = pf::MutableDictionary::create();
    // The parent may be the index or a record, which is how sub-records are made. The new record
    // comes back so that the caller can put more under it or refer to its key.
    const auto add = [&](VXIndexRecordContainer* parent, const QString& name, std::initializer_list<const char*> manual) {
        pf::Ref<VXIndexRecord> record = VXIndexRecord::indexRecordWithSoup(soup.get());
        record->setName(sampleName(name).get());
        parent->addRecord(record.get());
        auto list = pf::MutableArray::create();
        for (const char* content : manual)
            list->addObject(VXIndexManualLocator::initWithTypeContent(VXIndexMarkType::indexMarkTypeWithValue(0), QString::fromLatin1(content)));
        // A record without manual locators keeps its list unset instead of getting an empty one.
        if (list->count() > 0)
            record->setManualLocators(list.get());
        return record;
    };
    // The records go in out of alphabetical order and differ in shape: Fruit has sub-records and
    // no locator of its own, Fig and Banana have a locator and no sub-records.
    pf::Ref<VXIndexRecord> fruit = add(index.get(), VXLocalizedString("Fruit"), {});
    add(fruit.get(), VXLocalizedString("apple"), {"3"});
    add(fruit.get(), VXLocalizedString("pear"), {"5"});
    add(index.get(), VXLocalizedString("Fig"), {"12"});
    add(index.get(), VXLocalizedString("Banana"), {"8"});
    pf::Ref<VXIndexRecord> plum = add(index.get(), VXLocalizedString("Plum"), {});
    locators->setObjectForKey(pf::Array::withObjects({samplePage(101, 7, 1), samplePage(110, 0, 2)}), plum->soupKey());
    if (withReferences) {
        // A reference names its target by soup key, so Plum and Fruit have to be made before this
        // block.
        pf::Ref<VXIndexRecord> peach = add(index.get(), VXLocalizedString("Peach"), {});
        peach->setReferences(pf::Array::withObjects({VXIndexRecordCrossReference::directReferenceWithRecordID(plum->soupKey())}).get());
        plum->setReferences(pf::Array::withObjects({VXIndexRecordCrossReference::directReferenceWithRecordID(fruit->soupKey())}).get());
    }

    auto generator = VXIndexGenerator::create();
    generator->setIndex(index);
    generator->setLocatorsMap(locators);
    // The caller may pass no direction; the sample is then set left to right.
    generator->setBaseParagraphDirection(direction ? direction : VXParagraphDirection::leftToRight());
    return generator->generateIndex();
}

// Turns the generated text into the lines a reader would see, in one walk over its UTF-16 units:
// visible characters gather in line, and a break hands the line over. Null text gives no lines.
// The panel joins the result into the preview's accessible name.
QStringList VXIndexPreviewLines(const pf::AttributedString* text)
{
    QStringList lines;
    QString line;
    const QString characters = text ? text->string() : QString();
    // A line of blanks is dropped, so two breaks in a row give no empty entry. The buffer is
    // cleared in either case, ready for the next line.
    const auto flush = [&] {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
        line.clear();
    };
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QChar c = characters[i];
        // The order of the tests matters. The locator character is asked for first, so that no
        // later range test can drop it. Then come the breaks: carriage return, line feed,
        // paragraph and line separator. Then come units from 0x20 up, without the private-use ones
        // from F000 to F8FF and the two direction marks. Of what is left, a tab becomes a space
        // and the rest vanishes.
        const char16_t u = c.unicode();
        // A locator stands as one object character per character it shows.
        if (u == VXLiveLocatorCharacter) {
            // The search covers the full text so that run begins at the locator's first character
            // even when i is in its middle. Narrowed to i alone, the offset below would come out
            // as 0 for each character.
            pf::Range run;
            if (auto* locator = pf::as<VXLiveLocator>(text->attributeAtIndexLongestEffectiveRangeInRange(
                    xml_live_locator, uint64_t(i), &run, pf::makeRange(0, text->length())))) {
                // The unit's place in its run picks the character to show. A locator run at 20
                // that displays "110" covers 20 to 22, so i = 21 gives 1, the second "1". A unit
                // past the end of the displayed text adds nothing.
                const qsizetype at = i - qsizetype(run.location);
                if (at >= 0 && at < locator->displayText().size())
                    line += locator->displayText()[at];
            }
        } else if (u == 0x0D || u == 0x0A || u == 0x2029 || u == 0x2028)
            flush();
        else if (u >= 0x20 && !(u >= 0xF000 && u <= 0xF8FF) && u != 0x200E && u != 0x200F)
            line += c;
        else if (u == 0x09)
            line += QLatin1Char(' ');
    }
    // The last line need not end in a break, so what is still gathered is handed over here.
    flush();
    return lines;
}

namespace VXIndexDisplayTables {

// Brings whatever is stored to exactly LevelCount dictionaries, so callers may index by level
// without further tests. Null, a value that is no array, a short array and an entry of another
// type are filled in, and entries past the count are dropped. An empty dictionary above index 0
// means that the level has nothing of its own. With two levels stored, indexes 0 and 1 are kept
// and the rest are empty.
pf::Ref<pf::Array> wholeLevels(const pf::Object* stored)
{
    auto* array = pf::as<pf::Array>(stored);
    auto levels = pf::MutableArray::create();
    for (uint64_t i = 0; i < LevelCount; ++i) {
        auto* entry = array && i < array->count() ? pf::as<pf::Dictionary>(array->objectAtIndex(i)) : nullptr;
        // The stored entry itself is handed on, not a copy, so whoever wants to change it has to
        // copy it first, as levelsSettingValue() does.
        if (entry)
            levels->addObject(pf::Ref<pf::Object>(entry));
        else
            levels->addObject(i == 0 ? pf::Ref<pf::Object>(baseLevel()) : pf::Ref<pf::Object>(pf::Dictionary::create()));
    }
    return levels;
}

// Gives the level as it looks once level 0 has filled its gaps. With level 0 stored as {indent 18,
// run-over 36} and level 2 as {indent 54}, level 2 resolves to {indent 54, run-over 36}. Level 0
// itself and a level out of range give the base alone.
pf::Ref<pf::Dictionary> resolvedLevel(const pf::Object* stored, uint64_t level)
{
    pf::Ref<pf::Array> levels = wholeLevels(stored);
    auto* base = pf::as<pf::Dictionary>(levels->objectAtIndex(0));
    return laidOver(base, level > 0 && level < LevelCount ? pf::as<pf::Dictionary>(levels->objectAtIndex(level)) : nullptr);
}

// Returns a changed array and leaves the stored one alone. The value goes into the level's own
// entry, not the resolved one, so its other keys go on following level 0: an empty level 3 given
// indent 40 becomes {indent 40}. A null value or a level out of range changes nothing, but the
// filled-up array still comes back.
pf::Ref<pf::Array> levelsSettingValue(const pf::Object* stored, uint64_t level, const QString& key, const pf::Ref<pf::Object>& value)
{
    auto levels = wholeLevels(stored)->mutableCopy();
    if (level < LevelCount && value) {
        auto entry = laidOver(pf::as<pf::Dictionary>(levels->objectAtIndex(level)), nullptr)->mutableCopy();
        entry->setObjectForKey(value, key);
        levels->replaceObjectAtIndexWithObject(level, entry);
    }
    return levels;
}

// Emptying the entry is what makes the level follow level 0 again. Level 0 is left as it is, since
// it has nothing to fall back to.
pf::Ref<pf::Array> levelsClearing(const pf::Object* stored, uint64_t level)
{
    auto levels = wholeLevels(stored)->mutableCopy();
    if (level > 0 && level < LevelCount)
        levels->replaceObjectAtIndexWithObject(level, pf::Dictionary::create());
    return levels;
}

pf::Ref<pf::Array> levelsClearingAll(const pf::Object* stored)
{
    auto levels = wholeLevels(stored)->mutableCopy();
    // Starts at 1 so that the base keeps its values; the levels cleared here then resolve to it.
    for (uint64_t level = 1; level < LevelCount; ++level)
        levels->replaceObjectAtIndexWithObject(level, pf::Dictionary::create());
    return levels;
}

// Gives exactly LocatorTypeCount entries, placed by type, whose sort priorities use each row
// number from 0 to the count less one once. The row functions below depend on that one-to-one
// match. If a priority is missing, out of range or used twice, the stored order is given up as a
// whole and each type gets its own index as its priority.
pf::Ref<pf::Array> wholeLocatorTypes(const pf::Object* stored)
{
    auto* array = pf::as<pf::Array>(stored);
    std::vector<pf::Ref<pf::Dictionary>> types;
    std::vector<bool> seen(LocatorTypeCount, false);
    bool ordered = true;
    for (uint64_t i = 0; i < LocatorTypeCount; ++i) {
        auto* entry = array && i < array->count() ? pf::as<pf::Dictionary>(array->objectAtIndex(i)) : nullptr;
        types.push_back(entry ? pf::Ref<pf::Dictionary>(entry) : baseLocatorType(i));
        pf::Object* priority = types.back()->objectForKey(kSortPriority);
        // A priority that is no number becomes -1, which the range test refuses. Entries that were
        // filled in take part too: in a list of three, stored priorities 2 and 0 with the third
        // entry missing clash, because the filled-in type 2 brings priority 2 as well, and the
        // rows become 0, 1, 2.
        const int64_t p = pf::as<pf::Number>(priority) ? pf::integerValue(priority) : -1;
        if (p < 0 || p >= int64_t(LocatorTypeCount) || seen[size_t(p)])
            ordered = false;
        else
            seen[size_t(p)] = true;
    }
    auto whole = pf::MutableArray::create();
    for (uint64_t i = 0; i < LocatorTypeCount; ++i) {
        if (ordered) {
            whole->addObject(types[i]);
            continue;
        }
        // Renumbering works on a copy, so the stored entry stays as it was and the new one keeps
        // its other values.
        auto entry = types[i]->mutableCopy();
        entry->setObjectForKey(pf::num(int64_t(i)), kSortPriority);
        whole->addObject(entry);
    }
    return whole;
}

// Rows show the types by sort priority, so this looks for the type whose priority is the row.
// Priorities 1, 0, 2 put type 1 at row 0 and type 0 at row 1. A row out of range finds nothing and
// gives type 0.
uint64_t locatorTypeAtRow(const pf::Object* stored, uint64_t row)
{
    pf::Ref<pf::Array> types = wholeLocatorTypes(stored);
    for (uint64_t i = 0; i < types->count(); ++i)
        if (auto* type = pf::as<pf::Dictionary>(types->objectAtIndex(i)); type && pf::integerValue(type->objectForKey(kSortPriority)) == int64_t(row))
            return i;
    return 0;
}

// Entries are stored by type, so the row is turned into a type first. The lookup reads the array
// that was just filled up, so the order it sees is the one that is written back. A row out of
// range or a null value leaves the entries unchanged.
pf::Ref<pf::Array> locatorTypesSettingValue(const pf::Object* stored, uint64_t row, const QString& key, const pf::Ref<pf::Object>& value)
{
    auto types = wholeLocatorTypes(stored)->mutableCopy();
    if (row < LocatorTypeCount && value) {
        const uint64_t at = locatorTypeAtRow(types.get(), row);
        auto entry = laidOver(pf::as<pf::Dictionary>(types->objectAtIndex(at)), nullptr)->mutableCopy();
        entry->setObjectForKey(value, key);
        types->replaceObjectAtIndexWithObject(at, entry);
    }
    return types;
}

// Here to names a gap, not a row: the gap before row to, counted while the moved row is still in
// place. Gaps from and from + 1 are the row's own two edges, so they give null, as values out of
// range do, and the caller then has nothing to write.
pf::Ref<pf::Array> locatorTypesMoving(const pf::Object* stored, uint64_t from, uint64_t to)
{
    if (from >= LocatorTypeCount || to > LocatorTypeCount || to == from || to == from + 1)
        return nullptr;
    pf::Ref<pf::Array> types = wholeLocatorTypes(stored);
    auto moved = pf::MutableArray::create();
    for (uint64_t i = 0; i < types->count(); ++i) {
        auto entry = laidOver(pf::as<pf::Dictionary>(types->objectAtIndex(i)), nullptr)->mutableCopy();
        const uint64_t p = uint64_t(pf::integerValue(entry->objectForKey(kSortPriority)));
        // From row 1 to gap 4, priority 1 becomes 3, while 2 and 3 become 1 and 2. From row 3 to
        // gap 1, priority 3 becomes 1, while 1 and 2 become 2 and 3. Rows outside the span keep
        // their number, so the priorities stay one-to-one.
        uint64_t now = p;
        if (p == from)
            now = from < to ? to - 1 : to;
        else if (from < to && p > from && p < to)
            now = p - 1;
        else if (to < from && p >= to && p < from)
            now = p + 1;
        // The entry stays at its index, because the index is its type; a move changes nothing but
        // priorities.
        entry->setObjectForKey(pf::num(int64_t(now)), kSortPriority);
        moved->addObject(entry);
    }
    return moved;
}

} // namespace VXIndexDisplayTables

namespace VXIndexReferenceFormats {

// The positions are relied on elsewhere: the panel's captions, accessible names and field rows use
// the same index, and adjustFormats() takes the last one for the same-name format. An index out of
// range gives an empty key.
QString key(int which)
{
    static const char* const keys[Count] = {"index-xref-from-main-format", "index-xref-from-sub-format",
                                            "index-xref-to-main-format", "index-xref-to-sub-format",
                                            "index-xref-to-sub-same-name-format"};
    return which >= 0 && which < Count ? QString::fromLatin1(keys[which]) : QString();
}

// Formats 0 and 1, for the place a reference stands in, take its body; formats 2 to 4, for what it
// points to, take names. The super name is kept to 3 and 4, the two for sub-records. Free text and
// the end mark are accepted whatever the key, and a type not listed is refused.
bool allowsElementType(const QString& formatKey, int32_t type)
{
    using Element = VXIndexRecordReferenceFormatElement;
    switch (type) {
    case Element::FreeText:
    case Element::EndOfText:
        return true;
    case Element::ReferenceBody:
        return formatKey == key(0) || formatKey == key(1);
    case Element::RecordName:
        return formatKey == key(2) || formatKey == key(3) || formatKey == key(4);
    case Element::SuperName:
        return formatKey == key(3) || formatKey == key(4);
    default:
        return false;
    }
}

// Puts the candidates through allowsElementType(), so the pop-up offers nothing its field would
// turn down: key(0) yields the reference body, key(2) the record name, key(3) the record name and
// the super name.
std::vector<pf::Ref<VXIndexFormatElement>> insertableElements(const QString& formatKey)
{
    std::vector<pf::Ref<VXIndexFormatElement>> elements;
    for (int32_t type : {VXIndexRecordReferenceFormatElement::ReferenceBody, VXIndexRecordReferenceFormatElement::RecordName,
                         VXIndexRecordReferenceFormatElement::SuperName})
        if (allowsElementType(formatKey, type))
            elements.push_back(VXIndexRecordReferenceFormatElement::formatElementWithTypeCharacterAttributesText(type, nullptr, QString()));
    return elements;
}

} // namespace VXIndexReferenceFormats

namespace {

// A format field placed in its page, in its frame view with the insert
// pop-up.
template <class Editor>
Editor* addFormatEditor(pf::ui::View& page, const pf::Rect& frame, const char* name)
{
    // The page owns the field from here on, and the pointer handed back holds as long as the page
    // does. The field is embedded after this, when it already has its parent.
    auto* made = static_cast<Editor*>(page.addSubview(std::make_unique<Editor>(frame)));
    made->setAccessibleName(VXLocalizedString(name));
    made->embed();
    return made;
}

} // namespace

// A one-column list of titles, one row selected, bold rows standing for
// values of their own.
class VXIndexDisplayAttributesSelectorList : public VXNewTableViewDataSource {
public:
    // Asked anew at each query instead of cached, so a reload shows the owner's present state.
    // While it is unset the list counts as empty.
    std::function<QStringList()> titles;
    std::function<bool(uint64_t)> bold;
    std::function<void(uint64_t)> chosen;
    // Control+Up and Control+Down move the selected row, when set.
    std::function<void(bool up)> moved;
    // A row dragged to another place in the list, put before the row `to`
    // (the row count for after the last), when set.
    std::function<void(uint64_t from, uint64_t to)> dropped;
    VXSidePaneList list;
    static const QString& dragType()
    {
        static const QString type = QStringLiteral("VXIndexDisplayAttributesRowDragType");
        return type;
    }

    // A negative row clears the selection. Before the table is installed this does nothing.
    void reload(int64_t selected)
    {
        if (VXNewTableView* table = list.table()) {
            table->reloadData();
            table->setSelection(selected >= 0 ? VXIndexSet{uint64_t(selected)} : VXIndexSet{});
        }
    }
    QStringList allTitles() const { return titles ? titles() : QStringList(); }
    uint64_t rowCountInTableView(VXNewTableView&) override { return uint64_t(allTitles().size()); }
    double rowHeightForRowIndexFittingWidthTableView(uint64_t, double, VXNewTableView&) override { return 20; }
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView&) override
    {
        // The titles are read again for each cell and may have become fewer since the table
        // counted its rows, so a row past the end gets an empty label.
        const QStringList all = allTitles();
        const QString title = row < uint64_t(all.size()) ? all[qsizetype(row)] : QString();
        auto label = std::make_unique<VXLabelView>(pf::makeRect(0, 0, 120, 18), title, 12, bold && bold(row));
        label->setAccessibleName(title);
        // A click on the text is the row's: the cell hands it to the table.
        label->setIgnoresMouseEvents(true);
        auto cell = std::make_unique<VXNewTableViewCellView>(pf::makeRect(0, 0, 120, 20));
        cell->setMinContentWidth(60);
        cell->setContentView(std::move(label));
        return cell;
    }
    uint64_t indentLevelForRowTableView(uint64_t, VXNewTableView&) override { return 0; }
    // One row at a time, and always one.
    VXIndexSet filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView& table) override
    {
        // An empty proposal would leave the panel without a row to edit, so the present selection
        // is kept.
        if (proposed.empty())
            return table.selection();
        // The first proposed row that is not selected yet wins, so trying to extend the selection
        // moves it: with {2} selected, {2, 5} gives {5}. If the proposal holds no new row, its
        // first one is taken.
        for (uint64_t row : proposed)
            if (!table.selection().count(row))
                return {row};
        return {*proposed.begin()};
    }
    // Returning false leaves the key to the table, so arrows without the modifier are not taken
    // from it. The combination counts as handled even when the row has nowhere to go, as at either
    // end of the list.
    bool keyDownForTableView(const pf::ui::KeyEvent& event, VXNewTableView&) override
    {
        const bool control = event.modifiers & pf::ui::ModifierCommand;
        const bool other = event.modifiers & (pf::ui::ModifierShift | pf::ui::ModifierOption);
        if (!moved || !control || other || (event.key != pf::ui::Key::Up && event.key != pf::ui::Key::Down))
            return false;
        moved(event.key == pf::ui::Key::Up);
        return true;
    }
    void tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet&, const VXIndexSet& to) override
    {
        // An emptied selection is not passed on, so the panel keeps the row it has.
        if (!to.empty() && chosen)
            chosen(*to.begin());
    }

    // ---- dragging a row within the list
    bool implementsWriteToDragPasteboard() const override { return bool(dropped); }
    // The drag carries the row number as decimal text under a type of its own. The board is
    // cleared first, so a drag of several rows leaves no old number behind and draggedRow() finds
    // nothing on it.
    void tableViewWriteToDragPasboardForRowIndexes(VXNewTableView&, pf::ui::Pasteboard& board, const VXIndexSet& rows) override
    {
        board.clearContents();
        if (rows.size() == 1)
            board.setStringForType(QString::number(*rows.begin()), dragType());
    }
    // Dragging is open to a list that sets dropped. The locator types do; the levels do not,
    // though both lists would use the same drag type.
    bool implementsAcceptDrop() const override { return bool(dropped); }
    VXNewTableViewDropPosition validateDropPositionWithDragPasteboard(VXNewTableViewDropPosition position,
                                                                      const pf::ui::Pasteboard& board) override
    {
        const std::optional<uint64_t> from = draggedRow(board);
        if (!from)
            return VXNewTableViewDropPositionNone;
        // Between rows only: a drop onto a row goes above it.
        if (position.relativePosition == 2)
            position.relativePosition = 1;
        // The list is flat, so a deeper drop position is brought back to the outermost level.
        position.indentLevel = 0;
        // A relative position of 1 means above the row and 3 below it, so 3 adds one to reach the
        // gap: below row 3 is gap 4. When row 1 is dragged, gap 1 and gap 2 are its own two edges
        // and would leave it in place, so they are refused.
        const uint64_t to = position.row + (position.relativePosition == 3 ? 1 : 0);
        return to == *from || to == *from + 1 ? VXNewTableViewDropPositionNone : position;
    }
    bool acceptDropAtPositionPasteboard(VXNewTableViewDropPosition position, const pf::ui::Pasteboard& board) override
    {
        const std::optional<uint64_t> from = draggedRow(board);
        if (!from || !dropped)
            return false;
        // The gap is worked out again from the position passed in. A position on the row (2) adds
        // nothing, so here too it counts as above the row.
        const uint64_t to = position.row + (position.relativePosition == 3 ? 1 : 0);
        if (to == *from || to == *from + 1)
            return false;
        dropped(*from, to);
        return true;
    }

private:
    // The row a drag from this list carries; none for anything else.
    std::optional<uint64_t> draggedRow(const pf::ui::Pasteboard& board) const
    {
        // A text that is no number and a row past the present titles both give none, so callers
        // may use the result as an index without a further test.
        bool ok = false;
        const uint64_t row = board.stringForType(dragType()).toULongLong(&ok);
        if (!ok || row >= uint64_t(allTitles().size()))
            return std::nullopt;
        return row;
    }
};

// Keeps a list's data source while its table lives: the table, in the
// host's window, may outlive the panel, or the panel the table.
class VXIndexDisplayAttributesListKeeper : public pf::ui::View {
public:
    explicit VXIndexDisplayAttributesListKeeper(std::shared_ptr<VXIndexDisplayAttributesSelectorList> kept)
        : pf::ui::View(pf::makeRect(0, 0, 0, 0)), kept_(std::move(kept))
    {
    }

private:
    // Shared with the panel, so the list goes when both this view and the panel have let go of it.
    // The table is given a plain pointer and depends on that.
    std::shared_ptr<VXIndexDisplayAttributesSelectorList> kept_;
};

// The owner is called without a null test throughout, so it has to be given and has to stay for as
// long as the panel is in use.
VXIndexDisplayAttributesPanel::VXIndexDisplayAttributesPanel(VXIndexDisplayAttributesPanelOwner* owner) : owner_(owner) {}

VXIndexDisplayAttributesPanel::~VXIndexDisplayAttributesPanel()
{
    // The lists may outlive the panel in the window: they stop asking it.
    for (auto* list : {levels_.get(), types_.get()})
        if (list) {
            // Taking away titles also closes the way for drops: the list then counts no rows,
            // draggedRow() finds none, and dropped is not called.
            list->titles = nullptr;
            list->bold = nullptr;
            list->chosen = nullptr;
            list->moved = nullptr;
        }
}

// Builds the whole tree in one pass and hands it to the caller, who owns it. The panel keeps plain
// pointers to the controls inside, which its other methods use. Positions count from the bottom,
// so a control with a larger y stands higher on its page.
std::unique_ptr<pf::ui::View> VXIndexDisplayAttributesPanel::makeView()
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Both helpers take left-to-right positions and mirror them when needed, this one across the
    // panel and inPage across the 330 units left of the preview. Mirrored in a page, a caption at
    // x 20 of width 140 lands at 330 - 20 - 140 = 170, and its field at x 170 of width 60 lands at
    // 100, so the two keep their order.
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kWidth - x - w : x, y, w, h); };
    // Within a page: the column left of the preview, mirrored in itself.
    const auto inPage = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kPreviewX - x - w : x, y, w, h); };
    auto root = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, kWidth, kHeight));
    // Cleared so that a second call does not keep the pages of an earlier tree. The six pages
    // share one frame and lie on top of one another; showPage() hides the ones not chosen.
    pages_.clear();
    for (int i = 0; i < 6; ++i)
        pages_.push_back(root->addSubview(std::make_unique<pf::ui::View>(place(0, 0, kPreviewX, kPageHeight))));
    // The helpers below capture this variable by reference. Setting it to the next page is what
    // sends the controls that follow there.
    pf::ui::View* page = pages_[0];
    const auto label = [&](double y, const char* text, bool bold = false) {
        return static_cast<VXLabelView*>(page->addSubview(std::make_unique<VXLabelView>(inPage(10, y, 300, 18), VXLocalizedString(text), 12, bold)));
    };
    // The box reaches to x 310 whatever its start, so a row with something beside it sets a
    // narrower frame afterwards. The radio argument changes the kind of button; that one of the
    // pair is on and the other off is the work of adjust().
    const auto checkbox = [&](double x, double y, const char* title, bool radio = false) {
        auto made = std::make_unique<VXCheckboxButton>(inPage(x, y, 310 - x, 22), VXLocalizedString(title));
        made->setRadio(radio);
        made->setAccessibleName(VXLocalizedString(title));
        return static_cast<VXCheckboxButton*>(page->addSubview(std::move(made)));
    };
    const auto field = [&](double y, const char* title, const QString& key) {
        page->addSubview(std::make_unique<VXLabelView>(inPage(20, y + 2, 140, 18), VXLocalizedString(title), 12, false));
        auto* made = static_cast<pf::ui::TextField*>(page->addSubview(std::make_unique<pf::ui::TextField>(inPage(170, y, 60, 22))));
        made->setAccessibleName(VXLocalizedString(title));
        // Writes at each change of the text. If the write leads back to adjust(), the block keeps
        // it from setting the text of the field being typed in, while the preview is still
        // rebuilt.
        made->textDidChange = [this, made, key] {
            blockAdjusting();
            setString(key, made->stringValue());
            unblockAdjusting();
        };
        return made;
    };
    const auto caption = [&](double x, double y, double w, const char* text) {
        return static_cast<VXLabelView*>(page->addSubview(std::make_unique<VXLabelView>(inPage(x, y + 2, w, 18), VXLocalizedString(text), 12, false)));
    };
    const auto button = [&](double x, double y, double w, const char* title, std::function<void()> act) {
        auto* made = static_cast<VXBlockBasedButton*>(page->addSubview(VXMakePanelButton(inPage(x, y, w, 24), VXLocalizedString(title), false, std::move(act))));
        made->setAccessibleName(VXLocalizedString(title));
        return made;
    };
    const auto popup = [&](double x, double y, double w, const char* name) {
        auto* made = static_cast<pf::ui::PopUpButton*>(page->addSubview(std::make_unique<pf::ui::PopUpButton>(inPage(x, y, w, 24))));
        made->setAccessibleName(VXLocalizedString(name));
        return made;
    };
    // Writes when editing ends, not while typing, so the 1 of a half-typed 18 does not reach the
    // owner. Adjusting is not blocked here, so adjust() may put the value as stored back into the
    // field.
    const auto number = [&](double x, double y, const char* name, std::function<void(double)> changed) {
        auto* made = static_cast<pf::ui::TextField*>(page->addSubview(std::make_unique<pf::ui::TextField>(inPage(x, y, 60, 22))));
        made->setAccessibleName(VXLocalizedString(name));
        made->didEndEditing = [made, changed] { changed(double(made->floatValue())); };
        return made;
    };
    // The list is made, and a keeper for it placed in the page, before the table is given a plain
    // pointer to it. The reference stands for the panel's own member, so that is set here as well.
    const auto selector = [&](std::shared_ptr<VXIndexDisplayAttributesSelectorList>& list, const pf::Rect& frame, const char* name) {
        list = std::make_shared<VXIndexDisplayAttributesSelectorList>();
        page->addSubview(std::make_unique<VXIndexDisplayAttributesListKeeper>(list));
        list->list.install(*page, frame, [&](VXNewTableView& table) {
            table.setLeadingCellMargin(4);
            table.setDataSource(list.get());
        });
        list->list.table()->setAccessibleName(VXLocalizedString(name));
    };

    // The button arrives with a provisional frame and gets its mirrored place here. Its callback
    // receives the button and reads the new attributes from it.
    const auto attributesButton = [&](std::unique_ptr<VXAttributesButton> made, double x, double y, double w, const char* name,
                                      std::function<void(VXAttributesButton&)> changed) {
        made->setFrame(inPage(x, y, w, 26));
        made->setAccessibleName(VXLocalizedString(name));
        made->setAction(std::move(changed));
        return static_cast<VXAttributesButton*>(page->addSubview(std::move(made)));
    };
    const auto characterButton = [&](double x, double y, double w, const char* name, std::function<void(VXAttributesButton&)> changed) {
        return attributesButton(std::make_unique<VXCharacterAttributesButton>(pf::makeRect(0, 0, w, 26)), x, y, w, name, std::move(changed));
    };
    const auto paragraphButton = [&](double x, double y, double w, const char* name, std::function<void(VXAttributesButton&)> changed) {
        return attributesButton(std::make_unique<VXParagraphAttributesButton>(pf::makeRect(0, 0, w, 26)), x, y, w, name, std::move(changed));
    };

    // ---- General
    label(278, "Grouping", true);
    group_ = checkbox(20, 254, "Group by initial letter");
    // The click flips what the owner holds, not what the box shows; adjust() then brings the box
    // in line.
    group_->setAction([this](VXBlockBasedButton&) { setFlag(kGroupOn, !flag(kGroupOn)); });
    separateLine_ = checkbox(20, 232, "Group heading on a line of its own");
    separateLine_->setAction([this](VXBlockBasedButton&) { setFlag(kGroupSeparateLine, !flag(kGroupSeparateLine)); });

    label(206, "Sub-records", true);
    indented_ = checkbox(20, 182, "Indented", true);
    // Layout type 0 is the indented one and 1 the run-in one. adjust() sets the two radios as
    // opposites by the same numbers.
    indented_->setAction([this](VXBlockBasedButton&) {
        owner_->setIndexDisplayAttributeForKey(pf::Ref<pf::Object>(VXIndexLayoutType::indexLayoutTypeWithValue(0)), kLayoutType);
    });
    runIn_ = checkbox(100, 182, "Run-in", true);
    runIn_->setAction([this](VXBlockBasedButton&) {
        owner_->setIndexDisplayAttributeForKey(pf::Ref<pf::Object>(VXIndexLayoutType::indexLayoutTypeWithValue(1)), kLayoutType);
    });
    // The two choices and the level side by side.
    indented_->setFrame(inPage(20, 182, 78, 22));
    // The checkbox helper would have made the first choice 290 wide, across its neighbours. At 78
    // the first ends at 98 and the second at 178, short of the pop-up at 180.
    runIn_->setFrame(inPage(100, 182, 78, 22));
    // Level n + 1 and below run in; 0 runs in the records of a group too.
    runInFromLevel_ = popup(180, 181, 130, "Run in from level");
    // The item's index is the value stored, and its title names a level one higher: index 1 reads
    // "From level 2", index 9 "From level 10".
    for (int32_t level = 0; level <= 9; ++level)
        runInFromLevel_->menu().addItemWithTitle(level == 0 ? VXLocalizedString("All levels") : VXLocalizedStringWithFormat("From level %@", QString::number(level + 1)));
    runInFromLevel_->action = [this](pf::ui::PopUpButton& popup) {
        // An index outside the menu is not written, so this control stores nothing that adjust()
        // could not show again.
        const int chosen = popup.indexOfSelectedItem();
        if (chosen >= 0 && chosen <= 9)
            owner_->setIndexDisplayAttributeForKey(pf::num(chosen), kRunInFromLevel);
    };
    indentMajor_ = checkbox(20, 160, "Indent run-in records below the first");
    indentMajor_->setAction([this](VXBlockBasedButton&) { setFlag(kIndentMajor, !flag(kIndentMajor)); });
    // Indented, the first sub-record may still run in after its record.
    runInFirst_ = checkbox(20, 138, "Run in the first sub-record");
    // Narrowed from 290 to 200 to leave room for the separator field at x 250.
    runInFirst_->setFrame(inPage(20, 138, 200, 22));
    runInFirst_->setAction([this](VXBlockBasedButton&) { setFlag(kRunInFirst, !flag(kRunInFirst)); });
    runInFirstSeparator_ = textField(*page, 250, 138, 60, "After the record", [this](const QString& text) { setString(kRunInFirstSeparator, text); });
    runInSeparator_ = field(116, "Between run-ins:", kRunInSeparator);
    runInSeparatorNoLocators_ = field(94, "After no locators:", kRunInSeparatorNoLocators);

    label(70, "Page locators", true);
    page->addSubview(std::make_unique<VXLabelView>(inPage(20, 50, 140, 18), VXLocalizedString("Page ranges:"), 12, false));
    abbreviation_ = popup(170, 47, 140, "Page ranges");
    // Items go in by rising value from 0, so an item's index can be used as the type and back
    // without a table. The sorting and handling menus work the same way.
    for (int32_t type = 0; type <= 3; ++type)
        abbreviation_->menu().addItemWithTitle(VXIndexLocatorRangeAbbreviationType::indexLocatorAbbreviationTypeWithValue(type)->stringDescription());
    abbreviation_->action = [this](pf::ui::PopUpButton& popup) {
        const int chosen = popup.indexOfSelectedItem();
        if (chosen >= 0 && chosen <= 3)
            owner_->setIndexDisplayAttributeForKey(
                pf::Ref<pf::Object>(VXIndexLocatorRangeAbbreviationType::indexLocatorAbbreviationTypeWithValue(chosen)), kAbbreviation);
    };
    separator_ = field(25, "Between locators:", kLocatorSeparator);
    rangeSeparator_ = field(2, "Within a range:", kRangeSeparator);

    // ---- Sorting
    page = pages_[1];
    label(278, "Sorting", true);
    caption(20, 252, 140, "Language:");
    language_ = static_cast<VXTextLanuagePopup*>(page->addSubview(std::make_unique<VXTextLanuagePopup>(inPage(120, 250, 190, 24))));
    language_->setAccessibleName(VXLocalizedString("Sorting language"));
    language_->action = [this](pf::ui::PopUpButton&) {
        // A choice that is no text language is ignored, and the language held stays.
        if (pf::Object* language = language_->textLanguage(); pf::as<VXTextLanguage>(language))
            owner_->setIndexDisplayAttributeForKey(pf::Ref<pf::Object>(language), kLanguage);
    };
    caption(20, 224, 140, "Sort:");
    sorting_ = popup(170, 222, 140, "Sort");
    for (int32_t type = 0; type <= 2; ++type)
        sorting_->menu().addItemWithTitle(VXIndexSortingType::enumClassInfo().displayNameOfValue(type));
    sorting_->action = [this](pf::ui::PopUpButton& popup) {
        const int chosen = popup.indexOfSelectedItem();
        if (chosen >= 0 && chosen <= 2)
            owner_->setIndexDisplayAttributeForKey(pf::Ref<pf::Object>(VXIndexSortingType::indexSortingTypeWithValue(chosen)), kSortingType);
    };
    caption(20, 198, 100, "Group heading:");
    groupFormat_ = addFormatEditor<VXIndexGroupFormatEditor>(*page, inPage(120, 194, 190, kFormatFieldHeight), "Group heading");
    groupFormat_->setPopupElements({pf::make<VXIndexGroupFormatElement>(VXIndexGroupFormatElement::GroupLetter, nullptr, QString())});
    // Without a format to read, nothing is written. writeTyped() blocks adjusting, so the field is
    // not set again from what was just entered in it.
    groupFormat_->formatDidChange = [this] {
        if (pf::Ref<VXIndexGroupFormat> format = groupFormat_->getFormat())
            writeTyped(pf::Ref<pf::Object>(format), kGroupFormat);
    };
    label(168, "Numbers and symbols", true);
    handling_ = popup(20, 144, 290, "Numbers and symbols");
    for (int32_t type = 0; type <= 4; ++type)
        handling_->menu().addItemWithTitle(VXIndexNumbersAndSymbolsGroupHandlingType::enumClassInfo().displayNameOfValue(type));
    handling_->action = [this](pf::ui::PopUpButton& popup) {
        const int chosen = popup.indexOfSelectedItem();
        if (chosen >= 0 && chosen <= 4)
            owner_->setIndexDisplayAttributeForKey(
                pf::Ref<pf::Object>(VXIndexNumbersAndSymbolsGroupHandlingType::indexNumbersAndSymbolsGroupHandlingTypeWithValue(chosen)), kHandling);
    };
    // This title and field and the pair after them have no fixed meaning: adjustSorting() names,
    // fills and hides them by the handling chosen.
    special1Title_ = label(122, "");
    special1_ = textField(*page, 20, 100, 290, "Numbers Group Heading", [this](const QString& text) {
        // The key is looked up when the text changes, not when the field is made, because the same
        // field writes the numbers heading under handling 1 and the symbols heading under handling
        // 2.
        if (const QString key = specialHeadingKey(0); !key.isEmpty())
            setAttributed(key, text);
    });
    special2Title_ = label(78, "");
    special2_ = textField(*page, 20, 56, 290, "Symbols Group Heading", [this](const QString& text) {
        if (const QString key = specialHeadingKey(1); !key.isEmpty())
            setAttributed(key, text);
    });

    caption(20, 32, 290, "Group heading paragraphs:");
    groupParagraph_ = paragraphButton(20, 4, 290, "Group heading paragraphs",
                                      [this](VXAttributesButton& sender) { owner_->setIndexDisplayAttributeForKey(sender.attributes(), kGroupParagraph); });

    // ---- Levels
    page = pages_[2];
    selector(levels_, inPage(10, 92, 110, 204), "Levels");
    // Titles count from 1 and rows from 0, so row 0 reads "Level 1" and is the base the other
    // levels are laid over.
    levels_->titles = [] {
        QStringList titles;
        for (uint64_t level = 1; level <= VXIndexDisplayTables::LevelCount; ++level)
            titles << VXLocalizedStringWithFormat("Level %@", QString::number(level));
        return titles;
    };
    // The base level is bold at all times, as its values stand for themselves. Another level turns
    // bold once its own entry holds something, whatever the key.
    levels_->bold = [this](uint64_t row) {
        if (row == 0)
            return true;
        const auto held = owner_->indexDisplayAttributeForKey(kLevels);
        pf::Ref<pf::Array> levels = VXIndexDisplayTables::wholeLevels(held.get());
        auto* entry = pf::as<pf::Dictionary>(levels->objectAtIndex(size_t(row)));
        return entry && !entry->isEmpty();
    };
    levels_->chosen = [this](uint64_t row) { selectLevel(int64_t(row)); };
    caption(130, 272, 60, "Prefix:");
    levelPrefix_ = textField(*page, 190, 270, 120, "Level prefix", [this](const QString& text) {
        setLevelValue(QStringLiteral("prefix"), pf::str(text));
        // This callback runs with adjusting blocked, so adjust() would not reach the list. It is
        // reloaded here because a first value of its own turns the level's row bold.
        levels_->reload(level_);
    });
    caption(130, 244, 60, "Indent:");
    // A negative indent is stored as 0, while the run-over below is stored as typed.
    levelIndent_ = number(190, 242, "Level indent", [this](double value) { setLevelValue(QStringLiteral("indent"), pf::num(std::max(0.0, value))); });
    caption(130, 216, 60, "Run-over:");
    levelRunOver_ = number(190, 214, "Level run-over", [this](double value) { setLevelValue(QStringLiteral("run-over"), pf::num(value)); });
    caption(130, 188, 60, "Text:");
    levelText_ = characterButton(130, 160, 180, "Level text", [this](VXAttributesButton& sender) {
        setLevelValue(kCharacterAttributes, sender.attributes());
        levels_->reload(level_);
    });
    clearLevel_ = button(130, 126, 180, "Clear Level", [this] { clearCurrentLevel(); });
    clearAllLevels_ = button(130, 96, 180, "Clear All Levels", [this] { clearAllLevels(); });
    lastLevelOn_ = checkbox(10, 62, "Indent the last level apart");
    lastLevelOn_->setAction([this](VXBlockBasedButton&) { setFlag(kLastLevelOn, !flag(kLastLevelOn)); });
    caption(20, 34, 60, "Indent:");
    // The two last-level values are attributes of their own at the owner's top level, so they do
    // not go through setLevelValue().
    lastLevelIndent_ = number(80, 32, "Last level indent", [this](double value) {
        owner_->setIndexDisplayAttributeForKey(pf::num(value), kLastLevelIndent);
    });
    caption(150, 34, 70, "Run-over:");
    lastLevelRunOver_ = number(225, 32, "Last level run-over", [this](double value) {
        owner_->setIndexDisplayAttributeForKey(pf::num(value), kLastLevelRunOver);
    });

    // ---- Locators
    page = pages_[3];
    selector(types_, inPage(10, 40, 130, 256), "Locator types");
    // The order of the rows comes from the stored priorities, so the titles are worked out from
    // the owner at each request and follow a move.
    types_->titles = [this] {
        const auto held = owner_->indexDisplayAttributeForKey(kLocatorTypes);
        QStringList titles;
        for (uint64_t row = 0; row < VXIndexDisplayTables::LocatorTypeCount; ++row)
            titles << VXIndexMarkType::enumClassInfo().displayNameOfValue(int32_t(VXIndexDisplayTables::locatorTypeAtRow(held.get(), row)));
        return titles;
    };
    // Type 0 stays plain here, unlike Level 1 in the other list. For the rest, bold stands for
    // text attributes of their own; a prefix or suffix does not count.
    types_->bold = [this](uint64_t row) {
        const auto held = owner_->indexDisplayAttributeForKey(kLocatorTypes);
        const uint64_t type = VXIndexDisplayTables::locatorTypeAtRow(held.get(), row);
        pf::Ref<pf::Array> types = VXIndexDisplayTables::wholeLocatorTypes(held.get());
        auto* entry = pf::as<pf::Dictionary>(types->objectAtIndex(size_t(type)));
        return type != 0 && entry && entry->objectForKey(kCharacterAttributes);
    };
    types_->chosen = [this](uint64_t row) { selectLocatorTypeRow(int64_t(row)); };
    types_->moved = [this](bool up) { moveSelectedLocatorType(up); };
    types_->dropped = [this](uint64_t from, uint64_t to) { moveLocatorType(from, to); };
    // The list answers the table's two drag questions by whether dropped is set, so the drag type
    // is registered after that.
    types_->list.table()->registerForDraggedTypes({VXIndexDisplayAttributesSelectorList::dragType()});
    types_->list.table()->viewDidMoveToSuperview();
    moveTypeUp_ = button(10, 8, 62, "Up", [this] { moveSelectedLocatorType(true); });
    moveTypeDown_ = button(78, 8, 62, "Down", [this] { moveSelectedLocatorType(false); });
    caption(150, 272, 60, "Prefix:");
    typePrefix_ = textField(*page, 210, 270, 100, "Locator prefix", [this](const QString& text) { setTypeValue(QStringLiteral("prefix"), pf::str(text)); });
    caption(150, 244, 60, "Suffix:");
    typeSuffix_ = textField(*page, 210, 242, 100, "Locator suffix", [this](const QString& text) { setTypeValue(QStringLiteral("suffix"), pf::str(text)); });
    displaySeparately_ = checkbox(150, 212, "Show apart");
    // Turns over the flag of the type at the selected row. A flag missing from the entry reads as
    // off, so the first click then stores yes.
    displaySeparately_->setAction([this](VXBlockBasedButton&) {
        setTypeValue(QStringLiteral("display-separately"), yesNo(!typeFlag(QStringLiteral("display-separately"))));
    });
    caption(150, 160, 60, "Text:");
    typeText_ = characterButton(150, 132, 160, "Locator text", [this](VXAttributesButton& sender) {
        setTypeValue(kCharacterAttributes, sender.attributes());
        types_->reload(typeRow_);
    });
    clearType_ = button(150, 98, 160, "Clear Type", [this] { clearCurrentType(); });
    clearAllTypes_ = button(150, 68, 160, "Clear All Types", [this] { clearAllTypes(); });
    joinRanges_ = checkbox(150, 188, "Join into ranges");
    joinRanges_->setAction([this](VXBlockBasedButton&) {
        setTypeValue(QStringLiteral("join-marks-to-ranges"), yesNo(!typeFlag(QStringLiteral("join-marks-to-ranges"))));
    });

    // ---- Cross-references, and the index's own text
    page = pages_[4];
    label(278, "Cross-references", true);
    caption(20, 256, 140, "See prefix:");
    seePrefix_ = textField(*page, 170, 254, 140, "See prefix", [this](const QString& text) { setAttributed(kSeePrefix, text); });
    caption(20, 232, 140, "See also prefix:");
    seeAlsoPrefix_ = textField(*page, 170, 230, 140, "See also prefix", [this](const QString& text) { setAttributed(kSeeAlsoPrefix, text); });
    // Each format a caption over a field of the column's width, wide
    // enough for its tokens; the capitalizing checkboxes beside the
    // captions of the two formats they apply to, and the same-name
    // checkbox the caption of its format.
    const char* formatTitles[VXIndexReferenceFormats::Count] = {"After a record:", "After a sub-record:", "To a record:",
                                                                "To a sub-record:", nullptr};
    const char* formatNames[VXIndexReferenceFormats::Count] = {"Reference after a record", "Reference after a sub-record",
                                                               "Reference to a record", "Reference to a sub-record",
                                                               "Reference to a sub-record of the same name"};
    // A caption stands 24 above its field. The field at 186 has its caption at 210, the height of
    // the first Capitalize box, and the one at 142 has it at 166, the height of the second.
    const double formatRows[VXIndexReferenceFormats::Count] = {186, 142, 98, 54, 10};
    for (int which = 0; which < VXIndexReferenceFormats::Count; ++which) {
        // This key and the editor are captured by value in the callbacks below: both belong to one
        // pass of the loop, and the callbacks run after it has ended.
        const QString key = VXIndexReferenceFormats::key(which);
        if (formatTitles[which])
            caption(20, formatRows[which] + 24, 140, formatTitles[which]);
        auto* editor = addFormatEditor<VXIndexRecordReferenceFormatEditor>(*page, inPage(20, formatRows[which], 290, kFormatFieldHeight), formatNames[which]);
        editor->allowsElementType = [key](int32_t type) { return VXIndexReferenceFormats::allowsElementType(key, type); };
        editor->setPopupElements(VXIndexReferenceFormats::insertableElements(key));
        editor->formatDidChange = [this, editor, key] {
            if (pf::Ref<VXIndexRecordReferenceFormat> format = editor->getFormat())
                writeTyped(pf::Ref<pf::Object>(format), key);
        };
        referenceFormats_[which] = editor;
    }
    capitalizeMain_ = checkbox(170, 210, "Capitalize");
    // Both boxes show the same title, so the accessible names have to tell them apart.
    capitalizeMain_->setAccessibleName(VXLocalizedString("Capitalize after a record"));
    capitalizeMain_->setAction([this](VXBlockBasedButton&) { setFlag(kCapitalizeMain, !flag(kCapitalizeMain)); });
    capitalizeSub_ = checkbox(170, 166, "Capitalize");
    capitalizeSub_->setAccessibleName(VXLocalizedString("Capitalize after a sub-record"));
    capitalizeSub_->setAction([this](VXBlockBasedButton&) { setFlag(kCapitalizeSub, !flag(kCapitalizeSub)); });
    sameNameOn_ = checkbox(20, 36, "To a sub-record of its record's name:");
    sameNameOn_->setAction([this](VXBlockBasedButton&) { setFlag(kSameNameOn, !flag(kSameNameOn)); });

    page = pages_[5];
    label(278, "Text", true);
    headingOn_ = checkbox(10, 250, "Index heading");
    headingOn_->setAction([this](VXBlockBasedButton&) { setFlag(kHeadingOn, !flag(kHeadingOn)); });
    headingText_ = characterButton(20, 222, 290, "Index heading text",
                                   [this](VXAttributesButton& sender) { owner_->setIndexDisplayAttributeForKey(sender.attributes(), kHeadingCharacters); });
    caption(20, 190, 140, "Entries:");
    entryParagraph_ = paragraphButton(20, 162, 290, "Entry paragraphs",
                                      [this](VXAttributesButton& sender) { owner_->setIndexDisplayAttributeForKey(sender.attributes(), kEntryParagraph); });
    caption(20, 130, 140, "Section:");
    section_ = attributesButton(std::make_unique<VXSectionAttributesButton>(pf::makeRect(0, 0, 290, 26)), 20, 102, 290,
                                "Index section", [this](VXAttributesButton& sender) {
                                    owner_->setIndexDisplayAttributeForKey(sender.attributes(), kSectionAttributes);
                                });

    // Six tabs across the whole panel, over the pages and the preview.
    tabs_ = static_cast<VXSegmentedControl*>(root->addSubview(std::make_unique<VXSegmentedControl>(place(10, kPageHeight + 4, kWidth - 20, 24))));
    // The order is fixed by use: a tab's index is its page's index in pages_ and also the number
    // that is cast to Page.
    const char* titles[] = {"General", "Sorting", "Levels", "Locators", "References", "Text"};
    for (int i = 0; i < 6; ++i)
        tabs_->addItemWithIdentificationTitleIcon(QString::number(i), VXLocalizedString(titles[i]), nullptr);
    tabs_->setAccessibleName(VXLocalizedString("Page"));
    tabs_->setAction([this](VXSegmentedControl& control) {
        // An index past the pages is turned away before it is cast to Page.
        if (control.selectedItemIndex() < pages_.size())
            showPage(Page(control.selectedItemIndex()));
    });

    auto* scroll = static_cast<pf::ui::ScrollView*>(root->addSubview(std::make_unique<pf::ui::ScrollView>(place(kPreviewX, 8, kPreviewWidth, kPageHeight - 12))));
    preview_ = static_cast<VXStaticTextView*>(scroll->setDocumentView(std::make_unique<VXStaticTextView>(pf::makeRect(0, 0, kPreviewWidth, kPageHeight - 12))));
    // Comes after setDocumentView, when the preview has an enclosing scroll view to observe.
    preview_->observeEnclosingScrollView();
    // The page is remembered apart from the views, so a tree built again opens on the page last
    // shown. This call and adjust() work on the controls made above, so they come last.
    showPage(page_);
    adjust();
    return root;
}

// Does for a field without a caption what the field helper in makeView() does, but leaves it to
// changed where the text goes, so it also serves attributed texts and values inside the arrays. It
// mirrors the field within the page by itself.
pf::ui::TextField* VXIndexDisplayAttributesPanel::textField(pf::ui::View& page, double x, double y, double w, const char* name,
                                                            std::function<void(const QString&)> changed)
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    auto* made = static_cast<pf::ui::TextField*>(
        page.addSubview(std::make_unique<pf::ui::TextField>(pf::makeRect(rtl ? kPreviewX - x - w : x, y, w, 22))));
    made->setAccessibleName(VXLocalizedString(name));
    // Typing writes at each change; the refresh leaves the field alone.
    made->textDidChange = [this, made, changed] {
        blockAdjusting();
        changed(made->stringValue());
        unblockAdjusting();
    };
    return made;
}

void VXIndexDisplayAttributesPanel::showPage(Page page)
{
    page_ = page;
    for (size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->setHidden(i != size_t(page));
    // The tab is set without notifying, since its action would call showPage() again. When the
    // call came from the tab, the index already agrees and nothing is set.
    if (tabs_ && tabs_->selectedItemIndex() != size_t(page))
        tabs_->setSelectedItemIndexNotify(size_t(page), false);
    // The list is reloaded as its page comes up, with the row the panel remembers; the locator
    // types below are treated alike.
    if (page == Page::Levels && levels_)
        levels_->reload(level_);
    if (page == Page::Locators && types_)
        types_->reload(typeRow_);
    // The cross-references page previews a sample that has some.
    if (preview_)
        reloadPreview();
}

void VXIndexDisplayAttributesPanel::selectLevel(int64_t level)
{
    // Leaving early for the level already held also ends the circle in which a reload selects the
    // row and the table reports it back through chosen. That is why level_ is set before the table
    // is touched.
    if (level < 0 || uint64_t(level) >= VXIndexDisplayTables::LevelCount || level == level_)
        return;
    level_ = level;
    // After a click the table already has the row selected. This is for a level chosen from code.
    if (levels_ && levels_->list.table() && levels_->list.table()->selection() != VXIndexSet{uint64_t(level)})
        levels_->reload(level_);
    adjustLevels();
}

void VXIndexDisplayAttributesPanel::selectLocatorTypeRow(int64_t row)
{
    // The same guard as in selectLevel(). The number held is a row as shown, not a type, so it
    // stands for another type once the order changes.
    if (row < 0 || uint64_t(row) >= VXIndexDisplayTables::LocatorTypeCount || row == typeRow_)
        return;
    typeRow_ = row;
    if (types_ && types_->list.table() && types_->list.table()->selection() != VXIndexSet{uint64_t(row)})
        types_->reload(typeRow_);
    adjustLocatorTypes();
}

void VXIndexDisplayAttributesPanel::moveSelectedLocatorType(bool up)
{
    const uint64_t from = uint64_t(typeRow_);
    if (typeRow_ < 0 || (up && from == 0) || (!up && from + 1 >= VXIndexDisplayTables::LocatorTypeCount))
        return;
    // The target is a gap. One up is the gap above the row before; one down is the gap past the
    // next row, because from + 1 is the row's own lower edge. Row 1 goes down through gap 3 and
    // ends at row 2.
    moveLocatorType(from, up ? from - 1 : from + 2);
}

void VXIndexDisplayAttributesPanel::moveLocatorType(uint64_t from, uint64_t to)
{
    const auto held = owner_->indexDisplayAttributeForKey(kLocatorTypes);
    pf::Ref<pf::Array> moved = VXIndexDisplayTables::locatorTypesMoving(held.get(), from, to);
    // Null means that the move would change nothing, so the selection stays and the owner is not
    // written to.
    if (!moved)
        return;
    // The moved type is selected where it now stands.
    typeRow_ = int64_t(from < to ? to - 1 : to);
    // By now typeRow_ names the new place: row 1 dropped at gap 4 stands at row 3. An adjust()
    // that this write sets off thus shows the moved type.
    owner_->setIndexDisplayAttributeForKey(moved, kLocatorTypes);
    // Its prefix, suffix and text are shown: a dragged row need not have
    // been the selected one.
    adjustLocatorTypes();
}

void VXIndexDisplayAttributesPanel::clearCurrentLevel()
{
    // Level 1 is what the others fall back to, so it is not cleared.
    if (level_ <= 0)
        return;
    const auto held = owner_->indexDisplayAttributeForKey(kLevels);
    owner_->setIndexDisplayAttributeForKey(VXIndexDisplayTables::levelsClearing(held.get(), uint64_t(level_)), kLevels);
    // Redraws the rows, so that the cleared level loses its bold whether or not the write led to
    // adjust().
    if (levels_)
        levels_->reload(level_);
}

void VXIndexDisplayAttributesPanel::clearAllLevels()
{
    if (level_ < 0)
        return;
    const auto held = owner_->indexDisplayAttributeForKey(kLevels);
    // Level 1 keeps its values and the selection stays where it is; the selected level just shows
    // Level 1's values from then on.
    owner_->setIndexDisplayAttributeForKey(VXIndexDisplayTables::levelsClearingAll(held.get()), kLevels);
    if (levels_)
        levels_->reload(level_);
}

void VXIndexDisplayAttributesPanel::setLevelValue(const QString& key, const pf::Ref<pf::Object>& value)
{
    if (level_ < 0)
        return;
    // The owner holds the levels as one array under one key, so a single value is changed by
    // reading the array, replacing one entry in a copy and writing the whole back.
    const auto held = owner_->indexDisplayAttributeForKey(kLevels);
    owner_->setIndexDisplayAttributeForKey(VXIndexDisplayTables::levelsSettingValue(held.get(), uint64_t(level_), key, value), kLevels);
}

void VXIndexDisplayAttributesPanel::setTypeValue(const QString& key, const pf::Ref<pf::Object>& value)
{
    if (typeRow_ < 0)
        return;
    // The row is passed on as shown, and locatorTypesSettingValue() turns it into the type. The
    // array is read, copied and written back whole, as for the levels.
    const auto held = owner_->indexDisplayAttributeForKey(kLocatorTypes);
    owner_->setIndexDisplayAttributeForKey(VXIndexDisplayTables::locatorTypesSettingValue(held.get(), uint64_t(typeRow_), key, value),
                                           kLocatorTypes);
}

bool VXIndexDisplayAttributesPanel::typeFlag(const QString& key)
{
    const auto held = owner_->indexDisplayAttributeForKey(kLocatorTypes);
    pf::Ref<pf::Array> types = VXIndexDisplayTables::wholeLocatorTypes(held.get());
    // A negative row is read as the first one, so that the cast to unsigned does not turn it into
    // a huge number. The flag is the type's own, with no fallback to type 0.
    auto* own = pf::as<pf::Dictionary>(types->objectAtIndex(size_t(VXIndexDisplayTables::locatorTypeAtRow(held.get(), uint64_t(std::max<int64_t>(typeRow_, 0))))));
    return own && isYes(own->objectForKey(key));
}

VXStyleEnvironment* VXIndexDisplayAttributesPanel::styleEnvironment()
{
    VXStyleSet* set = owner_->styleSetForIndexDisplayAttributes();
    if (!set)
        return nullptr;
    // The environment is kept between calls and made anew when the owner's style set is another
    // one, so the buttons are not left with the old set. Without a set the result is null, and the
    // buttons are given that.
    if (!environment_ || environment_->styleSet() != set)
        environment_ = VXDocumentStyleEnvironment::initWithStyleSet(set);
    return environment_.get();
}

void VXIndexDisplayAttributesPanel::showAttributes(VXAttributesButton* button, const pf::Object* attributes)
{
    // Set whether or not the popover is open; the test below holds back the attributes alone.
    button->setStyleEnvironment(styleEnvironment());
    auto* dictionary = pf::as<pf::Dictionary>(attributes);
    // A value that is missing or no dictionary is shown as an empty one, which replaces what the
    // button showed for the row before.
    pf::Ref<pf::Dictionary> shown = dictionary ? pf::Ref<pf::Dictionary>(dictionary) : pf::Dictionary::create();
    // Unless the popover is open on them: it keeps what is being set.
    if (!button->showingPopover())
        button->setAttributes(shown.get());
}

void VXIndexDisplayAttributesPanel::clearCurrentType()
{
    const auto held = owner_->indexDisplayAttributeForKey(kLocatorTypes);
    const uint64_t type = VXIndexDisplayTables::locatorTypeAtRow(held.get(), uint64_t(std::max<int64_t>(typeRow_, 0)));
    // Type 0 lends its text to the others, so it keeps it. The test is on the type, not the row:
    // after a move, type 0 may stand at another row than the first.
    if (type == 0)
        return;
    auto types = VXIndexDisplayTables::wholeLocatorTypes(held.get())->mutableCopy();
    // The cast needs no test because wholeLocatorTypes() puts a dictionary at each index. The copy
    // keeps the owner's entry unchanged until the write.
    auto entry = pf::as<pf::Dictionary>(types->objectAtIndex(size_t(type)))->mutableCopy();
    // Prefix, suffix, flags and priority stay. Without this key the type is shown with type 0's
    // text again.
    entry->removeObjectForKey(kCharacterAttributes);
    types->replaceObjectAtIndexWithObject(size_t(type), entry);
    owner_->setIndexDisplayAttributeForKey(types, kLocatorTypes);
}

void VXIndexDisplayAttributesPanel::clearAllTypes()
{
    const auto held = owner_->indexDisplayAttributeForKey(kLocatorTypes);
    auto types = VXIndexDisplayTables::wholeLocatorTypes(held.get())->mutableCopy();
    // Goes by type and not by row, so type 0 is left out wherever it stands in the order.
    for (uint64_t type = 1; type < types->count(); ++type) {
        auto entry = pf::as<pf::Dictionary>(types->objectAtIndex(size_t(type)))->mutableCopy();
        entry->removeObjectForKey(kCharacterAttributes);
        types->replaceObjectAtIndexWithObject(size_t(type), entry);
    }
    owner_->setIndexDisplayAttributeForKey(types, kLocatorTypes);
}

// Before makeView() there is no list, and the result is empty.
QStringList VXIndexDisplayAttributesPanel::levelRowTitles() const { return levels_ ? levels_->allTitles() : QStringList(); }

QStringList VXIndexDisplayAttributesPanel::locatorTypeRowTitles() const { return types_ ? types_->allTitles() : QStringList(); }

// The key a special group heading field shows, by the grouping of numbers
// and symbols; none when the field is hidden.
QString VXIndexDisplayAttributesPanel::specialHeadingKey(int which)
{
    // Handling 3 uses both fields, numbers in the first and symbols in the second. Handlings 1, 2
    // and 4 use the first field alone, each for another heading. Under 0 or a number not listed
    // neither field has a key, and adjustSorting() hides both.
    switch (enumValue(kHandling)) {
    case 1:
        return which == 0 ? kNumbersHeading : QString();
    case 2:
        return which == 0 ? kSymbolsHeading : QString();
    case 3:
        return which == 0 ? kNumbersHeading : kSymbolsHeading;
    case 4:
        return which == 0 ? kNumbersAndSymbolsHeading : QString();
    default:
        return QString();
    }
}

// A heading or prefix is a text of one run: its characters keep the run's
// attributes (a new one gets the default character style).
void VXIndexDisplayAttributesPanel::setAttributed(const QString& key, const QString& text)
{
    const auto held = owner_->indexDisplayAttributeForKey(key);
    // The stored text includes its terminator, so a field that was emptied still leaves a
    // character that carries the attributes, and they are found when typing begins again.
    auto* old = pf::as<pf::AttributedString>(held.get());
    pf::Ref<pf::Dictionary> attributes = old && old->length() > 0 ? pf::Ref<pf::Dictionary>(old->attributesAtIndex(0, nullptr))
                                                                  : pf::Dictionary::withStringKeys(
                                                                        {{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())}});
    // The terminator goes on here and comes off in attributedText(), so the fields do not show it.
    owner_->setIndexDisplayAttributeForKey(pf::AttributedString::create(stringByAppendingEOT(text), attributes.get()), key);
}

QString VXIndexDisplayAttributesPanel::attributedText(const QString& key)
{
    const auto held = owner_->indexDisplayAttributeForKey(key);
    auto* text = pf::as<pf::AttributedString>(held.get());
    return stringByDeletingEOTIfNeeded(text ? text->string() : QString());
}

bool VXIndexDisplayAttributesPanel::flag(const QString& key)
{
    const auto held = owner_->indexDisplayAttributeForKey(key);
    // A missing value counts as off, so a flag need not be stored to be read.
    auto* value = pf::as<VXEnum>(held.get());
    return value && value->value() != 0;
}

int32_t VXIndexDisplayAttributesPanel::enumValue(const QString& key)
{
    const auto held = owner_->indexDisplayAttributeForKey(key);
    auto* value = pf::as<VXEnum>(held.get());
    // A missing value, or one of another type, gives 0. For the layout that means indented, and
    // for the handling it means no special headings.
    return value ? value->value() : 0;
}

QString VXIndexDisplayAttributesPanel::string(const QString& key)
{
    return pf::stringValue(owner_->indexDisplayAttributeForKey(key).get());
}

void VXIndexDisplayAttributesPanel::setFlag(const QString& key, bool on)
{
    owner_->setIndexDisplayAttributeForKey(pf::Ref<pf::Object>(on ? VXBool::yes() : VXBool::no()), key);
}

void VXIndexDisplayAttributesPanel::setString(const QString& key, const QString& text)
{
    owner_->setIndexDisplayAttributeForKey(pf::str(text), key);
}

void VXIndexDisplayAttributesPanel::adjust()
{
    // Before makeView() there are no controls to fill, and the preview is not built either.
    if (!group_)
        return;
    // While blocked, the controls are passed over but the preview at the end is still made, which
    // lets the sample follow the typing.
    if (adjustmentBlock_ <= 0) {
        const bool grouped = flag(kGroupOn);
        group_->setOn(grouped);
        separateLine_->setOn(flag(kGroupSeparateLine));
        // A setting that does not count under the present choice is disabled, not changed, so its
        // stored value is there again when the choice comes back. The other adjust methods do the
        // same.
        separateLine_->setEnabled(grouped);
        const bool runIn = enumValue(kLayoutType) == 1;
        indented_->setOn(!runIn);
        runIn_->setOn(runIn);
        const int64_t from = pf::integerValue(owner_->indexDisplayAttributeForKey(kRunInFromLevel).get());
        // A stored level outside the menu shows as "All levels"; the stored value is not touched.
        runInFromLevel_->selectItemAtIndex(from >= 0 && from <= 9 ? int(from) : 0);
        runInFromLevel_->setEnabled(runIn);
        indentMajor_->setOn(flag(kIndentMajor));
        indentMajor_->setEnabled(runIn);
        abbreviation_->selectItemAtIndex(enumValue(kAbbreviation));
        separator_->setStringValue(string(kLocatorSeparator));
        rangeSeparator_->setStringValue(string(kRangeSeparator));
        capitalizeMain_->setOn(flag(kCapitalizeMain));
        capitalizeSub_->setOn(flag(kCapitalizeSub));
        adjustSorting();
        adjustLevels();
        adjustLocatorTypes();
        seePrefix_->setStringValue(attributedText(kSeePrefix));
        seeAlsoPrefix_->setStringValue(attributedText(kSeeAlsoPrefix));
        adjustLayout();
        adjustFormats();
    }
    reloadPreview();
}

void VXIndexDisplayAttributesPanel::adjustLayout()
{
    // Indented, the first sub-record may run in; run in, the separators
    // between the run-in records apply.
    const bool runIn = enumValue(kLayoutType) == 1;
    // This flag counts in the indented layout, the two run-in separators in the other. With the
    // indented layout and the flag on, the first separator can be edited and the other two cannot;
    // choosing run-in turns that round and keeps the flag as stored.
    const bool first = flag(kRunInFirst);
    runInFirst_->setOn(first);
    runInFirst_->setEnabled(!runIn);
    runInFirstSeparator_->setStringValue(string(kRunInFirstSeparator));
    runInFirstSeparator_->setEditable(!runIn && first);
    runInSeparator_->setStringValue(string(kRunInSeparator));
    runInSeparator_->setEditable(runIn);
    runInSeparatorNoLocators_->setStringValue(string(kRunInSeparatorNoLocators));
    runInSeparatorNoLocators_->setEditable(runIn);
    // The section button stands on the Text page but is refreshed here.
    showAttributes(section_, owner_->indexDisplayAttributeForKey(kSectionAttributes).get());
}

void VXIndexDisplayAttributesPanel::adjustFormats()
{
    const auto group = owner_->indexDisplayAttributeForKey(kGroupFormat);
    // A missing value or one of another class reaches the field as null.
    groupFormat_->setFormat(pf::as<VXIndexGroupFormat>(group.get()));
    groupFormat_->setEnabled(flag(kGroupOn));
    for (int which = 0; which < VXIndexReferenceFormats::Count; ++which) {
        const auto format = owner_->indexDisplayAttributeForKey(VXIndexReferenceFormats::key(which));
        referenceFormats_[which]->setFormat(pf::as<VXIndexRecordReferenceFormat>(format.get()));
    }
    const bool sameName = flag(kSameNameOn);
    sameNameOn_->setOn(sameName);
    // The last index is the same-name format by the order in VXIndexReferenceFormats::key(). Its
    // field keeps showing the format while it is disabled.
    referenceFormats_[VXIndexReferenceFormats::Count - 1]->setEnabled(sameName);
}

void VXIndexDisplayAttributesPanel::writeTyped(const pf::Ref<pf::Object>& value, const QString& key)
{
    // The format fields write through here while they are being edited. With adjusting blocked,
    // adjustFormats() does not set the format again in the field being worked in.
    blockAdjusting();
    owner_->setIndexDisplayAttributeForKey(value, key);
    unblockAdjusting();
}

void VXIndexDisplayAttributesPanel::adjustSorting()
{
    const bool grouped = flag(kGroupOn);
    const auto language = owner_->indexDisplayAttributeForKey(kLanguage);
    language_->setTextLanguage(language.get());
    const int32_t sorting = enumValue(kSortingType);
    // A number the menu does not have shows as the first item, here and for the handling below;
    // what is stored stays until something is chosen.
    sorting_->selectItemAtIndex(sorting >= 0 && sorting <= 2 ? sorting : 0);
    const int32_t handling = enumValue(kHandling);
    handling_->selectItemAtIndex(handling >= 0 && handling <= 4 ? handling : 0);
    handling_->setEnabled(grouped);
    // An empty key marks a field the handling does not use, and the title, the hiding, the editing
    // and the text below all hang on it. Under handling 2 the first key is the symbols heading and
    // the second is empty, so the second field goes.
    const QString first = specialHeadingKey(0);
    const QString second = specialHeadingKey(1);
    // The last branch stands for the joint heading, the one key left that specialHeadingKey() can
    // give.
    const auto titleOf = [](const QString& key) {
        return key == kNumbersHeading ? VXLocalizedString("Numbers Group Heading")
               : key == kSymbolsHeading ? VXLocalizedString("Symbols Group Heading")
               : key.isEmpty()          ? QString()
                                        : VXLocalizedString("Numbers & Symbols Group Heading");
    };
    special1Title_->setText(titleOf(first));
    special2Title_->setText(titleOf(second));
    special1_->setHidden(first.isEmpty());
    special2_->setHidden(second.isEmpty());
    // Without grouping, a field that has a key stays in sight but cannot be edited.
    special1_->setEditable(grouped && !first.isEmpty());
    special2_->setEditable(grouped && !second.isEmpty());
    special1_->setAccessibleName(titleOf(first));
    special2_->setAccessibleName(titleOf(second));
    special1_->setStringValue(first.isEmpty() ? QString() : attributedText(first));
    special2_->setStringValue(second.isEmpty() ? QString() : attributedText(second));
    showAttributes(groupParagraph_, owner_->indexDisplayAttributeForKey(kGroupParagraph).get());
    // Heading paragraphs can be set when the heading has a line of its own, which in turn needs
    // grouping.
    groupParagraph_->setEnabled(grouped && flag(kGroupSeparateLine));
    // This button, the heading checkbox and the entry button stand on the Text page;
    // adjustSorting() is where they are refreshed.
    showAttributes(headingText_, owner_->indexDisplayAttributeForKey(kHeadingCharacters).get());
    headingOn_->setOn(flag(kHeadingOn));
    headingText_->setEnabled(flag(kHeadingOn));
    showAttributes(entryParagraph_, owner_->indexDisplayAttributeForKey(kEntryParagraph).get());
}

void VXIndexDisplayAttributesPanel::adjustLevels()
{
    if (!levels_)
        return;
    // A level outside the list is brought back to the first one before it is used as an index.
    if (level_ < 0 || uint64_t(level_) >= VXIndexDisplayTables::LevelCount)
        level_ = 0;
    const auto held = owner_->indexDisplayAttributeForKey(kLevels);
    levels_->reload(level_);
    // The fields show resolved values, so a level without an indent of its own shows Level 1's.
    // Entering one stores it for this level, which then no longer follows Level 1 for that key.
    pf::Ref<pf::Dictionary> resolved = VXIndexDisplayTables::resolvedLevel(held.get(), uint64_t(level_));
    levelPrefix_->setStringValue(pf::stringValue(resolved->objectForKey(QStringLiteral("prefix"))));
    levelIndent_->setStringValue(QString::number(pf::doubleValue(resolved->objectForKey(QStringLiteral("indent")))));
    levelRunOver_->setStringValue(QString::number(pf::doubleValue(resolved->objectForKey(QStringLiteral("run-over")))));
    pf::Ref<pf::Array> levels = VXIndexDisplayTables::wholeLevels(held.get());
    auto* own = pf::as<pf::Dictionary>(levels->objectAtIndex(size_t(level_)));
    // Tested on the level's own entry: the resolved one holds Level 1's values too and would leave
    // the button on for a level with nothing to clear.
    clearLevel_->setEnabled(level_ > 0 && own && !own->isEmpty());
    showAttributes(levelText_, resolved->objectForKey(kCharacterAttributes));
    const bool lastOn = flag(kLastLevelOn);
    lastLevelOn_->setOn(lastOn);
    lastLevelIndent_->setEditable(lastOn);
    lastLevelRunOver_->setEditable(lastOn);
    const auto numberOf = [this](const QString& key, double otherwise) {
        const auto value = owner_->indexDisplayAttributeForKey(key);
        return value ? pf::doubleValue(value.get()) : otherwise;
    };
    // With the flag off the fields show 54 and 36 whatever is stored, so a stored 70 comes back
    // into view when the flag is turned on. With it on, the same numbers stand in for a missing
    // value.
    lastLevelIndent_->setStringValue(QString::number(lastOn ? numberOf(kLastLevelIndent, 54) : 54));
    lastLevelRunOver_->setStringValue(QString::number(lastOn ? numberOf(kLastLevelRunOver, 36) : 36));
}

void VXIndexDisplayAttributesPanel::adjustLocatorTypes()
{
    if (!types_)
        return;
    if (typeRow_ < 0 || uint64_t(typeRow_) >= VXIndexDisplayTables::LocatorTypeCount)
        typeRow_ = 0;
    const auto held = owner_->indexDisplayAttributeForKey(kLocatorTypes);
    types_->reload(typeRow_);
    pf::Ref<pf::Array> types = VXIndexDisplayTables::wholeLocatorTypes(held.get());
    // From here on row and type are two different numbers: if type 2 stands at row 0, selecting
    // row 0 shows entry 2 of the array.
    const uint64_t type = VXIndexDisplayTables::locatorTypeAtRow(held.get(), uint64_t(typeRow_));
    auto* own = pf::as<pf::Dictionary>(types->objectAtIndex(size_t(type)));
    // Prefix and suffix come from the type's own entry with no fallback, unlike the text
    // attributes below.
    typePrefix_->setStringValue(own ? pf::stringValue(own->objectForKey(QStringLiteral("prefix"))) : QString());
    typeSuffix_->setStringValue(own ? pf::stringValue(own->objectForKey(QStringLiteral("suffix"))) : QString());
    displaySeparately_->setOn(typeFlag(QStringLiteral("display-separately")));
    // The first row's type is the one the others are shown with.
    displaySeparately_->setEnabled(typeRow_ != 0);
    joinRanges_->setOn(typeFlag(QStringLiteral("join-marks-to-ranges")));
    // A type's text is the regular type's unless it has its own.
    auto* base = pf::as<pf::Dictionary>(types->objectAtIndex(0));
    pf::Object* ownText = own ? own->objectForKey(kCharacterAttributes) : nullptr;
    showAttributes(typeText_, ownText ? ownText : base ? base->objectForKey(kCharacterAttributes) : nullptr);
    // Text borrowed from type 0 is shown but is not the type's to clear, so the button asks for an
    // entry of its own. Type 0 is left out because clearCurrentType() does nothing for it.
    clearType_->setEnabled(type != 0 && ownText);
    // The limits of the two buttons match those in moveSelectedLocatorType(), so a button that
    // would do nothing is disabled.
    moveTypeUp_->setEnabled(typeRow_ > 0);
    moveTypeDown_->setEnabled(uint64_t(typeRow_) + 1 < VXIndexDisplayTables::LocatorTypeCount);
}

void VXIndexDisplayAttributesPanel::reloadPreview()
{
    // Reads the whole set from the owner at each call, so the sample follows what is stored and
    // not what a control happens to show.
    pf::Ref<pf::Dictionary> attributes = owner_->allIndexDisplayAttributes();
    previewText_ = VXIndexPreviewText(attributes.get(), owner_->baseDirectionForIndexDisplayAttributes(), page_ == Page::CrossReferences);
    previewLines_ = VXIndexPreviewLines(previewText_.get());
    if (preview_) {
        preview_->setTarsinAttributedString(previewText_.get());
        // What a screen reader reads of it: the lines as they show.
        preview_->setAccessibleName(previewLines_.join(QStringLiteral(" | ")));
    }
}
