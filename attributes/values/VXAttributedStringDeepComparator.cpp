/*
 * Decides whether two attributed strings with the same characters also carry deeply equal
 * attributes. The walk is nested: page ranges hold sections, sections hold paragraphs, and
 * paragraphs are read in runs of constant attributes, with the object behind each inline
 * placeholder compared on the way. Each level returns the offset where the next one starts, while
 * isEqual_ carries the verdict and stops the loops once it is false. Characters are read from the
 * left string alone, through a buffered window, so equal text has to be established before the
 * walk begins.
 */
#include "attributes/values/VXAttributedStringDeepComparator.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXDeepEquality.h"
#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include <algorithm>

namespace {

// The end-of-text character, page break, return, page-style, section and
// column break: the characters that end a paragraph.
bool isParagraphBreak(char16_t c)
{
    // A line feed (0x000A) is not in this set, so the walk runs past one without starting a new
    // paragraph.
    return c == 0x0003 || c == 0x000C || c == 0x000D || c == 0xF501 || c == 0xF502 || c == 0xF503;
}

// The attribute that holds the object standing on a placeholder; none for
// every other character.
const QString* inlineKeyForCharacter(char16_t c)
{
    // The addresses of the key objects are returned, so a key listed here has to outlive the call.
    switch (c) {
    case 0xF401: return &kInlineTableRowGroupKey;
    case 0xF600: return &kInlineNoteKey;
    case 0xF6FA: return &kInlineReferenceKey;
    case 0xF6FB: return &kInlineBookmarkKey;
    case 0xF6FC: return &kInlineDateKey;
    case 0xF6FD: return &kInlineAutotitleKey;
    case 0xF6FE: return &kInlineExternalCitationKey;
    case 0xF702: return &kHyperlinkKey;
    case 0xF703: return &kInlineIndexMarkKey;
    case 0xF704: return &kInlineStoryPointKey;
    case 0xF705: return &xml_live_locator;
    case 0xF706: return &xml_table_formula;
    case 0xFFFC: return &kInlineElementObjectKey;
    default: return nullptr;
    }
}

bool isInlinePlaceholder(char16_t c)
{
    // Derived from the switch above, so a placeholder added there is recognised by the paragraph
    // walk without a second list to keep in step.
    return inlineKeyForCharacter(c) != nullptr;
}

} // namespace

// Both strings must be non-null, since the left one is asked for its length here and both are read
// later. The length comes from the member, not the moved-from parameter, so leftAttributedString_
// has to be declared before stringLength_ in the class. The right string is taken to be equally
// long; nothing here checks it.
VXAttributedStringDeepComparator::VXAttributedStringDeepComparator(pf::Ref<pf::AttributedString> left,
                                                                   pf::Ref<pf::AttributedString> right,
                                                                   bool doPagesAndSections, bool ignoreStyleIDs)
    : leftAttributedString_(std::move(left)), rightAttributedString_(std::move(right)),
      stringLength_(leftAttributedString_->length()), doPagesAndSections_(doPagesAndSections),
      ignoreStyleIDs_(ignoreStyleIDs)
{
}

bool VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
    const pf::AttributedString* left, const pf::AttributedString* right, bool doPagesAndSections, bool ignoreStyleIDs)
{
    // The same object on both sides is equal without a walk, and so are two nulls.
    if (left == right)
        return true;
    // One null means unequal. The length and character tests are what allow the walk to use one
    // offset for both strings and to read characters from the left only.
    if (!left || !right || left->length() != right->length() || !left->hasSameCharactersAs(right))
        return false;
    return initWithLeftStringRightStringDoPagesAndSectionsIgnoreStyleIDs(left, right, doPagesAndSections, ignoreStyleIDs)
        ->compare();
}

pf::Ref<VXAttributedStringDeepComparator>
VXAttributedStringDeepComparator::initWithLeftStringRightStringDoPagesAndSectionsIgnoreStyleIDs(
    const pf::AttributedString* left, const pf::AttributedString* right, bool doPagesAndSections, bool ignoreStyleIDs)
{
    // The casts only satisfy the reference type; the comparison reads both strings and does not
    // modify them.
    return pf::make<VXAttributedStringDeepComparator>(pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(left)),
                                                      pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(right)),
                                                      doPagesAndSections, ignoreStyleIDs);
}

void VXAttributedStringDeepComparator::loadStringBufferForOffset(uint64_t offset)
{
    // The window covers stringBufferStart_ up to but not including stringBufferEnd_, cut off at
    // the end of the text. With a window of 100 and a length of 250, loading at 200 covers 200 to
    // 249. The offset must be below stringLength_.
    stringBufferStart_ = offset;
    stringBufferEnd_ = std::min(offset + WindowSize, stringLength_);
    leftAttributedString_->getCharactersRange(stringBuffer_, pf::makeRange(offset, stringBufferEnd_ - offset));
}

char16_t VXAttributedStringDeepComparator::characterAt(uint64_t offset)
{
    // A miss reloads with the window starting at the wanted offset, which suits a walk that moves
    // forward: the characters that follow are then already buffered.
    if (offset < stringBufferStart_ || offset >= stringBufferEnd_)
        loadStringBufferForOffset(offset);
    return stringBuffer_[offset - stringBufferStart_].unicode();
}

bool VXAttributedStringDeepComparator::compare()
{
    // The verdict and the window are both set afresh here, before any character is read. Empty
    // strings skip the load and the loop and so compare equal.
    isEqual_ = true;
    if (stringLength_ > 0)
        loadStringBufferForOffset(0);
    uint64_t offset = 0;
    // Progress depends on the callee: it either returns a larger offset or clears isEqual_.
    while (isEqual_ && offset < stringLength_)
        offset = comparePageRangeStartingAt(offset);
    return isEqual_;
}

uint64_t VXAttributedStringDeepComparator::comparePageRangeStartingAt(uint64_t offset)
{
    // Page attributes are taken from the first character of the range only and stand for the whole
    // range.
    if (doPagesAndSections_
        && !comparePageAttributesWithAttributes(leftAttributedString_->attributesAtIndex(offset, nullptr),
                                                rightAttributedString_->attributesAtIndex(offset, nullptr))) {
        isEqual_ = false;
        return offset;
    }
    bool didEndPageRange = false;
    // Without doPagesAndSections_ the flag is never set, so this loop runs to the end of the text
    // and the whole string counts as one page range.
    while (isEqual_ && !didEndPageRange && offset < stringLength_)
        offset = compareSectionStartingAtDidEndPageRange(offset, &didEndPageRange);
    return offset;
}

uint64_t VXAttributedStringDeepComparator::compareSectionStartingAtDidEndPageRange(uint64_t offset, bool* didEndPageRange)
{
    // As with pages, the section's first character speaks for the section.
    if (doPagesAndSections_
        && !compareSectionAttributesWithAttributes(leftAttributedString_->attributesAtIndex(offset, nullptr),
                                                   rightAttributedString_->attributesAtIndex(offset, nullptr))) {
        isEqual_ = false;
        return offset;
    }
    // Starts false in each section, so a list that continues across a section break has its list
    // attributes compared again.
    bool previousInList = false;
    bool didEndSection = false;
    while (isEqual_ && !didEndSection && offset < stringLength_) {
        pf::Dictionary* left = leftAttributedString_->attributesAtIndex(offset, nullptr);
        pf::Dictionary* right = rightAttributedString_->attributesAtIndex(offset, nullptr);
        pf::Object* level = left->objectForKey(kListLevel);
        // A paragraph is in a list only with both a level and a list style. The left string
        // decides this for both sides.
        const bool inList = level && left->objectForKey(kListStyleKey);
        // Levels are compared by identity, not by content; two missing levels match.
        bool same = level == right->objectForKey(kListLevel);
        // List attributes are compared only where a list paragraph follows one outside a list or
        // opens the section. Of three list paragraphs in a row, the first gets this test and the
        // other two only the level and paragraph tests.
        if (same && inList && !previousInList)
            same = compareListAttributesWithAttributes(left, right);
        if (same)
            same = compareParagraphAttributesWithAttributesInList(left, right, inList);
        if (!same) {
            isEqual_ = false;
            return offset;
        }
        const uint64_t paragraphStart = offset;
        offset = compareParagraphStartingAtDidEndPageRangeDidEndSection(offset, didEndPageRange, &didEndSection);
        // On a mismatch the start of the paragraph is returned, not the exact character. Callers
        // go by isEqual_ in that case.
        if (!isEqual_)
            return paragraphStart;
        previousInList = inList;
    }
    return offset;
}

uint64_t VXAttributedStringDeepComparator::compareParagraphStartingAtDidEndPageRangeDidEndSection(uint64_t offset,
                                                                                                  bool* didEndPageRange,
                                                                                                  bool* didEndSection)
{
    // Each pass handles one stretch in which neither string changes its attributes, so one span
    // comparison covers it.
    while (offset < stringLength_) {
        pf::Range leftRun, rightRun;
        pf::Dictionary* left = leftAttributedString_->attributesAtIndex(offset, &leftRun);
        pf::Dictionary* right = rightAttributedString_->attributesAtIndex(offset, &rightRun);
        if (!compareSpanAttributesWithAttributes(left, right)) {
            isEqual_ = false;
            return offset;
        }
        // The stretch ends where the first of the two runs ends. If the left run covers 0 to 9 and
        // the right one 0 to 5, runEnd is 6, and the next pass fetches both sets of attributes at
        // 6.
        const uint64_t runEnd = std::min(leftRun.location + leftRun.length, rightRun.location + rightRun.length);
        while (offset < runEnd) {
            const char16_t c = characterAt(offset);
            if (isParagraphBreak(c)) {
                // A page break closes the section too, because the section loop has to stop before
                // the page loop can see its flag. The other breaks, apart from 0xF502, end just
                // the paragraph.
                if (doPagesAndSections_ && c == 0xF501)
                    *didEndPageRange = *didEndSection = true;
                else if (doPagesAndSections_ && c == 0xF502)
                    *didEndSection = true;
                // The break character belongs to the paragraph it ends, so the next paragraph
                // starts one further on.
                return offset + 1;
            }
            if (isInlinePlaceholder(c)) {
                offset = compareInlinesWithCharacterOffset(c, offset);
                if (!isEqual_)
                    return offset;
                // Leaves the run early; the outer loop then looks up the attributes again for the
                // character after the placeholder.
                break;
            }
            ++offset;
        }
    }
    // Reached when the text ends without a break; the flags stay as they were and the callers stop
    // on the length.
    return offset;
}

uint64_t VXAttributedStringDeepComparator::compareInlinesWithCharacterOffset(char16_t character, uint64_t offset)
{
    const QString* key = inlineKeyForCharacter(character);
    // A character with no key in the table is logged and counts as a difference.
    if (!key) {
        VXLog_imp(1, "VXAttributedStringDeepComparator: compareInlinesWithCharacter - why is this so special?");
        isEqual_ = false;
        return offset + 1;
    }
    // Only the attribute belonging to this placeholder is looked up: for 0xFFFC that is
    // kInlineElementObjectKey. The offset moves on by one whatever the result, so the caller must
    // check isEqual_.
    pf::Object* left = leftAttributedString_->attributeAtIndex(*key, offset, nullptr);
    pf::Object* right = rightAttributedString_->attributeAtIndex(*key, offset, nullptr);
    if (!VXObjectsOrNilsDeeplyEqual(left, right, ignoreStyleIDs_))
        isEqual_ = false;
    return offset + 1;
}

bool VXAttributedStringDeepComparator::keyMatches(const pf::Dictionary* left, const pf::Dictionary* right,
                                                  const QString& key) const
{
    // ignoreStyleIDs_ is handed down here, so the choice also reaches objects nested in the
    // attributes.
    return VXObjectsOrNilsDeeplyEqual(left->objectForKey(key), right->objectForKey(key), ignoreStyleIDs_);
}

bool VXAttributedStringDeepComparator::compareSpanAttributesWithAttributes(const pf::Dictionary* left,
                                                                           const pf::Dictionary* right) const
{
    // One shared dictionary on both sides needs no key-by-key comparison.
    if (left == right)
        return true;
    pf::Object* base = VXCharacterStyleVariation::characterStyleVariationWithValue(0);
    for (const QString& key : allCharacterAttributeKeys()) {
        if (key == kCharacterStyleVariationKey) {
            // A missing variation is the base one, the very same shared value.
            pf::Object* l = left->objectForKey(key);
            pf::Object* r = right->objectForKey(key);
            // Missing on the left and the base value on the right is a match; two different
            // variations are not, since identity decides.
            if ((l ? l : base) != (r ? r : base))
                return false;
        } else if (!keyMatches(left, right, key)) {
            return false;
        }
    }
    // Tracked changes compare as records, not by their content. A record
    // with a deep equality of its own uses it: records of texts read from
    // two archives have equal authors that are not the same objects.
    for (const QString& key : allTrackChangesAttributes()) {
        pf::Object* l = left->objectForKey(key);
        pf::Object* r = right->objectForKey(key);
        auto* record = dynamic_cast<const VXDeepEquality*>(l);
        // The left record picks the method. If it has a deep equality, a missing right record is a
        // difference; if it has none, or is missing itself, pf::isEqual decides.
        if (record ? !(r && record->isDeeplyEqualIgnoreStyleIDs(r, ignoreStyleIDs_)) : !pf::isEqual(l, r))
            return false;
    }
    return true;
}

bool VXAttributedStringDeepComparator::compareParagraphAttributesWithAttributesInList(const pf::Dictionary* left,
                                                                                      const pf::Dictionary* right,
                                                                                      bool inList) const
{
    for (const QString& key : allParagraphAttributeKeys())
        if (!keyMatches(left, right, key))
            return false;
    // In a list, both sides must also hold the same level object; outside one, the level is not
    // tested here.
    return !inList || left->objectForKey(kListLevel) == right->objectForKey(kListLevel);
}

bool VXAttributedStringDeepComparator::compareListAttributesWithAttributes(const pf::Dictionary* left,
                                                                           const pf::Dictionary* right) const
{
    // The first key that differs settles the result, as in the section and page comparisons below.
    for (const QString& key : allListAttributeKeys(true))
        if (!keyMatches(left, right, key))
            return false;
    return true;
}

bool VXAttributedStringDeepComparator::compareSectionAttributesWithAttributes(const pf::Dictionary* left,
                                                                              const pf::Dictionary* right) const
{
    // The dictionaries come from a single character, the first of the section, so later changes
    // inside it go unnoticed by this test.
    for (const QString& key : allSectionAttributeKeys())
        if (!keyMatches(left, right, key))
            return false;
    return true;
}

bool VXAttributedStringDeepComparator::comparePageAttributesWithAttributes(const pf::Dictionary* left,
                                                                           const pf::Dictionary* right) const
{
    for (const QString& key : allPageAttributeKeys())
        if (!keyMatches(left, right, key))
            return false;
    return true;
}

bool VXAttributedStringsDeeplyEqual(const pf::AttributedString* a, const pf::AttributedString* b, bool ignoreStyleIDs)
{
    // Passing false leaves out the page and section attribute tests, and 0xF501 and 0xF502 then
    // end a paragraph only. Span, paragraph, list and inline object comparisons still run.
    return VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
        a, b, false, ignoreStyleIDs);
}
