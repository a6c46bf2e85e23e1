/*
 * Upgrades attributed texts of older formats to the current attributes and objects, working on the
 * text itself or on a copy depending on its type. The entry point at the end picks a chain of
 * conversions by text type and version. Key renaming and language conversion first pass through
 * nested texts (cells, notes, references, autotitles, citations, headers and footers) and then
 * handle the attribute runs of the text itself. Other conversions scan for placeholder characters
 * and replace the object or the characters there. The steps of a chain build on each other's
 * results, so their order matters.
 */
#include "document/format/VXTextCompatibility.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "text/vocabulary/VXCharacterSet.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/colors/VXColor.h"
#include "structures/citations/VXExternalCitation.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "attributes/interface/VXLocalization.h"
#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/notes/VXNote.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"

#include "pf/ArchivedObjects.h"
#include "pf/Number.h"

#include <array>
#include <functional>
#include <utility>

namespace {

// Which nested texts a step descends into.
struct CompatibilityDigging {
    // The order of these fields is part of their use: the constants below and the public functions
    // fill the struct by position, so moving a field would silently swap flags.
    bool tables = false;
    bool citations = false;
    bool autotitles = false;
    bool references = false;
    bool notes = false;
    bool pages = false;
};

constexpr CompatibilityDigging kCompatibilityDigAll{true, true, true, true, true, true};
constexpr CompatibilityDigging kCompatibilityDigTablesOnly{true, false, false, false, false, false};
constexpr CompatibilityDigging kCompatibilityDigNothing{};

// The attribute keys of paragraphs before they took their XML names.
const std::array<std::pair<QString, QString>, 9>& oldParagraphKeyRenames()
{
    // Built at the first call and not at program start, so the xml_ names are read at that moment.
    // Each pair holds the old key first and the new one second.
    static const std::array<std::pair<QString, QString>, 9> renames = {{
        {QStringLiteral("paragraphStyle"), xml_paragraph_style},
        {QStringLiteral("paragraphDirection"), xml_direction},
        {QStringLiteral("paragraphAlignmentOverride"), xml_alignment},
        {QStringLiteral("paragraphMarginsOverride"), xml_margins},
        {QStringLiteral("paragraphTabsOverride"), xml_tab_stops},
        {QStringLiteral("paragraphLineSpacingOverride"), xml_line_spacing},
        {QStringLiteral("paragraphSpaceBeforeOverride"), xml_space_above},
        {QStringLiteral("paragraphSpaceAfterOverride"), xml_space_below},
        {QStringLiteral("paragraphSpaceBeforeAtTopOverride"), xml_space_above_top},
    }};
    return renames;
}

// The oldest texts' font attributes.
const QString kOldestFontKey = QStringLiteral("Font");
const QString kOldestSizeKey = QStringLiteral("Size");
// What older texts used for an inline date.
constexpr char16_t kOldDateCharacter = 0x06FC;

using CompatibilityStep = std::function<void(pf::MutableAttributedString*, const CompatibilityDigging&)>;

// The first character of the set at or after `from`; pf::NotFound when none.
uint64_t nextCompatibilityPlace(const pf::MutableAttributedString* s, const VXCharacterSet& set, uint64_t from)
{
    // A scan may ask from the very end of the text after its last placeholder. The check also
    // keeps the unsigned subtraction below from wrapping when `from` lies past the end.
    if (from >= s->length())
        return pf::NotFound;
    return rangeOfCharacterFromSet(VXTextView(*s), set, pf::makeRange(from, s->length() - from), false).location;
}

uint64_t compatibilityRangeEnd(pf::Range range) { return range.location + range.length; }

// The text as a new mutable text, never none.
pf::Ref<pf::MutableAttributedString> mutableCompatibilityCopy(const pf::AttributedString* text)
{
    return text ? text->mutableCopy() : pf::MutableAttributedString::create();
}

// Turns the flags into the mask that selects the placeholder characters to search for. The pages
// flag has no bit here, because header and footer texts hang on page ranges and not on a
// character; with only that flag set the mask is 0 and the character scan is skipped.
VXDiggingPlaceType compatibilityDiggingMask(const CompatibilityDigging& dig)
{
    VXDiggingPlaceType mask = 0;
    if (dig.tables)
        mask |= VXDiggingPlaceTableRowGroup;
    if (dig.notes)
        mask |= VXDiggingPlaceNote;
    if (dig.autotitles)
        mask |= VXDiggingPlaceAutotitle;
    if (dig.citations)
        mask |= VXDiggingPlaceCitation;
    if (dig.references)
        mask |= VXDiggingPlaceReference;
    return mask;
}

// Applies the step to the texts nested at one digging place; answers where
// the scan goes on.
uint64_t digIntoCompatibilityPlace(pf::MutableAttributedString* s, uint64_t at, const CompatibilityDigging& dig,
                                   const CompatibilityStep& step)
{
    // Cells and notes are converted directly in the text they hand out. References, autotitles and
    // citations are rebuilt from converted copies and set again as attributes over their whole
    // range.
    const char16_t c = s->characterAtIndex(at).unicode();
    if (c == VXTableRowGroupCharacter) {
        if (auto* group = dynamic_cast<VXTableRowGroupInterface*>(s->attributeAtIndex(kInlineTableRowGroupKey, at, nullptr))) {
            // Cells never dig into tables again, and notes never into notes, which bounds the
            // recursion. With all flags set the deepest path is main text, table, note, table: the
            // cells of that last table get both flags off and stop there.
            const CompatibilityDigging inCells{false, dig.citations, dig.autotitles, dig.references, dig.notes, false};
            for (uint64_t i = 0; i < group->cellCount(); ++i)
                if (VXTableCellInterface* cell = group->cellAtIndex(i))
                    if (cell->contents())
                        step(cell->contents(), inCells);
        }
        return at + 1;
    }
    if (c == VXNoteCharacter) {
        if (auto* note = pf::as<VXNote>(s->attributeAtIndex(kInlineNoteKey, at, nullptr)))
            step(note->skankyGetMutableAttributedString(), CompatibilityDigging{true, true, false, true, false, false});
        return at + 1;
    }
    if (c == VXReferenceCharacter) {
        auto* reference = pf::as<VXReference>(s->attributeAtIndex(kInlineReferenceKey, at, nullptr));
        // A reference can cover several characters. Taking the whole range and going on after its
        // end converts it once; continuing at the next character could find the same reference
        // again. Autotitles and citations below follow the same rule.
        const pf::Range range = getReferenceRangeAtOffset(s, at);
        // Without a reference, a format or a range there is nothing to rebuild, so the scan moves
        // on by one character and still makes progress.
        if (!reference || !reference->format() || range.length == 0)
            return at + 1;
        std::vector<pf::Ref<pf::AttributedString>> components;
        for (const auto& component : reference->format()->styledComponants()) {
            auto converted = mutableCompatibilityCopy(component.get());
            // The texts inside a reference format are flat for this purpose: the step converts
            // their own runs but digs no further. The same holds for autotitle titles and for both
            // citation texts.
            step(converted.get(), kCompatibilityDigNothing);
            components.push_back(converted);
        }
        auto renewed = reference->referenceWithNewFormat(reference->format()->formatWithNewStyledComponants(components));
        s->addAttributeValueRange(kInlineReferenceKey, renewed, range);
        return compatibilityRangeEnd(range);
    }
    if (c == VXAutotitleCharacter) {
        auto* autotitle = pf::as<VXAutotitle>(s->attributeAtIndex(kInlineAutotitleKey, at, nullptr));
        const pf::Range range = getAutotitleRangeAtOffset(s, at);
        if (!autotitle || range.length == 0)
            return at + 1;
        auto title = mutableCompatibilityCopy(autotitle->attributedTitle().get());
        step(title.get(), kCompatibilityDigNothing);
        // The title is replaced but the old model string length is passed on, since the characters
        // in the text stay as they are.
        s->addAttributeValueRange(kInlineAutotitleKey,
                                  autotitle->autotitleByReplacingAttributedTitleModelStringLength(title.get(), autotitle->modelStringLength()),
                                  range);
        return compatibilityRangeEnd(range);
    }
    if (c == VXCitationCharacter) {
        auto* citation = pf::as<VXExternalCitation>(s->attributeAtIndex(kInlineExternalCitationKey, at, nullptr));
        const pf::Range range = getCitationRangeAtOffset(s, at);
        if (!citation || range.length == 0)
            return at + 1;
        // Either text may be missing; the copy is then an empty text, so the step always gets a
        // real one and the new citation holds an empty text in place of none.
        auto temp = mutableCompatibilityCopy(citation->tempCitation());
        auto final = mutableCompatibilityCopy(citation->finalCitation());
        step(temp.get(), kCompatibilityDigNothing);
        step(final.get(), kCompatibilityDigNothing);
        // The new citation is built from scratch, so each property that should survive has to be
        // carried over by hand here. A property left out would fall back to its initial value.
        VXExternalCitation::Values values;
        values.tempCitation = temp;
        values.finalCitation = final;
        values.xmlRecord = citation->xmlRecord();
        values.renderAsFinal = citation->renderAsFinal();
        values.selfRemove = citation->selfRemove();
        values.dontEnclose = citation->dontEnclose();
        values.suppressSuperscript = citation->suppressSuperscript();
        values.identification = citation->identification();
        s->addAttributeValueRange(kInlineExternalCitationKey, VXExternalCitation::initWithValues(std::move(values)), range);
        return compatibilityRangeEnd(range);
    }
    return at + 1;
}

// Converts a copy of each header and footer text at the start of each page
// range and sets it over the range where `convert` answers that it changed;
// true when one changed.
bool convertPageRangeHooterTexts(pf::MutableAttributedString* s,
                                 const std::function<bool(pf::MutableAttributedString*)>& convert)
{
    bool changed = false;
    for (uint64_t start = 0; start < s->length();) {
        // The maximum guarantees at least one character of progress even if the range end found is
        // not beyond the start.
        const uint64_t end = std::max(findPageRangeEnd(VXTextView(*s), start), start + 1);
        // The attributes at the start stand for the whole page range. Holding a reference keeps
        // this dictionary alive while the loop below replaces attributes in the text.
        pf::Ref<pf::Dictionary> attributes(s->attributesAtIndex(start, nullptr));
        for (const QString& key : allHooterTextOverrideKeys()) {
            auto* text = pf::as<pf::AttributedString>(attributes->objectForKey(key));
            if (!text)
                continue;
            auto converted = text->mutableCopy();
            // The work is done on a copy, so a text for which `convert` answers false stays
            // untouched and its copy is dropped.
            if (convert(converted.get())) {
                s->addAttributeValueRange(key, converted, pf::makeRange(start, end - start));
                changed = true;
            }
        }
        start = end;
    }
    return changed;
}

// Applies the step to the texts nested in `s` as the flags ask: the objects
// at digging places, then the header and footer texts of each page range.
void digIntoNestedCompatibilityTexts(pf::MutableAttributedString* s, const CompatibilityDigging& dig,
                                     const CompatibilityStep& step)
{
    if (const VXDiggingPlaceType mask = compatibilityDiggingMask(dig)) {
        const VXCharacterSet& places = diggingPlacesCharacterSetWithDiggingPlaceType(mask);
        // The digging call in the loop header does the conversion and also gives the next start.
        // For a citation over positions 5 to 8 it returns 9, and the search goes on from there.
        for (uint64_t at = nextCompatibilityPlace(s, places, 0); at != pf::NotFound;
             at = nextCompatibilityPlace(s, places, digIntoCompatibilityPlace(s, at, dig, step))) {
        }
    }
    if (dig.pages)
        convertPageRangeHooterTexts(s, [&step](pf::MutableAttributedString* text) {
            // A header or footer text gets only its tables dug into; its pages flag is off, so
            // there is no further descent into page texts. Answering true sets the converted copy
            // back each time.
            step(text, kCompatibilityDigTablesOnly);
            return true;
        });
}

// Calls `change` with each attribute run of the text (its effective range)
// from the start; `change` may set attributes over the run it is given.
void forEachCompatibilityRun(pf::MutableAttributedString* s,
                             const std::function<void(pf::Dictionary* attributes, pf::Range run)>& change)
{
    for (uint64_t i = 0; i < s->length();) {
        pf::Range run;
        // The dictionary is held and the next position is worked out before `change` runs, because
        // `change` may replace the attributes of this run and so alter the run boundaries. It must
        // not alter the text's length, or the stored position would no longer fit.
        pf::Ref<pf::Dictionary> attributes(s->attributesAtIndex(i, &run));
        const uint64_t next = std::max(compatibilityRangeEnd(run), i + 1);
        change(attributes.get(), run);
        i = next;
    }
}

// Rewrites only the runs that carry an old key. The dictionary is copied at the first old key
// found, so runs without one cost no copy and keep their attributes.
void renameOldKeysOfRuns(pf::MutableAttributedString* s)
{
    forEachCompatibilityRun(s, [s](pf::Dictionary* attributes, pf::Range run) {
        pf::Ref<pf::MutableDictionary> renamed;
        for (const auto& [oldKey, newKey] : oldParagraphKeyRenames()) {
            pf::Object* value = attributes->objectForKey(oldKey);
            if (!value)
                continue;
            if (!renamed)
                renamed = attributes->mutableCopy();
            // The old value stays alive through the original dictionary, which the run loop holds.
            // If a run has both names, the value of the old key replaces that of the new one.
            renamed->removeObjectForKey(oldKey);
            renamed->setObjectForKey(pf::Ref<pf::Object>(value), newKey);
        }
        // The whole dictionary is set, not just the new keys added, since adding alone would leave
        // the old keys in the run.
        if (renamed)
            s->setAttributesRange(pf::dynamicCast<pf::Dictionary>(renamed->copy()), run);
    });
}

void convertOldKeys(pf::MutableAttributedString* s, const CompatibilityDigging& dig)
{
    // The function passes itself as the step, so each nested text is handled in the same way with
    // the narrower flags chosen at its digging place.
    digIntoNestedCompatibilityTexts(s, dig, convertOldKeys);
    renameOldKeysOfRuns(s);
}

// The text language for a legacy language; the default one where the
// legacy language names none.
VXTextLanguage* textLanguageForLegacyLanguage(VXLanguage* legacy, VXTextLanguage* defaultLanguage)
{
    // The legacy language must not be null. A value of 0 counts as no language, and a language the
    // manager can't match is treated alike: both give the default, which may itself be null.
    VXTextLanguage* chosen = nullptr;
    if (legacy->value() != 0)
        chosen = VXTextLanguageManager_min::sharedManager()->languageForOpenTypeLanguage(legacy->openTypeLanguage());
    return chosen ? chosen : defaultLanguage;
}

// Picks a language for each run in this order: the run's own legacy attribute, the legacy language
// of its character style, the default. The result overwrites a text language already present. A
// second pass would no longer find the removed legacy attribute and would put the style's language
// or the default over the first result.
void convertLanguagesOfRuns(pf::MutableAttributedString* s, VXTextLanguage* defaultLanguage)
{
    forEachCompatibilityRun(s, [s, defaultLanguage](pf::Dictionary* attributes, pf::Range run) {
        auto* legacy = pf::as<VXLanguage>(attributes->objectForKey(kCharacterLanguageKey_deprecated));
        if (!legacy)
            if (auto* style = pf::as<VXCharacterStyle>(attributes->objectForKey(kCharacterStyleKey))) {
                auto* variation = pf::as<VXCharacterStyleVariation>(attributes->objectForKey(kCharacterStyleVariationKey));
                // The style can hold a different language for each variation; a run without a
                // variation attribute is looked up with 0.
                legacy = style->languageInVariation_deprecated(variation ? variation->value() : 0);
            }
        VXTextLanguage* language = legacy ? textLanguageForLegacyLanguage(legacy, defaultLanguage) : defaultLanguage;
        // With no legacy language and no default the run is left without a new attribute.
        if (language)
            s->addAttributeValueRange(kTextLanguageKey, pf::Ref<pf::Object>(language), run);
    });
    // Removed in one go only after the loop, when each run has been read.
    s->removeAttributeRange(kCharacterLanguageKey_deprecated, pf::makeRange(0, s->length()));
}

void convertLanguages(pf::MutableAttributedString* s, const CompatibilityDigging& dig, VXTextLanguage* defaultLanguage)
{
    // A step takes just a text and flags, so the lambda carries the default language down to the
    // nested texts.
    digIntoNestedCompatibilityTexts(s, dig, [defaultLanguage](pf::MutableAttributedString* nested, const CompatibilityDigging& d) {
        convertLanguages(nested, d, defaultLanguage);
    });
    convertLanguagesOfRuns(s, defaultLanguage);
}

VXTextLanguage* compatibilityDefaultLanguage()
{
    return VXTextLanguageManager_min::sharedManager()->defaultLanguage();
}

// Replaces the table at the placeholder by a copy on its first change and
// sets each changed cell text into the copy; true when a cell changed.
bool convertCompatibilityTableCells(pf::MutableAttributedString* s, uint64_t at,
                                    const std::function<bool(pf::MutableAttributedString*)>& convert)
{
    auto* group = dynamic_cast<VXTableRowGroupInterface*>(s->attributeAtIndex(kInlineTableRowGroupKey, at, nullptr));
    if (!group)
        return false;
    // Stays empty until a cell really changes. If only cell 2 of 4 changes, cells 0 and 1 are
    // tried on throwaway copies, the table is copied and put in place at cell 2, and cell 3 is
    // again tried and dropped. Earlier cells need no work in the copy, as they had no change.
    pf::Ref<pf::Object> copied;
    VXTableRowGroupInterface* target = group;
    for (uint64_t i = 0; i < group->cellCount(); ++i) {
        VXTableCellInterface* cell = group->cellAtIndex(i);
        if (!cell || !cell->contents())
            continue;
        auto contents = cell->contents()->mutableCopy();
        if (!convert(contents.get()))
            continue;
        if (!copied) {
            copied = group->copyRowGroup();
            target = dynamic_cast<VXTableRowGroupInterface*>(copied.get());
            if (!target)
                return false;
            s->addAttributeValueRange(kInlineTableRowGroupKey, copied, pf::makeRange(at, 1));
        }
        // The copy is addressed by the same index as the original, so the converted contents land
        // in the matching cell.
        if (VXTableCellInterface* targetCell = target->cellAtIndex(i))
            targetCell->contents()->setAttributedString(contents.get());
    }
    return bool(copied);
}

// The citation of a U+F6FE at the offset, if any.
VXExternalCitation* compatibilityCitationAt(const pf::MutableAttributedString* s, uint64_t offset)
{
    // Callers probe the position just after a run, which can be the end of the text, so the bound
    // is checked before the character is read.
    if (offset >= s->length() || s->characterAtIndex(offset).unicode() != VXCitationCharacter)
        return nullptr;
    return pf::as<VXExternalCitation>(s->attributeAtIndex(kInlineExternalCitationKey, offset, nullptr));
}

// Replaces the span of neighbouring citation runs starting at `at` by one
// citation; answers the end of the new run, or pf::NotFound when the
// citation there has no neighbour.
uint64_t groupCitationsAt(pf::MutableAttributedString* s, uint64_t at)
{
    const pf::Range first = getCitationRangeAtOffset(s, at);
    // The neighbour must start exactly where the first run ends. A single space between two
    // citations keeps them apart.
    uint64_t end = compatibilityRangeEnd(first);
    if (!compatibilityCitationAt(s, end))
        return pf::NotFound;
    auto* firstCitation = compatibilityCitationAt(s, at);
    QStringList temps{firstCitation->tempCitation() ? firstCitation->tempCitation()->string() : QString()};
    while (VXExternalCitation* next = compatibilityCitationAt(s, end)) {
        const pf::Range range = getCitationRangeAtOffset(s, end);
        // A citation without a temporary text adds an empty entry, so texts "A 1", none and "B 2"
        // are joined as "A 1; ; B 2".
        temps.append(next->tempCitation() ? next->tempCitation()->string() : QString());
        end = std::max(compatibilityRangeEnd(range), end + 1);
    }
    // Read before the replacement below, which removes the characters these attributes belong to.
    pf::Ref<pf::Dictionary> attributes(s->attributesAtIndex(at, nullptr));
    VXExternalCitation::Values values;
    values.tempCitation = pf::AttributedString::create(temps.join(QStringLiteral("; ")),
                                                       dictionaryByExtractingCharacterAttributes(attributes.get()));
    values.finalCitation = pf::AttributedString::create();
    // The flags and the identification come from the first citation; those of the neighbours are
    // dropped.
    values.selfRemove = firstCitation->selfRemove();
    values.dontEnclose = firstCitation->dontEnclose();
    values.suppressSuperscript = firstCitation->suppressSuperscript();
    values.identification = firstCitation->identification();
    pf::Ref<pf::AttributedString> run = VXExternalCitation::initWithValues(std::move(values))->modelString(attributes.get());
    s->replaceCharactersInRangeWithAttributedString(pf::makeRange(at, end - at), run.get());
    // The new run may be shorter or longer than the span it replaces, so the end is counted from
    // its own length. For runs at 10 to 13 and 14 to 17, eight characters are replaced; a new run
    // of 6 gives 16.
    return at + run->length();
}

} // namespace

void convertOldInternalKeysToXMLKeysByDiggingInTablesDigInCitationsDigInAutotitlesDigInReferencesDigInNotesDigInPages(
    pf::MutableAttributedString* s, bool tables, bool citations, bool autotitles, bool references, bool notes, bool pages)
{
    convertOldKeys(s, CompatibilityDigging{tables, citations, autotitles, references, notes, pages});
}

void convertCharacterLanguageToTextLanguageByDiggingInTablesDigInCitationsDigInAutotitlesDigInReferencesDigInNotesDigInPagesDefaultLanguage(
    pf::MutableAttributedString* s, bool tables, bool citations, bool autotitles, bool references, bool notes, bool pages,
    VXTextLanguage* defaultLanguage)
{
    convertLanguages(s, CompatibilityDigging{tables, citations, autotitles, references, notes, pages}, defaultLanguage);
}

// Replaces the font and size attributes by a character style. It has to come before the language
// conversion, which looks into the character style of each run.
void convertFromTarsin11Format(pf::MutableAttributedString* s)
{
    // Equal styles are matched in the cache, so runs with the same font and size share one style
    // object.
    auto cache = VXCharacterStyleCache::create();
    forEachCompatibilityRun(s, [&](pf::Dictionary* attributes, pf::Range run) {
        auto* font = pf::as<pf::ArchivedFont>(attributes->objectForKey(kOldestFontKey));
        auto* size = pf::as<pf::Number>(attributes->objectForKey(kOldestSizeKey));
        // One of the two attributes is enough for a conversion. A missing or unresolved font gives
        // the default family in Regular, and a missing size is passed on as 0.
        if (!font && !size)
            return;
        QString family, face;
        if (!font || !VXCharacterFont::familyFaceWithPostScriptName(font->name(), &family, &face) || family.isEmpty() ||
            face.isEmpty()) {
            family = VXDefaultFontFamily;
            face = QStringLiteral("Regular");
        }
        const float points = size ? size->floatValue() : 0.0f;
        auto style = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(family, face, points, VXColor::blackColor());
        VXCharacterStyle* shared = cache->addOrMatchStyleIgnoreID(style.get(), true);
        s->removeAttributeRange(kOldestFontKey, run);
        s->removeAttributeRange(kOldestSizeKey, run);
        s->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(shared), run);
    });
}

// Puts one imported section style and a left-to-right column order over the whole text, replacing
// values already set under these two keys.
void convertFromPre20(pf::MutableAttributedString* s)
{
    const pf::Range all = pf::makeRange(0, s->length());
    s->addAttributeValueRange(kSectionStyleKey, VXSectionStyle::initWithSectionStyleName(VXLocalizedString("imported section style")), all);
    s->addAttributeValueRange(kColumnOrderKey, pf::Ref<pf::Object>(VXColumnOrder::leftToRight()), all);
}

// Replaces each old date character, whatever attributes it carries, so the caller must decide by
// type or version whether the character can mean a date. One character takes the place of one,
// which keeps offsets valid while the scan steps on.
void convertOldStyleDateCharacter(pf::MutableAttributedString* s)
{
    const VXCharacterSet oldDate{kOldDateCharacter};
    for (uint64_t at = nextCompatibilityPlace(s, oldDate, 0); at != pf::NotFound; at = nextCompatibilityPlace(s, oldDate, at + 1))
        s->replaceCharactersInRangeWithString(pf::makeRange(at, 1), QString(QChar(VXDateCharacter)));
}

// Counts each citation character with a citation as one citation, unlike groupCitationsAt, which
// steps by ranges. A lone citation is rewritten as well, so that its text becomes the model
// string. Tables and notes are not entered.
void convertOldCitations(pf::MutableAttributedString* s)
{
    const VXCharacterSet citations{VXCitationCharacter};
    for (uint64_t at = nextCompatibilityPlace(s, citations, 0); at != pf::NotFound;) {
        VXExternalCitation* first = compatibilityCitationAt(s, at);
        if (!first) {
            at = nextCompatibilityPlace(s, citations, at + 1);
            continue;
        }
        QStringList temps{first->tempCitation() ? first->tempCitation()->string() : QString()};
        uint64_t end = at + 1;
        // Walks on while the next character directly continues the group. Characters 4, 5 and 6
        // give `end` 7, and the three are replaced by one run.
        for (; VXExternalCitation* next = compatibilityCitationAt(s, end); ++end)
            temps.append(next->tempCitation() ? next->tempCitation()->string() : QString());
        pf::Ref<pf::Dictionary> attributes(s->attributesAtIndex(at, nullptr));
        auto joined = pf::AttributedString::create(temps.join(QStringLiteral("; ")), attributes);
        auto grouped = first->citationBySettingNewTempCitationXMLRecordRenderAsFinal(joined.get(), QString(), false);
        pf::Ref<pf::AttributedString> run = grouped->modelString(attributes.get());
        s->replaceCharactersInRangeWithAttributedString(pf::makeRange(at, end - at), run.get());
        // Goes on behind the new run, so citation characters within it are not grouped a second
        // time.
        at = nextCompatibilityPlace(s, citations, at + run->length());
    }
}

// Answers whether something was grouped, which lets the callers for cells and notes drop their
// copies when nothing was. Cells are searched without tables and notes without notes but with
// tables, so the recursion ends.
bool groupConsecutiveCitationsDigInTables(pf::MutableAttributedString* s, bool digInNotes, bool digInTables)
{
    const VXCharacterSet places = citationScanCharacterSetWithDigInNotesDigInTables(digInNotes, digInTables);
    bool changed = false;
    for (uint64_t at = nextCompatibilityPlace(s, places, 0); at != pf::NotFound;) {
        const char16_t c = s->characterAtIndex(at).unicode();
        uint64_t next = at + 1;
        if (c == VXTableRowGroupCharacter) {
            changed |= convertCompatibilityTableCells(s, at, [digInNotes](pf::MutableAttributedString* cell) {
                return groupConsecutiveCitationsDigInTables(cell, digInNotes, false);
            });
        } else if (c == VXCitationCharacter) {
            if (compatibilityCitationAt(s, at)) {
                const uint64_t groupedEnd = groupCitationsAt(s, at);
                if (groupedEnd != pf::NotFound) {
                    changed = true;
                    next = groupedEnd;
                } else {
                    // A citation with no neighbour is skipped as a whole run, not character by
                    // character.
                    next = std::max(compatibilityRangeEnd(getCitationRangeAtOffset(s, at)), at + 1);
                }
            }
        } else if (c == VXNoteCharacter) {
            if (auto* note = pf::as<VXNote>(s->attributeAtIndex(kInlineNoteKey, at, nullptr))) {
                auto text = note->text()->mutableCopy();
                if (groupConsecutiveCitationsDigInTables(text.get(), false, true)) {
                    // The changed text goes into a new note that keeps the stream and runtime ID
                    // of the old one, and it takes the old note's place in the text.
                    auto renewed = VXNote::initWithTextStreamRuntimeID(text.get(), note->stream().get(), note->runtimeID());
                    if (renewed)
                        s->addAttributeValueRange(kInlineNoteKey, renewed, pf::makeRange(at, 1));
                    changed = true;
                }
            }
        } else {
            VXLog_imp(1, "switchCitationsToTempDisplay: found bad digging place");
            break;
        }
        at = nextCompatibilityPlace(s, places, next);
    }
    return changed;
}

// Converts by replacing the attribute over each autotitle's range; the characters themselves stay.
// Finding an autotitle counts as a change, so a cell or page text that contains one is written
// back. Cells are handled without nested tables, while header and footer texts are handled with
// their tables whatever `digInTables` says.
bool convertAutotitlesToStyledDigInPagesDigInTables(pf::MutableAttributedString* s,
                                                    const VXAutotitleConfiguration* configuration, bool digInPages,
                                                    bool digInTables)
{
    VXCharacterSet places{VXAutotitleCharacter};
    if (digInTables)
        places.add(VXTableRowGroupCharacter);
    bool changed = false;
    for (uint64_t at = nextCompatibilityPlace(s, places, 0); at != pf::NotFound;) {
        const char16_t c = s->characterAtIndex(at).unicode();
        uint64_t next = at + 1;
        if (c == VXAutotitleCharacter) {
            if (auto* autotitle = pf::as<VXAutotitle>(s->attributeAtIndex(kInlineAutotitleKey, at, nullptr))) {
                const pf::Range range = getAutotitleRangeAtOffset(s, at);
                // Without a configuration or a matching stream the autotitle is converted with a
                // null main format.
                VXAutotitleStream* stream =
                    configuration ? configuration->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
                pf::Ref<pf::Dictionary> attributes(s->attributesAtIndex(at, nullptr));
                s->addAttributeValueRange(kInlineAutotitleKey,
                                          autotitle->autotitleByConvertingToStyledAutotitleFormat(
                                              attributes.get(), stream ? stream->mainFormat() : nullptr),
                                          range);
                changed = true;
                next = std::max(compatibilityRangeEnd(range), at + 1);
            } else {
                VXLog_imp(1, "convertAutotitlesToStyled:digInPageRanges:digInTables: Autotitle character without attribute");
            }
        } else if (c == VXTableRowGroupCharacter) {
            changed |= convertCompatibilityTableCells(s, at, [configuration](pf::MutableAttributedString* cell) {
                return convertAutotitlesToStyledDigInPagesDigInTables(cell, configuration, false, false);
            });
        } else {
            VXLog_imp(1, "convertAutotitlesToStyled:digInPageRanges:digInTables: unexpected character");
        }
        at = nextCompatibilityPlace(s, places, next);
    }
    if (digInPages)
        changed |= convertPageRangeHooterTexts(s, [configuration](pf::MutableAttributedString* text) {
            return convertAutotitlesToStyledDigInPagesDigInTables(text, configuration, false, true);
        });
    return changed;
}

namespace {

// The steps are cumulative, an older version passing through more of them. Version 0 takes all
// four, version 1 skips the citation grouping, version 2 needs only lengths and languages, and
// versions 3 and 4 only languages.
void convertMainTextOfXMLVersion(pf::MutableAttributedString* s, int64_t version, const VXAutotitleConfiguration* configuration,
                                 VXTextLanguage* defaultLanguage)
{
    if (version >= 5)
        return;
    if (version <= 0)
        groupConsecutiveCitationsDigInTables(s, true, true);
    if (version <= 1)
        convertAutotitlesToStyledDigInPagesDigInTables(s, configuration, true, false);
    // Runs after the restyling, so the lengths are adjusted for the converted autotitles.
    if (version <= 2)
        adjustAutotitleModelLengths(s, configuration);
    convertLanguages(s, kCompatibilityDigAll, defaultLanguage);
}

void convertMainTextOfBinaryVersion(pf::MutableAttributedString* s, int64_t version,
                                    const VXAutotitleConfiguration* configuration, VXTextLanguage* defaultLanguage)
{
    // Comes first and for each version, so the later steps meet the paragraph attributes under
    // their new names.
    convertOldKeys(s, kCompatibilityDigAll);
    if (version == 0)
        convertFromTarsin11Format(s);
    // Version 6 gets the section defaults but keeps its date characters; version 4 gets both
    // steps; from version 7 on neither runs.
    if (version < 7) {
        convertFromPre20(s);
        if (version < 5)
            convertOldStyleDateCharacter(s);
    }
    convertOldCitations(s);
    convertAutotitlesToStyledDigInPagesDigInTables(s, configuration, true, false);
    adjustAutotitleModelLengths(s, configuration);
    // Last in the chain, so the runs put in by the citation step and the styles made for version 0
    // are there when languages are chosen.
    convertLanguages(s, kCompatibilityDigAll, defaultLanguage);
}

} // namespace

pf::Ref<pf::AttributedString> compatibilityProcessTextForTypeVersionAutotitleConfiguration(
    pf::AttributedString* text, int32_t type, int64_t version, const VXAutotitleConfiguration* configuration)
{
    return compatibilityProcessTextForTypeVersionAutotitleConfigurationDefaultLanguage(text, type, version, configuration,
                                                                                      compatibilityDefaultLanguage());
}

// A null text gives null back. The result can be the very object passed in, either because nothing
// applied or because a mutable main text was changed in place, so getting the same pointer does
// not mean the text is unchanged.
pf::Ref<pf::AttributedString> compatibilityProcessTextForTypeVersionAutotitleConfigurationDefaultLanguage(
    pf::AttributedString* text, int32_t type, int64_t version, const VXAutotitleConfiguration* configuration,
    VXTextLanguage* defaultLanguage)
{
    pf::Ref<pf::AttributedString> kept(text);
    if (!text)
        return kept;
    // The main texts of text models convert in place, as their readers expect.
    const auto inPlaceOrCopy = [text]() {
        auto* mutableText = dynamic_cast<pf::MutableAttributedString*>(text);
        return mutableText ? pf::Ref<pf::MutableAttributedString>(mutableText) : text->mutableCopy();
    };
    switch (type) {
    case VXTextTypeTextModelXML: {
        // Checked before the copy is made, so an up-to-date text is returned as it is at no cost.
        if (version >= 5)
            return kept;
        auto s = inPlaceOrCopy();
        convertMainTextOfXMLVersion(s.get(), version, configuration, defaultLanguage);
        return s;
    }
    case VXTextTypeTextModelLegacy: {
        auto s = inPlaceOrCopy();
        convertMainTextOfBinaryVersion(s.get(), version, configuration, defaultLanguage);
        return s;
    }
    case VXTextTypeLegacyNote: {
        // From here on the types work on a copy even if the text is mutable, and the caller's text
        // keeps its old form.
        auto s = text->mutableCopy();
        convertOldKeys(s.get(), kCompatibilityDigTablesOnly);
        if (version == 0)
            convertOldStyleDateCharacter(s.get());
        convertOldCitations(s.get());
        return s;
    }
    case VXTextTypePageModel: {
        auto s = text->mutableCopy();
        convertOldKeys(s.get(), kCompatibilityDigTablesOnly);
        convertOldStyleDateCharacter(s.get());
        return s;
    }
    case VXTextTypeSpreadPartLegacy: {
        auto s = text->mutableCopy();
        convertOldKeys(s.get(), kCompatibilityDigTablesOnly);
        if (version < 2)
            convertOldStyleDateCharacter(s.get());
        // No configuration is passed, so these autotitles are converted with a null main format.
        // Tables are searched here; header and footer texts are not.
        convertAutotitlesToStyledDigInPagesDigInTables(s.get(), nullptr, false, true);
        convertLanguages(s.get(), kCompatibilityDigTablesOnly, defaultLanguage);
        return s;
    }
    case VXTextTypeSpreadPartXML: {
        // Only version 0 lacks the text languages this branch fills in; other versions are
        // returned untouched.
        if (version != 0)
            return kept;
        auto s = text->mutableCopy();
        convertLanguages(s.get(), kCompatibilityDigTablesOnly, defaultLanguage);
        return s;
    }
    case VXTextTypeLegacyTableCell: {
        // No keys are renamed and no languages set for this type; only date characters of version
        // 0 and citations are converted.
        auto s = text->mutableCopy();
        if (version == 0)
            convertOldStyleDateCharacter(s.get());
        convertOldCitations(s.get());
        return s;
    }
    default:
        // A type with no branch above passes through unchanged.
        return kept;
    }
}
