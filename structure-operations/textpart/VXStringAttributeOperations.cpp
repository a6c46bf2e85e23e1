// Attribute, list, comment and spelling operations of an editable text part.

#include "structure-operations/textpart/VXStringAttributeOperations.h"

#include "structures/objects/VXAnnotationBottleneck.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/changes/VXAttributesChangeClasses.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structure-operations/deepattributes/VXDeepAttributeApplication.h"
#include "structure-operations/deepattributes/VXDeepAttributeCollection.h"
#include "attributes/enums/VXEnum.h"
#include "structure-operations/lists/VXListOperations.h"
#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "text/ranges/VXParagraphRanges.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "foundation/undo/VXPlatformUndoManager.h"
#include "structure-operations/maintenance/VXRangingAttributeRepair.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "text/editing/VXString.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "text/locations/VXTextLocationAccess.h"
#include "structure-operations/editing/VXTextLocationAdapter.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/values/VXOptional.h"
#include "attributes/enums/VXCharacterEnums.h"

#include "pf/Null.h"
#include "pf/String.h"

#include <QDateTime>

#include <algorithm>
#include <functional>

namespace {

// Seconds since 1 January 2001, 00:00 UTC, the epoch of change records.
double textPartTimeStamp()
{
    // This is 31 years of days: 31 × 365 plus the 8 leap days from 1972 to 2000 makes 11323 days,
    // times 86400 seconds gives 978307200.
    constexpr double kSecondsFrom1970To2001 = 978307200.0;
    // Dividing by 1000.0 rather than 1000 keeps the milliseconds: 978307201500 ms since 1970
    // becomes 1.5 here. Times before 2001 come out negative.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kSecondsFrom1970To2001;
}

// The deep operations are told to descend into table cells only when this text is not itself
// inside a table.
bool digsInTables(const VXString* string) { return !string->insideTable(); }

// Copies the range, lets the change work on the whole copy and puts it back.
void changeCopyOfRange(VXString* string, pf::Range range, bool forceEOTDemage,
                       const std::function<void(pf::MutableAttributedString*, pf::Range)>& change)
{
    // The copy has offsets of its own that start at 0, so the change is handed the copy's full
    // range, while putting it back needs the range of the original text.
    auto copy = string->copyEffectedRangeForRange(range);
    // The change has run by the time this function returns. The callers' lambdas depend on that,
    // because they capture their parameters and local values by reference.
    change(copy.get(), pf::makeRange(0, copy->length()));
    string->applyEffectedRangeForRangeForceEOTDemage(copy.get(), range, forceEOTDemage);
}

// Lists leave the end-of-text character out of the copy: its upkeep passes
// the change on to it and damages it.
void changeCopyOfListRange(VXString* string, pf::Range range,
                           const std::function<void(pf::MutableAttributedString*, pf::Range)>& change)
{
    // Asking for length > 0 first matters because the lengths are unsigned: length - 1 on an empty
    // text would wrap around to a huge number. An empty range never counts as reaching the end and
    // is passed on unchanged.
    const uint64_t length = string->length();
    const bool reachesEnd = length > 0 && pf::maxRange(range) >= length && range.length > 0;
    // In a text of 10 characters the range {7, 3} becomes {7, 2}, which leaves out index 9. The
    // std::min keeps the subtraction from wrapping when the location lies beyond the last
    // character: {12, 1} gives length 0.
    if (reachesEnd)
        range.length = length - 1 - std::min(range.location, length - 1);
    if (range.length == 0 && reachesEnd) {
        // Only the end-of-text character was asked for: it changes alone.
        changeCopyOfRange(string, pf::makeRange(length - 1, 0), false, change);
        return;
    }
    // When the range was shortened, reachesEnd asks for the end-of-text character to be damaged
    // anyway, as the copy no longer covers it.
    changeCopyOfRange(string, range, reachesEnd, change);
}

// Answers null both for an object that is no paragraph style and for a style without an associated
// character style, so callers need a single test.
pf::Object* associatedCharacterStyleOf(pf::Object* paragraphStyle)
{
    auto* style = pf::as<VXParagraphStyle>(paragraphStyle);
    return style ? style->associatedCharacterStyle() : nullptr;
}

} // namespace

// ---- copy, change deeply, put back ----

void removeAttributeRangeAutotitleConfigurationChangeAuthor(VXString* string, const QString& key, pf::Range range,
                                                            const VXAutotitleConfiguration* configuration,
                                                            VXChangeAuthor* author)
{
    // The time is taken once, before the change, so that all records made by this operation carry
    // the same moment however many runs they cover.
    const double timeStamp = textPartTimeStamp();
    changeCopyOfRange(string, range, false, [&](pf::MutableAttributedString* copy, pf::Range all) {
        // The key itself decides whether it is handled as a paragraph attribute, so this one
        // function removes both kinds.
        deepRemoveAttributesRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
            copy, {key}, all, isParagraphAttributeKey(key), digsInTables(string), configuration, author, timeStamp);
    });
}

// Character styles and style variations have deep operations of their own; any other key is set as
// a plain character attribute. All of it happens on one copy, so the text is replaced once even
// when a second step follows.
void applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
    VXString* string, const QString& key, const pf::Ref<pf::Object>& value, pf::Range range,
    const VXAutotitleConfiguration* configuration, bool smart, VXChangeAuthor* author)
{
    const double timeStamp = textPartTimeStamp();
    const bool tables = digsInTables(string);
    changeCopyOfRange(string, range, false, [&](pf::MutableAttributedString* copy, pf::Range all) {
        if (key == kCharacterStyleKey)
            deepApplyCharacterStyleRangeSmartDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
                copy, pf::as<VXCharacterStyle>(value), all, smart, tables, configuration, author, timeStamp);
        else if (key == kCharacterStyleVariationKey)
            deepApplyCharacterStyleVariationRangeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
                copy, pf::as<VXCharacterStyleVariation>(value), all, tables, configuration, author, timeStamp);
        else
            deepApplyAttributeValueRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
                copy, key, value, all, false, tables, configuration, author, timeStamp);
        // Setting a line type whose enum value is 0 also removes the stroke type, color and weight
        // from the same range. The cast answers null when the value is no enum, and the test on
        // the key keeps other enum attributes with value 0 from touching the strokes.
        auto* lineType = pf::as<VXEnum>(value);
        if (key == kCharacterLineTypeKey && lineType && lineType->value() == 0)
            deepRemoveAttributesRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
                copy, {kCharacterLineStrokeTypeKey, kCharacterLineStrokeColorKey, kCharacterLineStrokeWeightKey}, all,
                false, tables, configuration, author, timeStamp);
    });
}

// Applying a paragraph style is a sequence on one copy: first the style itself, then on request
// its associated character style, then the removal of paragraph overrides. Any other paragraph
// attribute stops after the first step.
void applyParagraphAttributeValueRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationChangeAuthor(
    VXString* string, const QString& key, const pf::Ref<pf::Object>& value, pf::Range range,
    const VXAutotitleConfiguration* configuration, bool applyAssociatedCharacterStyle, bool smart,
    VXChangeAuthor* author)
{
    const double timeStamp = textPartTimeStamp();
    const bool tables = digsInTables(string);
    changeCopyOfRange(string, range, false, [&](pf::MutableAttributedString* copy, pf::Range all) {
        deepApplyAttributeValueRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
            copy, key, value, all, true, tables, configuration, author, timeStamp);
        // This leaves only the lambda; changeCopyOfRange still puts the changed copy back.
        if (key != xml_paragraph_style)
            return;
        if (applyAssociatedCharacterStyle)
            if (auto* characterStyle = pf::as<VXCharacterStyle>(associatedCharacterStyleOf(value.get())))
                deepApplyCharacterStyleRangeSmartDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
                    copy, characterStyle, all, smart, tables, configuration, author, timeStamp);
        // The removal takes no range: it works on the copy it is given, so the extent of the copy
        // is what confines it. It runs for every paragraph style, whether or not an associated
        // character style was applied.
        deepRemoveParagraphOverridesAutotitleConfigurationChangeAuthorTimeStamp(copy, tables, configuration, author,
                                                                               timeStamp);
    });
}

// The attribute goes straight onto the copy, with no author and no time stamp, so this path hands
// no data for change records to the text. An empty reference as value removes the key from the
// range.
void applyInlineAttributeValueRange(VXString* string, const QString& key, const pf::Ref<pf::Object>& value,
                                    pf::Range range)
{
    changeCopyOfRange(string, range, false, [&](pf::MutableAttributedString* copy, pf::Range all) {
        if (value)
            copy->addAttributeValueRange(key, value, all);
        else
            copy->removeAttributeRange(key, all);
    });
}

void replaceAttributesOfGroupClassWithAttributesRangeAutotitleConfigurationChangeAuthor(
    VXString* string, const QStringList& group, const pf::Dictionary* attributes, pf::Range range,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author)
{
    const double timeStamp = textPartTimeStamp();
    // The first key stands for the whole group when the kind is chosen below, so a group must not
    // mix paragraph, character and other keys. The test for an empty group is needed because
    // first() must not be called on an empty list.
    const QString first = group.isEmpty() ? QString() : group.first();
    changeCopyOfRange(string, range, false, [&](pf::MutableAttributedString* copy, pf::Range all) {
        // Paragraph and character groups take the deep route, which receives the author, the time
        // and the autotitle configuration. The plain route below receives none of them.
        if (isParagraphAttributeKey(first) || isCharacterAttributeKey(first)) {
            deepReplaceAttributesFromGroupWithAttributesRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
                copy, group, attributes, all, isParagraphAttributeKey(first), digsInTables(string), configuration,
                author, timeStamp);
            return;
        }
        // Other groups (sections, pages, lists) are set plainly.
        replaceAttributesFromGroupWithAttributesRange(copy, group, attributes, all);
    });
}

void replaceCharacterAttributesRangeAutotitleConfigurationChangeAuthor(VXString* string, const pf::Dictionary* attributes,
                                                                       pf::Range range,
                                                                       const VXAutotitleConfiguration* configuration,
                                                                       VXChangeAuthor* author)
{
    // The shared function sees that the first key of this list is a character key and from that
    // takes the deep route.
    replaceAttributesOfGroupClassWithAttributesRangeAutotitleConfigurationChangeAuthor(
        string, allCharacterAttributeKeys(), attributes, range, configuration, author);
}

namespace {

// The shared body of the main and the secondary font: the two public functions below differ only
// in the font key they pass.
void applyFontFamily(VXString* string, const QString& family, const QString& fontKey, pf::Range range,
                     bool applyByResolving, const VXAutotitleConfiguration* configuration, VXChangeAuthor* author)
{
    const double timeStamp = textPartTimeStamp();
    // Only the family is given; the null object is passed for the face. The font is owned by this
    // function and reaches the deep operation as a bare pointer, so it has to live until
    // changeCopyOfRange has returned.
    auto font = VXCharacterFont::characterFontWithFamilyFace(pf::str(family), pf::Ref<pf::Object>(pf::Null::null()));
    changeCopyOfRange(string, range, false, [&](pf::MutableAttributedString* copy, pf::Range all) {
        deepApplyCharacterFontFontKeyRangeApplyByResolvingDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
            copy, font.get(), fontKey, all, applyByResolving, digsInTables(string), configuration, author, timeStamp);
    });
}

} // namespace

void applyMainFontFamilyRangeApplyByResolvingAutotitleConfigurationChangeAuthor(
    VXString* string, const QString& family, pf::Range range, bool applyByResolving,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author)
{
    applyFontFamily(string, family, kCharacterMainFontKey, range, applyByResolving, configuration, author);
}

void applySecondaryFontFamilyRangeApplyByResolvingAutotitleConfigurationChangeAuthor(
    VXString* string, const QString& family, pf::Range range, bool applyByResolving,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author)
{
    applyFontFamily(string, family, kCharacterSecondaryFontKey, range, applyByResolving, configuration, author);
}

void convertFontFaceToBoldRangeApplyByResolvingAutotitleConfigurationChangeAuthor(
    VXString* string, bool bold, pf::Range range, bool applyByResolving, const VXAutotitleConfiguration* configuration,
    VXChangeAuthor* author)
{
    const double timeStamp = textPartTimeStamp();
    changeCopyOfRange(string, range, false, [&](pf::MutableAttributedString* copy, pf::Range all) {
        // Mind the order of the two neighbouring flags: here and in the italic conversion the
        // table flag comes before applyByResolving, while the font family operation above takes
        // them the other way round. Swapping them would still compile.
        deepConvertFontFaceToBoldRangeDigInTablesApplyByResolvingAutotitleConfigurationChangeAuthorTimeStamp(
            copy, bold, all, digsInTables(string), applyByResolving, configuration, author, timeStamp);
    });
}

void convertFontFaceToItalicRangeApplyByResolvingAutotitleConfigurationChangeAuthor(
    VXString* string, bool italic, pf::Range range, bool applyByResolving,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author)
{
    const double timeStamp = textPartTimeStamp();
    changeCopyOfRange(string, range, false, [&](pf::MutableAttributedString* copy, pf::Range all) {
        deepConvertFontFaceToItalicRangeDigInTablesApplyByResolvingAutotitleConfigurationChangeAuthorTimeStamp(
            copy, italic, all, digsInTables(string), applyByResolving, configuration, author, timeStamp);
    });
}

void applyOpentypeFeatureBitsMaskRangeAutotitleConfigurationChangeAuthor(VXString* string, uint32_t bits,
                                                                        uint32_t mask, pf::Range range,
                                                                        const VXAutotitleConfiguration* configuration,
                                                                        VXChangeAuthor* author)
{
    const double timeStamp = textPartTimeStamp();
    changeCopyOfRange(string, range, false, [&](pf::MutableAttributedString* copy, pf::Range all) {
        deepApplyOpentypeFeatureBitsMaskRangeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
            copy, bits, mask, all, digsInTables(string), configuration, author, timeStamp);
    });
}

// ---- lists ----

void changeListLevelInRangeStepDefaultListStyleChangeAuthor(VXString* string, pf::Range range, int step,
                                                            VXListStyle* defaultListStyle, VXChangeAuthor* author)
{
    const double timeStamp = textPartTimeStamp();
    // The list attributes around the range are read from the full text before the copy is made,
    // because the copy need not contain the neighbouring paragraphs. The reference keeps them
    // alive while the change uses them.
    pf::Ref<pf::Dictionary> around =
        listAttributesAroundRangeDefaultListStyle(string->attributedString(), range, defaultListStyle);
    changeCopyOfRange(string, range, false, [&](pf::MutableAttributedString* copy, pf::Range all) {
        changeListLevelInRangeStepDefaultListAttributesChangeAuthorTimeStamp(copy, all, step, around.get(), author,
                                                                            timeStamp);
    });
}

// This operation and the next three go through changeCopyOfListRange, so a range that reaches the
// end of the text is shortened by the final character before it is copied.
void setListOverrideOverrideKeyRangeChangeAuthor(VXString* string, VXListLevelAttributesOverride* listOverride,
                                                 const QString& overrideKey, pf::Range range, VXChangeAuthor* author)
{
    const double timeStamp = textPartTimeStamp();
    changeCopyOfListRange(string, range, [&](pf::MutableAttributedString* copy, pf::Range all) {
        setListOverrideOverrideKeyRangeChangeAuthorTimeStamp(copy, listOverride, overrideKey, all, author, timeStamp);
    });
}

void setListAttributeKeyRangeChangeAuthor(VXString* string, const pf::Ref<pf::Object>& value, const QString& key,
                                          pf::Range range, VXChangeAuthor* author)
{
    const double timeStamp = textPartTimeStamp();
    changeCopyOfListRange(string, range, [&](pf::MutableAttributedString* copy, pf::Range all) {
        setListAttributeKeyRangeChangeAuthorTimeStamp(copy, value, key, all, author, timeStamp);
    });
}

// An empty dictionary ends the list in the range. The replacement of paragraph attributes uses it
// that way, with a null author.
void replaceListAttributesRangeChangeAuthor(VXString* string, const pf::Dictionary* listAttributes, pf::Range range,
                                            VXChangeAuthor* author)
{
    const double timeStamp = textPartTimeStamp();
    changeCopyOfListRange(string, range, [&](pf::MutableAttributedString* copy, pf::Range all) {
        replaceListAttributesRangeChangeAuthorTimeStamp(copy, listAttributes, all, author, timeStamp);
    });
}

void setListStyleRangeChangeAuthor(VXString* string, VXListStyle* style, pf::Range range, VXChangeAuthor* author)
{
    const double timeStamp = textPartTimeStamp();
    changeCopyOfListRange(string, range, [&](pf::MutableAttributedString* copy, pf::Range all) {
        setListStyleRangeChangeAuthorTimeStamp(copy, style, all, author, timeStamp);
    });
}

// ---- sections and pages ----

namespace {

// What differs between sections and pages, so that applyRangingAttribute can serve both. The flag
// selects the primitive and the class of the change record; the function pointer finds where a
// unit ends.
struct RangingKind {
    uint64_t (*findEnd)(VXTextView, uint64_t);
    // The two keys are references, so a kind must be built from key constants that outlive it, not
    // from temporary strings. The override keys are held as a copy of their own.
    const QString& changeKey;
    const QString& styleKey;
    QStringList overrideKeys;
    bool page;
};

// A record of the kind, from all attributes at the unit's start.
pf::Ref<pf::Object> newRangingRecord(bool page, VXChangeAuthor* author, double timeStamp, const pf::Dictionary* attributes)
{
    // Both classes receive the attributes as they stand at the call, so a record has to be made
    // before the new value is applied.
    if (page)
        return VXPageAttributesChange::initWithAuthorTimeStampOriginalFullAttributes(author, timeStamp, attributes);
    return VXSectionAttributesChange::initWithAuthorTimeStampOriginalFullAttributes(author, timeStamp, attributes);
}

// These primitives act on the string itself, unit by unit, unlike the character and paragraph
// operations, which change a copy and put it back.
void applyRangingPrimitive(VXString* string, bool page, const QString& key, const pf::Ref<pf::Object>& value, pf::Range range)
{
    if (page)
        string->_applyPageAttributeValueRange(key, value, range);
    else
        string->_applySectionAttributeValueRange(key, value, range);
}

bool wholyDeleted(const pf::AttributedString* text, pf::Range unit)
{
    // The search is clipped to the unit, so equality means that one deletion value covers it from
    // end to end. In a unit {0, 50} with a deletion on {0, 30}, the answer is {0, 30} and the unit
    // is not wholly deleted. Without a deletion at the start, the first operand already answers
    // false.
    pf::Range deleted;
    return text->attributeAtIndexLongestEffectiveRangeInRange(kCharacterDeletionKey, unit.location, &deleted, unit)
           && deleted == unit;
}

// Sets a section or page attribute on whole units. The first unit starts at range.location itself,
// so callers pass the start of a section or page range to cover it all. The last unit runs to its
// own end even if the range stops earlier: {0, 1} in a section ending at 40 changes {0, 40}.
void applyRangingAttribute(VXString* string, const RangingKind& kind, const QString& key, const pf::Ref<pf::Object>& value,
                           pf::Range range, VXChangeAuthor* author)
{
    string->startModification();
    // The 0 is never stored, since records are made only when there is an author.
    const double timeStamp = author ? textPartTimeStamp() : 0;
    // Clamping to the text length ends the walk properly when the range reaches beyond the text.
    const uint64_t end = std::min(pf::maxRange(range), string->length());
    uint64_t offset = range.location;
    // The condition is tested after the body, so an empty range still changes the unit that begins
    // at its location. The break below handles an empty text or a location at or past the end, and
    // endModification is still reached.
    do {
        const pf::MutableAttributedString* text = string->attributedString();
        if (offset >= text->length())
            break;
        // At least one character is taken, so the walk moves on even if the finder answers the
        // offset itself.
        const uint64_t unitEnd = std::max(offset + 1, kind.findEnd(VXTextView(*text), offset));
        const pf::Range unit = pf::makeRange(offset, unitEnd - offset);
        // The offset moves on before any work is done, so that the continue below goes on to the
        // next unit instead of meeting the same one again.
        offset = unitEnd;
        if (author) {
            // With an author, a unit that is deleted as a whole gets neither a record nor the new
            // value. Without an author this test is not made and the value is applied.
            if (wholyDeleted(text, unit))
                continue;
            pf::Dictionary* attributes = text->attributesAtIndex(unit.location, nullptr);
            auto* existing = pf::as<VXAttributesChange>(attributes->objectForKey(kind.changeKey));
            // A record already present is carried on with the new author and time, instead of
            // being replaced by one made from attributes that an earlier change has altered. A new
            // record is made from the attributes in force, which is why this stands before the
            // value is applied.
            pf::Ref<pf::Object> record = existing ? pf::Ref<pf::Object>(existing->copyBySettingAuthorTimeStamp(author, timeStamp))
                                                  : newRangingRecord(kind.page, author, timeStamp, attributes);
            applyRangingPrimitive(string, kind.page, kind.changeKey, record, unit);
        }
        // A new style clears the overrides of its kind first, so they no longer stand above it.
        // Applying the null object is how an attribute is taken away here. For any other key only
        // that one attribute is set.
        if (key == kind.styleKey)
            for (const QString& overrideKey : kind.overrideKeys)
                applyRangingPrimitive(string, kind.page, overrideKey, pf::Ref<pf::Object>(pf::Null::null()), unit);
        applyRangingPrimitive(string, kind.page, key, value, unit);
    } while (offset < end);
    string->endModification();
}

const RangingKind& sectionKind()
{
    // A local static is built on first use, when the key constants of other source files are
    // ready; an object at namespace level might be built before them. The fields are given by
    // position, and exchanging the two keys would still compile.
    static const RangingKind kind{findSectionEnd, kSectionAttributesChangeKey, kSectionStyleKey, allSectionOverrideKeys(), false};
    return kind;
}

const RangingKind& pageKind()
{
    static const RangingKind kind{findPageRangeEnd, kPageAttributesChangeKey, kPageStyleKey, allPageOverrideKeys(), true};
    return kind;
}

} // namespace

// With a null author the value is set without a change record, and sections that are wholly
// deleted are changed as well.
void applySectionAttributeValueRangeChangeAuthor(VXString* string, const QString& key, const pf::Ref<pf::Object>& value,
                                                 pf::Range range, VXChangeAuthor* author)
{
    applyRangingAttribute(string, sectionKind(), key, value, range, author);
}

void applyPageAttributeValueRangeChangeAuthor(VXString* string, const QString& key, const pf::Ref<pf::Object>& value,
                                              pf::Range range, VXChangeAuthor* author)
{
    applyRangingAttribute(string, pageKind(), key, value, range, author);
}

void removePageAttributeRange(VXString* string, const QString& key, pf::Range range)
{
    // Removal is applying the null object without an author, so it leaves no change record.
    // Removing the page style this way also clears the page overrides, as applying a style does.
    applyPageAttributeValueRangeChangeAuthor(string, key, pf::Ref<pf::Object>(pf::Null::null()), range, nullptr);
}

// Walks the whole text, one page range after another, and turns only the ranges whose orientation
// differs, so the others get no override and no change record. A range with neither an override
// nor a page style that supplies margins is left alone.
void applyPageOrientationChangeAuthor(VXString* string, bool landscape, VXChangeAuthor* author)
{
    string->startModification();
    for (uint64_t offset = 0; offset < string->length();) {
        const pf::MutableAttributedString* text = string->attributedString();
        const uint64_t end = std::max(offset + 1, findPageRangeEnd(VXTextView(*text), offset));
        pf::Dictionary* attributes = text->attributesAtIndex(offset, nullptr);
        // An override on the text takes precedence over the page style, which is asked only when
        // there is none.
        auto* inForce = pf::as<VXPageMarginsAndOrientation>(attributes->objectForKey(kMarginsAndOrientationOverride));
        if (!inForce)
            if (auto* style = pf::as<VXPageStyle>(attributes->objectForKey(kPageStyleKey)))
                inForce = style->marginsAndOrientation();
        // The value set is derived from the one in force, and it is stored as an override even
        // where it came from the page style; the style itself is not altered. The nested call
        // opens a modification of its own inside the one started above.
        if (inForce && inForce->landscapeOrientation() != landscape)
            applyPageAttributeValueRangeChangeAuthor(string, kMarginsAndOrientationOverride,
                                                     inForce->marginsAndOrierntationBySettingLandscapeOrientation(landscape),
                                                     pf::makeRange(offset, end - offset), author);
        offset = end;
    }
    string->endModification();
}

// Looks first at the override, then at the page style and last at the default. Callers use the
// answer without testing it, so each path has to return an object.
pf::Ref<VXPageMarginsAndOrientation> marginsAndOrientationInForceAtOffset(const VXString* string, uint64_t offset)
{
    const pf::MutableAttributedString* text = string->attributedString();
    if (text->length() == 0)
        return VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
    // An offset at or past the end reads the last character. The empty text has to be dealt with
    // before this, as length() - 1 would wrap around.
    offset = std::min(offset, text->length() - 1);
    pf::Dictionary* attributes = text->attributesAtIndex(offset, nullptr);
    if (auto* override_ = pf::as<VXPageMarginsAndOrientation>(attributes->objectForKey(kMarginsAndOrientationOverride)))
        return pf::Ref<VXPageMarginsAndOrientation>(override_);
    if (auto* style = pf::as<VXPageStyle>(attributes->objectForKey(kPageStyleKey)))
        if (VXPageMarginsAndOrientation* margins = style->marginsAndOrientation())
            return pf::Ref<VXPageMarginsAndOrientation>(margins);
    return VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
}

pf::Range pageStyleRangeAtOffset(const VXString* string, uint64_t offset)
{
    const pf::MutableAttributedString* text = string->attributedString();
    // The finder only looks forward to an end, so the start of the range holding the offset is
    // found by walking from the beginning.
    for (uint64_t start = 0; start < text->length();) {
        const uint64_t end = std::max(start + 1, findPageRangeEnd(VXTextView(*text), start));
        // With page ranges ending at 40 and 100 in a text of 100, offset 39 gives {0, 40} and
        // offset 40 gives {40, 60}. An offset past the end, such as 250, gives the last range,
        // {40, 60}.
        if (offset < end || end >= text->length())
            return pf::makeRange(start, end - start);
        start = end;
    }
    // Only an empty text gets here, and the answer is {0, 0}.
    return pf::makeRange(0, text->length());
}

void applyPagePaperSizeOrientationRangeChangeAuthor(VXString* string, pf::Size paper, bool landscape, pf::Range range,
                                                    VXChangeAuthor* author)
{
    // Written as a negation so that a side that is not a number is caught too, since every
    // comparison with it is false. All sizes without two positive sides become the same {0, 0},
    // which lets the comparison with the size in force work.
    if (!(paper.width > 0 && paper.height > 0))
        paper = pf::Size{0, 0};
    string->startModification();
    // An empty range is treated as one character, so a bare insertion point still selects its page
    // range: {12, 0} gives last = 13.
    const uint64_t last = std::max(range.location + 1, pf::maxRange(range));
    for (uint64_t offset = 0; offset < string->length();) {
        const pf::MutableAttributedString* text = string->attributedString();
        const uint64_t end = std::max(offset + 1, findPageRangeEnd(VXTextView(*text), offset));
        // The usual overlap test of two half-open ranges. A page range that is merely touched is
        // changed as a whole, from offset to end.
        if (end > range.location && offset < last) {
            // Unlike applyPageOrientationChangeAuthor, this falls back to the default margins, so
            // a page range without a style or an override can get an override here.
            pf::Ref<VXPageMarginsAndOrientation> inForce = marginsAndOrientationInForceAtOffset(string, offset);
            if (inForce->paperSize() != paper || inForce->landscapeOrientation() != landscape)
                applyPageAttributeValueRangeChangeAuthor(
                    string, kMarginsAndOrientationOverride,
                    inForce->marginsAndOrientationBySettingPaperSize(paper)->marginsAndOrierntationBySettingLandscapeOrientation(
                        landscape),
                    pf::makeRange(offset, end - offset), author);
        }
        offset = end;
    }
    string->endModification();
}

// ---- paragraphs ----

void replaceParagraphAttributesRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationClearListAttributesChangeAuthor(
    VXString* string, const pf::Dictionary* attributes, pf::Range range, const VXAutotitleConfiguration* configuration,
    bool applyAssociatedCharacterStyle, bool smart, bool clearListAttributes, VXChangeAuthor* author)
{
    // The outer bracket joins up to three operations, each of which changes the string by itself,
    // into one modification.
    string->startModification();
    replaceAttributesOfGroupClassWithAttributesRangeAutotitleConfigurationChangeAuthor(
        string, allParagraphAttributeKeys(), attributes, range, configuration, author);
    // The level is read at the first character of the range, and the test of the location comes
    // first because there is no attribute to read at or past the end.
    if (clearListAttributes && range.location < string->length()
        && string->attributedString()->attributeAtIndex(kListLevel, range.location, nullptr))
        // Ending the list is part of the new paragraph look, not a change
        // of its own.
        replaceListAttributesRangeChangeAuthor(string, pf::Dictionary::create().get(), range, nullptr);
    // The character style comes last, so that it is applied to paragraphs that already have their
    // new attributes. Here the author is passed on, unlike in the list step above.
    if (applyAssociatedCharacterStyle && attributes)
        if (pf::Object* characterStyle = associatedCharacterStyleOf(attributes->objectForKey(xml_paragraph_style)))
            applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
                string, kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle), range, configuration, smart, author);
    string->endModification();
}

// Gives character attributes to a paragraph without text of its own, where only the closing
// character can carry them. The end-of-text character is replaced, whereas a paragraph break is
// changed through a copy. Null attributes merely remove the old character attributes.
void applyCharacterAttributesOnEmptyParagraphAtOffset(VXString* string, const pf::Dictionary* attributes,
                                                      uint64_t offset)
{
    const pf::MutableAttributedString* text = string->attributedString();
    if (offset >= text->length())
        return;
    if (offset + 1 == text->length()) {
        // The new attributes are added to a copy stripped of the old character attributes, so
        // paragraph and other attributes survive. Stripping has to come first, or it would take
        // the new ones away as well.
        auto eotAttributes = text->attributesAtIndex(offset, nullptr)->mutableCopy();
        removeCharacterAttributes(eotAttributes.get());
        if (attributes)
            eotAttributes->addEntriesFromDictionary(attributes);
        string->startModification();
        string->_replaceEOTStringDoDemage(pf::AttributedString::create(QString(QChar(0x0003)), eotAttributes.get()).get(), true);
        string->endModification();
        return;
    }
    // A length of 1 means that the paragraph consists of its break alone; "Hello" with its break
    // has length 6 and is refused with a log entry.
    const pf::Range paragraph = rangeOfParagraphAtOffset(text, offset);
    if (paragraph.length != 1) {
        VXLog_imp(1, "%s paragraph not empty", "-[VXString applyCharacterAttributes:onEmptyParagraphAtOffset:]");
        return;
    }
    changeCopyOfRange(string, paragraph, false, [&](pf::MutableAttributedString* copy, pf::Range all) {
        removeCharacterAttributesInRange(copy, all);
        if (attributes)
            copy->addAttributesRange(attributes, all);
    });
}

// ---- comments ----

namespace {

// All three comment operations pass through here. The step reads the comment being displaced,
// registers the inverse, changes the attributes and then reports the damage; the order matters
// because the first two need the text as it was.
void annotationStep(VXString* string, pf::Object* annotation, VXAnnotationOperation operation, pf::Range range)
{
    // The inverse is registered first: undoing a removal puts back the
    // comment the text held, not the one the caller passed.
    pf::Object* held = nullptr;
    // Adding displaces nothing, so only removal and replacement look for the held comment. It is
    // found by its ID in the attributes at the first character of the range.
    if (operation != VXAnnotationOperationAdd && range.location < string->length()) {
        auto* identified = pf::as<VXAnnotationInterface>(annotation);
        if (identified)
            held = annotationWithID(string->attributedString()->attributesAtIndex(range.location, nullptr),
                                    identified->annotationID());
    }
    if (VXUndoManager* manager = string->undoManager())
        if (VXPlatformUndoManager* undo = manager->willChange()) {
            // The reference keeps the comment alive after the text has let go of it. For a removal
            // or a replacement it is empty when no comment with that ID was found, and then no
            // undo step is registered, though the change is still made.
            pf::Ref<pf::Object> inverseObject(operation == VXAnnotationOperationAdd ? annotation : held);
            // Adding is undone by removing the same comment, removing by adding the held one, and
            // replacing by replacing again: if B took the place of A, undo replaces with A.
            const VXAnnotationOperation inverse = operation == VXAnnotationOperationAdd      ? VXAnnotationOperationRemove
                                                  : operation == VXAnnotationOperationRemove ? VXAnnotationOperationAdd
                                                                                             : VXAnnotationOperationReplace;
            if (inverseObject)
                undo->registerUndoWithTarget(string, [self = pf::Ref<VXString>(string), inverseObject, inverse, range] {
                    // Undo runs the same step again, which registers its own inverse in turn; that
                    // is what makes redo work. The captured reference keeps the string alive as
                    // long as the undo entry exists.
                    annotationStep(self.get(), inverseObject.get(), inverse, range);
                });
        }
    string->startModification();
    annotationBottleneckWithAnnotationOperationRange(string->attributedString(), annotation, operation, range);
    // The bottleneck changes the attributed string directly, so the damage has to be reported by
    // hand. It is widened to whole paragraphs, including the end-of-text character.
    string->_demageRange(extendRangeToParagraphBounderiesIncludeEOT(VXTextView(*string->attributedString()), range, true));
    string->endModification();
}

} // namespace

void addAnnotationToRange(VXString* string, pf::Object* annotation, pf::Range range)
{
    annotationStep(string, annotation, VXAnnotationOperationAdd, range);
}

void removeAnnotationFromRange(VXString* string, pf::Object* annotation, pf::Range range)
{
    annotationStep(string, annotation, VXAnnotationOperationRemove, range);
}

// The new comment must have the ID of the one it replaces for undo to work, since the old one is
// looked up by that ID.
void applyAnnotationToRange(VXString* string, pf::Object* annotation, pf::Range range)
{
    annotationStep(string, annotation, VXAnnotationOperationReplace, range);
}

void deleteAnnotationWithIDAtTextLocationRange(VXString* string, uint64_t annotationID, VXTextLocationRange range)
{
    if (!string)
        return;
    // The comment is looked up only at the start of the range, so the range has to begin where the
    // comment is present.
    pf::Dictionary* attributes = attributesAtTextLocation(string->attributedString(), range.location);
    // Holding a reference keeps the comment alive through the removal, which takes it out of the
    // attributes it was found in.
    pf::Ref<pf::Object> annotation(attributes ? annotationWithID(attributes, annotationID) : nullptr);
    if (!annotation) {
        VXLog_imp(1, "deleteAnnotationWithID:atTextLocationRange: no comment %lu at the location", annotationID);
        return;
    }
    auto adapter = VXTextLocationAdapter::initWithPartStringTextLocationAutotitleConfiguration(string, range.location, nullptr);
    // The wrapper is the text the location leads to, which can be another one than string, and the
    // plain range counts in that text. The bounds are therefore checked against the wrapper's
    // length. The adapter stays in scope while the wrapper is in use.
    VXString* wrapper = adapter->textWrapper();
    const pf::Range fine = VXTextLocationRangeGetRange(range);
    if (!wrapper || fine.location + fine.length > wrapper->length()) {
        VXLog_imp(1, "deleteAnnotationWithID:atTextLocationRange: range {%lu, %lu} outside its text", fine.location,
                  fine.length);
        return;
    }
    // The removal brackets only the wrapper, so the string that was passed in gets a bracket of
    // its own around it.
    string->startModification();
    removeAnnotationFromRange(wrapper, annotation.get(), fine);
    string->endModification();
}

// ---- spelling marks ----

void setMisspelledRangePassOn(VXString* string, pf::Range range, bool passOn)
{
    // The mark is written straight to the attributed string, so no undo step is registered here.
    // With passOn false the change is not flushed, which lets a caller mark several ranges and
    // flush once afterwards.
    string->attributedString()->addAttributeValueRange(kCharacterSpellingKey, pf::Ref<pf::Object>(VXBool::yes()), range);
    if (passOn)
        string->flushChangesWithoutUndo();
}

bool removeSpellingMarksInRange(VXString* string, pf::Range range)
{
    // This calls the overload for attributed strings, not itself. When it removed nothing, the
    // flush is left out and the answer is false.
    if (!removeSpellingMarksInRange(string->attributedString(), range))
        return false;
    string->flushChangesWithoutUndo();
    return true;
}

// ---- questions ----

pf::Ref<pf::MutableArray> collectPageStylesInRangeOverridenStyles(VXString* string, pf::Range range,
                                                                  pf::Ref<pf::MutableArray>* overridden)
{
    // The question is passed on to the overload of the same name for attributed strings. The page,
    // section and list questions take no table flag, unlike the paragraph and character ones
    // below.
    return collectPageStylesInRangeOverridenStyles(string->attributedString(), range, overridden);
}

pf::Ref<pf::MutableArray> collectSectionStylesInRangeOverridenStyles(VXString* string, pf::Range range,
                                                                     pf::Ref<pf::MutableArray>* overridden)
{
    return collectSectionStylesInRangeOverridenStyles(string->attributedString(), range, overridden);
}

pf::Ref<pf::MutableArray> collectListStylesInRangeOverridenStyles(VXString* string, pf::Range range,
                                                                  pf::Ref<pf::MutableArray>* overridden)
{
    return collectListStylesInRangeOverridenStyles(string->attributedString(), range, overridden);
}

pf::Ref<pf::MutableArray> collectParagraphStylesInRangeOverridenStyles(VXString* string, pf::Range range,
                                                                       pf::Ref<pf::MutableArray>* overridden)
{
    return deepCollectParagraphStylesInRangeOverridenStylesDigInTables(string->attributedString(), range, overridden,
                                                                       digsInTables(string));
}

pf::Ref<pf::MutableArray> collectCharacterStylesInRangeOverridenStylesVariationsPartialAttributes(
    VXString* string, pf::Range range, pf::Ref<pf::MutableArray>* overridden, pf::Ref<pf::MutableArray>* variations,
    bool partialAttributes)
{
    return deepCollectCharacterStylesInRangeOverridenStylesVariationsDigInTablesPartialAttributes(
        string->attributedString(), range, overridden, variations, digsInTables(string), partialAttributes);
}

pf::Ref<pf::MutableArray> markersInRange(VXString* string, pf::Range range)
{
    return deepCollectGenericAttributeRangeDigInTables(string->attributedString(), kMarkerKey, range, digsInTables(string));
}

// ---- statistics ----

namespace {

// Wraps the plain counters in an object so that the string can hold them as its statistics cache.
class VXTextPartStatisticsCounters : public pf::Object {
public:
    VXDocumentStatistics counters;
    const char* className() const override { return "VXTextPartStatisticsCounters"; }
};

} // namespace

// Answers the counts of the whole text from the string's cache, and counts again only when there
// is no cache, it is no longer valid, or it was made with other options.
void collectGeneralStatisticsAutotitleConfigurationOptions(VXString* string, VXDocumentStatistics* statistics,
                                                           const VXAutotitleConfiguration* configuration,
                                                           uint32_t options)
{
    // The cast answers null when the cache is empty or holds another class, and either case leads
    // to a new count.
    auto* cached = pf::as<VXTextPartStatisticsCounters>(string->statisticsCache());
    if (!cached || !string->statisticsCacheValid() || string->statisticsCacheOptions() != options) {
        // Counting only adds to a record, so every count begins with a new object whose counters
        // are 0.
        auto fresh = pf::make<VXTextPartStatisticsCounters>();
        collectGeneralStatisticsInRangeAutotitleConfigurationOptionsScanPageRanges(
            string->attributedString(), &fresh->counters, pf::makeRange(0, string->length()), configuration, options,
            true);
        // The bare pointer is read after fresh has gone out of scope; it stays usable because the
        // string's cache holds the object from the next line on.
        cached = fresh.get();
        string->setStatisticsCacheOptions(fresh, options);
    }
    // The record is overwritten as a whole, not added to. Its line and selection counters come
    // back as 0, as the count does not fill them, so they have to be set after this call. A null
    // record only brings the cache up to date.
    if (statistics)
        *statistics = cached->counters;
}
