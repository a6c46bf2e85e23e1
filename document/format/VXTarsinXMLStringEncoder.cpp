/*
 * Writes an attributed string as nested XML elements for page ranges, sections, lists, paragraphs
 * and character spans, with inline objects, breaks and annotation markers set among the character
 * data. The static entry points build an encoder for one string and call encode(). Each nesting
 * level consumes text from a given offset and returns the offset where the next begins, while a
 * page or section break met inside a paragraph is reported upward through bool out-parameters. The
 * constructor may first render runs and expand hidden changes, so later offsets count in
 * attributedString_, not in the string passed in. What is worked out per attribute set goes
 * through a memo, taken from the archiver when there is one.
 */
#include "document/format/VXTarsinXMLStringCoding.h"

#include "structures/objects/VXAnnotation.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/changes/VXAttributesChangeClasses.h"
#include "structures/autotitles/VXAutotitle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/values/VXFloat.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "structures/objects/VXInlineImage.h"
#include "attributes/styles/list/VXListStyle.h"
#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXAttributedStringAdditions.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/VXStyleKind.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLOverrideCollection.h"
#include "document/format/VXTarsinXMLTableBuilder.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/xml/VXValueBuilders.h"

#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/WorkProgress.h"
#include "pf/String.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace text_xml_encoding {
namespace {

const QString kEncoderStyleAttribute = QStringLiteral("style");
const QString kEncoderOverridesAttribute = QStringLiteral("over");
const QString kEncoderAttributesChangeAttribute = QStringLiteral("attributes-change");

// These characters end a "p" element. U+000A is not among them, so a line feed inside a paragraph
// is pushed as ordinary character data.
bool isParagraphBreak(char16_t c)
{
    return c == 0x0003 || c == 0x000C || c == 0x000D || c == 0xF501 || c == 0xF502 || c == 0xF503;
}

// Characters that stand for an element of their own without content.
const char* plainInlineElement(char16_t c)
{
    switch (c) {
    case 0x0009: return "tab";
    case 0x00AD: return "soft-hyphen";
    case 0x2028: return "line-break";
    case 0xF500: return "dir-break-space";
    case 0xF6FF: return "total-number-of-pages";
    case 0xF800: return "page-number";
    // 0xF300, 0xF310 and 0xF320 are the first values of the three selection ranges that
    // handleSpecialInlineOffset numbers. They must be found here first, because that numbering
    // starts at 0xF301 and would give 0xF310 an index of 0 under the "secondary" name.
    case 0xF300: return "selection-anchor";
    case 0xF310: return "selection-end";
    case 0xF320: return "selection-insertion-point";
    default: return nullptr;
    }
}

// Inline object placeholders, with what is logged and written in place of
// an object that is missing: the document keeps a visible mark of the loss.
struct EncoderMissingObject {
    char16_t character;
    const char* logName;
    const char* mark;
};
// This table also defines which characters count as object placeholders: objectPlaceholder, and
// through it the scan for special characters and the test for rendering, search it. A character
// added here also needs a row in kEncoderObjectInlines or a case in handleSpecialInlineOffset, or
// it is written as missing even when its object is present.
constexpr EncoderMissingObject kEncoderObjectPlaceholders[] = {
    {0xF401, "table character with no table data or definision", "[### error - invalid table ###]"},
    {0xF600, "note character with no data", "[### error - invalid note ###]"},
    {0xF6FD, "autotitle character with no data", "[### error - invalid autotitle ###]"},
    {0xF6FE, "citation character with no data", "[### error - invalid citation ###]"},
    {0xF702, "hyperlink character with no data", "[### error - invalid hyperink ###]"},
    {0xF705, "live locator character with no data", "[### error - invalid live locator ###]"},
    {0xF706, "table formula character with no data", "[### error - invalid table formula ###]"},
    {0xF6FC, "date character with no data", "[### error - invalid date ###]"},
    {0xF6FB, "bookmark character with no data", "[### error - invalid bookmark ###]"},
    {0xF6FA, "reference character with no data", "[### error - invalid reference ###]"},
    {0xF703, "index mark character with no data", "[### error - invalid index mark ###]"},
    {0xF704, "story point character with no data", "[### error - invalid story point ###]"},
    {0xFFFC, "inline graphic character with no data", "[### error - invalid inline graphic ###]"},
    {0xF701, "custom inline character with no data", "[### error - invalid custom inline ###]"},
};

const EncoderMissingObject* objectPlaceholder(char16_t c)
{
    for (const auto& entry : kEncoderObjectPlaceholders)
        if (entry.character == c)
            return &entry;
    return nullptr;
}

// Whether the text holds a character whose element is written from one of
// the text's attributes (an inline object, a note, a table).
bool holdsObjectCharacter(const pf::AttributedString* string)
{
    // The lowest character in the placeholder table is 0xF401, so the comparison with 0xF300
    // spares ordinary letters the table search without losing a match.
    for (const QStringView piece : string->characterChunksInRange(pf::makeRange(0, string->length())))
        for (const QChar unit : piece)
            if (unit.unicode() >= 0xF300 && objectPlaceholder(unit.unicode()))
                return true;
    return false;
}

bool isSpecialCharacter(char16_t c)
{
    // Must accept just what handleSpecialInlineOffset has a branch for. A character accepted here
    // without one would be logged and dropped; one handled there but not accepted here would be
    // pushed as plain text.
    return plainInlineElement(c) || objectPlaceholder(c) || (c >= 0xF300 && c <= 0xF32F) || (c >= 0xF7EC && c <= 0xF7FF);
}

// Every paragraph break and special character is a control character, the
// soft hyphen, the line separator, the object replacement character or a
// private-use character from U+F300 on: a text's other characters are
// passed over with this test alone.
bool mayEndParagraphOrStandForElement(char16_t c)
{
    // A coarse filter that may let too much through but must not miss anything isParagraphBreak or
    // isSpecialCharacter accepts. U+000A passes it, for example, and is then turned down by the
    // exact tests in nextBreakOrSpecialOffset. Surrogates lie below 0xF300 and are passed over
    // here.
    return c < 0x20 || c == 0x00AD || c == 0x2028 || c >= 0xF300;
}

// The first unit from `i` on that may end a paragraph or stand for an
// element; `length` when none does. Eight units at a time where the
// processor can: a paragraph's letters are nearly all passed over.
size_t firstCandidate(const char16_t* units, size_t i, size_t length)
{
#ifdef __SSE2__
    // SSE2 compares 16-bit units only as signed numbers. Flipping the top bit of both sides keeps
    // the unsigned order: 0xF300 becomes 0x7300, a large positive value, and 0x001F becomes
    // 0x801F, just under the limit 0x8020.
    const __m128i sign = _mm_set1_epi16(int16_t(0x8000));
    const __m128i below = _mm_set1_epi16(int16_t(0x20 ^ 0x8000));
    // The comparison is strictly greater, so the bound is 0xF2FF for 0xF300 itself to count as a
    // hit. These constants must stay in step with mayEndParagraphOrStandForElement, which tests
    // the units left over.
    const __m128i above = _mm_set1_epi16(int16_t(0xF2FF ^ 0x8000));
    const __m128i softHyphen = _mm_set1_epi16(0x00AD);
    const __m128i lineSeparator = _mm_set1_epi16(0x2028);
    // The bound keeps the eight-unit load inside the buffer; the load itself needs no alignment.
    for (; i + 8 <= length; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i biased = _mm_xor_si128(v, sign);   // unsigned order as signed
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi16(biased, below), _mm_cmpgt_epi16(biased, above)),
                                          _mm_or_si128(_mm_cmpeq_epi16(v, softHyphen), _mm_cmpeq_epi16(v, lineSeparator)));
        // The mask holds two bits for each 16-bit unit, so the lowest set bit is halved to get the
        // unit's index. A first hit in unit 3 sets bits 6 and 7; the count of trailing zeros is 6,
        // and the result is i + 3.
        if (const int mask = _mm_movemask_epi8(hits))
            return i + size_t(__builtin_ctz(unsigned(mask))) / 2;
    }
#endif
    // Handles the last units, fewer than eight, or the whole stretch where SSE2 is not available.
    for (; i < length; ++i)
        if (mayEndParagraphOrStandForElement(units[i]))
            return i;
    return length;
}

// The objects that own a run of placeholders and the element each is
// written under.
struct EncoderObjectInline {
    char16_t character;
    // Held as an address and read when a row is used, so building the table does not depend on the
    // key strings having been constructed before it.
    const QString* key;
    const char* element;
    pf::Range (*runAtOffset)(const pf::AttributedString*, uint64_t);   // none: one character
};
const EncoderObjectInline kEncoderObjectInlines[] = {
    {0xF600, &kInlineNoteKey, "note", nullptr},
    {0xF6FE, &kInlineExternalCitationKey, "citation", &getCitationRangeAtOffset},
    {0xF6FA, &kInlineReferenceKey, "reference", &getReferenceRangeAtOffset},
    {0xF6FB, &kInlineBookmarkKey, "bookmark", nullptr},
    {0xF6FC, &kInlineDateKey, "date", nullptr},
    {0xF702, &kHyperlinkKey, "hyperlink", &getHyperlinkRangeAtOffset},
    {0xF704, &kInlineStoryPointKey, "story-point", &getStoryPointRangeAtOffset},
    {0xF705, &xml_live_locator, "live-locator", &getLiveLocatorRangeAtOffset},
    {0xF706, &xml_table_formula, "table-formula", &rangeOfTableFormulaAtOffset},
    {0xF703, &kInlineIndexMarkKey, "index-mark", nullptr},
};

// Flags of the text are enumerated yes/no values, or numbers in texts made
// by hand.
bool encoderFlagValue(const pf::Object* value)
{
    if (auto* flag = pf::as<VXEnum>(value))
        return flag->value() != 0;
    return pf::boolValue(value);
}

// Takes the number from a VXFloat when the value is one and leaves other number objects to the
// general conversion, in the same way as encoderFlagValue.
double encoderFloatValue(const pf::Object* value)
{
    if (auto* number = pf::as<VXFloat>(value))
        return number->number();
    return pf::doubleValue(value);
}

} // namespace
} // namespace text_xml_encoding

using namespace text_xml_encoding;

VXTarsinXMLStringEncoder::VXTarsinXMLStringEncoder(const pf::AttributedString* string, VXXMLEncoder* encoder,
                                                   int32_t flags, const VXDocumentFormat::RunRendering* rendering)
    : encoder_(encoder), flags_(flags), rendering_(rendering)
{
    // The memo must be in place before the text is prepared below, since withHiddenChangesExpanded
    // asks it about each run. With any other kind of encoder the memo belongs to this object and
    // goes away with it.
    auto* archiver = dynamic_cast<VXTarsinXMLArchiver*>(encoder);
    if (archiver) {
        memo_ = &archiver->encodingMemo();
    } else {
        ownMemo_ = std::make_unique<VXTarsinXMLEncodingMemo>();
        memo_ = ownMemo_.get();
    }
    // Objects are written from the text's attributes, by key: a text that
    // holds one is rendered first.
    pf::Ref<pf::AttributedString> rendered;
    if (rendering_ && holdsObjectCharacter(string)) {
        // The reference is declared outside this block because string points into it until
        // attributedString_ has been made. Clearing rendering_ records that the sets in the text
        // are already the rendered ones, so the later steps do not render them again.
        rendered = withRenderedRuns(string);
        rendering_ = nullptr;
        string = rendered.get();
    }
    attributedString_ = withHiddenChangesExpanded(string);
    // Taken from the prepared text, because expanding hidden changes can give it a different
    // length from the string passed in.
    encodingRangeEnd_ = attributedString_->length();
}

// Works on a mutable copy, so the caller's string keeps its attributes. The block hands back an
// empty reference for a run whose set rendering left as it was, and the new set otherwise.
pf::Ref<pf::AttributedString> VXTarsinXMLStringEncoder::withRenderedRuns(const pf::AttributedString* string) const
{
    pf::Ref<pf::MutableAttributedString> copy = string->mutableCopy();
    mapAttributesInRangeWithBlock(copy.get(), pf::makeRange(0, copy->length()), [&](pf::Dictionary* run) {
        pf::Dictionary* set = renderedSet(run);
        return set == run ? pf::Ref<pf::Dictionary>() : pf::Ref<pf::Dictionary>(set);
    });
    return copy;
}

// Gives the attribute set in force at the offset and, in run, the stretch from the offset on that
// shares it. The offset must lie before encodingRangeEnd_. The range always begins at the offset,
// even when the underlying run began earlier.
pf::Dictionary* VXTarsinXMLStringEncoder::runAttributesFrom(uint64_t offset, pf::Range* run) const
{
    const pf::Range rest = pf::makeRange(offset, encodingRangeEnd_ - offset);
    pf::Dictionary* set = attributedString_->attributesAtIndexLongestEffectiveRangeInRange(offset, run, rest);
    if (!rendering_)
        return set;
    // Runs whose own sets differ may render alike, and a rendered text
    // would hold them as one run.
    set = renderedSet(set);
    uint64_t end = run->location + run->length;
    // Extends the range over neighbours that render to the same or an equal set. If runs 0 to 5
    // and 5 to 9 hold different sets that render alike, a call at offset 2 yields location 2 and
    // length 7. The end is clamped because attributesAtIndex is not told where encoding stops.
    while (end < encodingRangeEnd_) {
        pf::Range next;
        pf::Dictionary* following = renderedSet(attributedString_->attributesAtIndex(end, &next));
        if (following != set && !following->isEqual(set))
            break;
        end = std::min(next.location + next.length, encodingRangeEnd_);
    }
    *run = pf::makeRange(offset, end - offset);
    return set;
}

pf::Ref<pf::AttributedString> VXTarsinXMLStringEncoder::withHiddenChangesExpanded(const pf::AttributedString* string)
{
    // Few texts hold hidden changes: the memo tells from each run's set that
    // one does not, and it is written as it is.
    for (uint64_t offset = 0; offset < string->length();) {
        // The scan goes run by run and stops at the first one with hidden changes, since expansion
        // then deals with the whole string at once.
        pf::Range run;
        const pf::Dictionary* attributes = renderedSet(string->attributesAtIndex(offset, &run));
        if (memo_->holdsHiddenChangeCharacters(attributes)) {
            if (!rendering_)
                return stringByCrudlyExpandingAllInsertionsDeletion(string);
            // The test above looked at the rendered set, so expansion must be given a text that
            // really holds those sets. As in the constructor, rendering_ is then cleared to keep
            // the sets from being rendered twice.
            pf::Ref<pf::AttributedString> rendered = withRenderedRuns(string);
            rendering_ = nullptr;
            return stringByCrudlyExpandingAllInsertionsDeletion(rendered.get());
        }
        offset = run.location + run.length;
    }
    // The string is shared here, not copied. The cast is needed because the reference type takes a
    // non-const pointer; the encoder only reads attributedString_.
    return pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(string));
}

void VXTarsinXMLStringEncoder::encodeStringWithEncoderFlags(const pf::AttributedString* string, VXXMLEncoder* encoder,
                                                            int32_t flags)
{
    // A null string or encoder makes the call a no-op, and nothing is written.
    if (!string || !encoder)
        return;
    VXTarsinXMLStringEncoder(string, encoder, flags, nullptr).encode();
}

void VXTarsinXMLStringEncoder::encodeStringWithEncoderFlagsRunRendering(const pf::AttributedString* string,
                                                                        VXXMLEncoder* encoder, int32_t flags,
                                                                        const VXDocumentFormat::RunRendering* rendering)
{
    if (!string || !encoder)
        return;
    // The encoder object is a temporary that lives until encode() returns. It holds the target
    // encoder and the rendering as plain pointers, so both need to last only for this call.
    VXTarsinXMLStringEncoder(string, encoder, flags, rendering).encode();
}

void VXTarsinXMLStringEncoder::encode()
{
    uint64_t offset = encodingRangeStart_;
    // An empty text writes no element at all, not even a page range. The loop ends because every
    // paragraph consumes at least one character, so each returned offset is larger than the one
    // passed in.
    while (offset < encodingRangeEnd_)
        offset = encodePageRangeStartingAt(offset);
}

QString VXTarsinXMLStringEncoder::pooledReference(const pf::Object* object, const QString& tag)
{
    // What goes into an attribute is the reference string for the pooled object, not the object's
    // content. The tag names the kind of pool entry, so it has to match the object's type.
    return encoder_->getPooledObjectReferenceForType(object, tag);
}

namespace {

// Readers refuse a page range, section, list, paragraph or run without a
// style reference, so a text that lacks a style somewhere is written with
// the default style of that kind: the text reads back as it is shown.
pf::Object* encoderDefaultStyleOfKind(VXStyleKind kind)
{
    switch (kind) {
    case VXStyleKind::Page:
        return VXPageStyle::defaultPageStyle();
    case VXStyleKind::Section:
        return VXSectionStyle::defaultSectionStyle();
    case VXStyleKind::List:
        return VXListStyle::defaultListStyle();
    case VXStyleKind::Paragraph:
        return VXParagraphStyle::defaultParagraphStyle();
    case VXStyleKind::Character:
        return VXCharacterStyle::defaultCharacterStyle();
    default:
        // With null for a kind that has no default here, writeStyle leaves the attribute out.
        return nullptr;
    }
}

} // namespace

void VXTarsinXMLStringEncoder::writeStyle(VXTarsinXMLStartTag& tag, const pf::Dictionary* attributes, const QString& key,
                                          VXStyleKind kind)
{
    // This flag wins over the text: even a style that is present is not written, and no default
    // takes its place.
    if (flags_ & VXStringCodingNoStyles)
        return;
    pf::Object* style = attributes->objectForKey(key);
    if (!style)
        style = encoderDefaultStyleOfKind(kind);
    if (style)
        tag.addString(kEncoderStyleAttribute,
                      pooledReference(style, QString::fromLatin1(VXStyleKindInfoFor(kind).pooledObjectTag)));
}

void VXTarsinXMLStringEncoder::writeEnumValue(VXTarsinXMLStartTag& tag, const pf::Dictionary* attributes,
                                              const QString& key, const QString& name)
{
    // A value that is missing or is not an enumerated one leaves the attribute out; there is no
    // default here, unlike for the column order of a section.
    if (auto* value = pf::as<VXEnum>(attributes->objectForKey(key)))
        tag.addString(name, value->vxxmlValue());
}

void VXTarsinXMLStringEncoder::writeOverrides(VXTarsinXMLStartTag& tag, const VXTarsinXMLOverrideCollection& collection)
{
    // An empty collection writes no attribute, so text that follows its style throughout adds no
    // entry to the pool.
    if (!collection.isEmpty())
        tag.addString(kEncoderOverridesAttribute,
                      pooledReference(&collection, collection.collectionClass().pooledObjectTag()));
}

void VXTarsinXMLStringEncoder::writeAttributesChange(VXTarsinXMLStartTag& tag, const pf::Dictionary* attributes,
                                                     const QString& key)
{
    // The pool tag comes from the change's own kind, so the same attribute name serves page,
    // section, list and paragraph changes.
    auto* change = pf::as<VXAttributesChange>(attributes->objectForKey(key));
    if (change)
        tag.addString(kEncoderAttributesChangeAttribute,
                      pooledReference(change, QString::fromLatin1(change->kind().pooledObjectTag)));
}

void VXTarsinXMLStringEncoder::encodePageAttributes(const pf::Dictionary* attributes)
{
    // A tag built directly on the encoder writes its attributes as they are added and does not go
    // through the memo, unlike paragraph and span tags. The order of the calls below is therefore
    // the order of the attributes.
    VXTarsinXMLStartTag tag(encoder_);   // written as given
    writeStyle(tag, attributes, kPageStyleKey, VXStyleKind::Page);
    writeEnumValue(tag, attributes, kPageSectionStartOn, QStringLiteral("page-range-start-on"));
    if (encoderFlagValue(attributes->objectForKey(kPageNumberingRestartOn))) {
        // The starting number is written only when numbering restarts. A restart without an origin
        // is written as 1, and an origin without the restart flag is left out.
        pf::Object* origin = attributes->objectForKey(kPageNumberingRestartOrigin);
        tag.addInteger(QStringLiteral("start-at"), origin ? pf::integerValue(origin) : 1);
    }
    writeOverrides(tag, memo_->overridesOf<VXTarsinXMLPageOverrideCollection>(attributes));
    writeAttributesChange(tag, attributes, kPageAttributesChangeKey);
}

void VXTarsinXMLStringEncoder::encodeSectionAttributes(const pf::Dictionary* attributes)
{
    VXTarsinXMLStartTag tag(encoder_);   // written as given
    writeStyle(tag, attributes, kSectionStyleKey, VXStyleKind::Section);
    // Always written: readers take a missing order as left to right, and
    // older readers expect it.
    auto* order = pf::as<VXEnum>(attributes->objectForKey(kColumnOrderKey));
    tag.addString(QStringLiteral("column-order"), (order ? order : VXColumnOrder::leftToRight())->vxxmlValue());
    writeEnumValue(tag, attributes, kSectionStartOnKey, QStringLiteral("section-start-on"));
    if (pf::Object* sectionTag = attributes->objectForKey(kSectionTagKey))
        tag.addString(QStringLiteral("section-tag"), pf::stringValue(sectionTag));
    writeOverrides(tag, memo_->overridesOf<VXTarsinXMLSectionOverrideCollection>(attributes));
    writeAttributesChange(tag, attributes, kSectionAttributesChangeKey);
}

void VXTarsinXMLStringEncoder::encodeListAttributes(const pf::Dictionary* attributes)
{
    VXTarsinXMLStartTag tag(encoder_);   // written as given
    writeStyle(tag, attributes, kListStyleKey, VXStyleKind::List);
    writeOverrides(tag, memo_->overridesOf<VXTarsinXMLListOverrideCollection>(attributes));
    // The order older readers expect.
    for (int level : {1, 2, 3, 4, 9, 8, 7, 6, 5}) {
        // Only levels that hold a start number get an attribute: a value of 5 for level 3 becomes
        // level-3-start with the value 5. The loop order affects only the order of the attributes.
        if (pf::Object* start = attributes->objectForKey(kListStartAt(level)))
            tag.addString(QStringLiteral("level-%1-start").arg(level), QString::number(pf::integerValue(start)));
    }
    writeAttributesChange(tag, attributes, kListAttributesChangeKey);
}

// The finished tag can come from the memo instead of being recorded again, so the recording must
// not depend on anything that varies from paragraph to paragraph, such as the offset. Whether a
// level is passed is part of the memo's lookup.
void VXTarsinXMLStringEncoder::encodeParagraphAttributesListLevel(const pf::Dictionary* attributes,
                                                                  pf::Object* listLevel)
{
    // The level is the set's own, so the set and the flags decide the tag.
    VXTarsinXMLStartTag::write(&memo_->paragraphTagOf(attributes, flags_, listLevel != nullptr), encoder_,
                               [&](VXTarsinXMLStartTag& tag) { recordParagraphAttributesListLevel(tag, attributes, listLevel); });
}

void VXTarsinXMLStringEncoder::recordParagraphAttributesListLevel(VXTarsinXMLStartTag& tag,
                                                                  const pf::Dictionary* attributes, pf::Object* listLevel)
{
    writeStyle(tag, attributes, xml_paragraph_style, VXStyleKind::Paragraph);
    // A missing direction is logged but does not stop the paragraph; the tag is then written
    // without "dir".
    if (auto* direction = pf::as<VXEnum>(attributes->objectForKey(xml_direction)))
        tag.addString(QStringLiteral("dir"), direction->vxxmlValue());
    else
        VXLog_imp(1, "%s missing paragraph direction", "-[VXTarsinXMLStringEncoder encodeParagraphAttributes:listLevel:]");
    writeOverrides(tag, memo_->overridesOf<VXTarsinXMLParagraphOverrideCollection>(attributes));
    if (auto* level = pf::as<VXEnum>(listLevel))
        tag.addString(QStringLiteral("list-level"), level->vxxmlValue());
    writeAttributesChange(tag, attributes, kParagraphAttributesChangeKey);
    // The stream governs all the continuation attributes. An indent or margin in a set that has no
    // stream is not written.
    pf::Object* stream = attributes->objectForKey(xml_continuation_stream);
    if (!stream)
        return;
    const QString identification = pf::stringValue(stream);
    tag.addString(QStringLiteral("c-stream"), identification);
    if (pf::Object* indent = attributes->objectForKey(xml_continuation_indent))
        tag.addFloat(QStringLiteral("c-indent"), encoderFloatValue(indent));
    if (pf::Object* margin = attributes->objectForKey(xml_continuation_margin))
        tag.addFloat(QStringLiteral("c-margin"), encoderFloatValue(margin));
    // The level is written only when the encoder's context can map streams to levels, and it is
    // looked up by the same identification that went into "c-stream".
    if (auto* legacy = dynamic_cast<const VXAutotitleXMLEncoderLegacySupport*>(encoder_->encoderContext()))
        tag.addInteger(QStringLiteral("c-level"), legacy->mappedContinuationLevelForAutotitleStreamIdentification(identification));
}

uint64_t VXTarsinXMLStringEncoder::encodePageRangeStartingAt(uint64_t offset)
{
    const bool pages = flags_ & VXStringCodingPagesAndSections;
    if (pages) {
        // The set at the first character speaks for the whole page range; the sets of later
        // paragraphs are not consulted for page attributes.
        pf::Dictionary* attributes = attributesAt(offset);
        encoder_->startChildWithTag(QStringLiteral("page-range"));
        encodePageAttributes(attributes);
        // Floating elements form a child element, so they are written after the page attributes
        // and before the first section.
        if (pf::Object* floating = attributes->objectForKey(kFloatingElementsKey))
            encoder_->encodeObjectWithTag(floating, QStringLiteral("floating-elements"));
    }
    bool didEndPageRange = false;
    // Without the pages flag nothing sets didEndPageRange, so a single pass through here and
    // through the section loop takes in the whole text and writes no page-range or section
    // elements.
    while (offset < encodingRangeEnd_ && !didEndPageRange)
        offset = encodeSectionStartingAtDidEndPageRange(offset, &didEndPageRange);
    if (pages)
        encoder_->endChild();
    return offset;
}

// Paragraphs belong to one "list" element while their list attributes stay
// the same; a paragraph whose list style, overrides, start numbers or list
// change differ from the open list's starts a list of its own, or it would
// take the first list's attributes when read.
static bool listAttributesDiffer(const pf::Dictionary* open, const pf::Dictionary* next)
{
    // The list change is added to the extracted part explicitly, so that two sets differing only
    // in that change are still told apart.
    auto listPart = [](const pf::Dictionary* attributes) {
        auto part = dictionaryByExtractingListAttributes(attributes, false)->mutableCopy();
        if (pf::Object* change = attributes->objectForKey(kListAttributesChangeKey))
            part->setObjectForKey(pf::Ref<pf::Object>(change), kListAttributesChangeKey);
        return part;
    };
    // Compares by value: separate dictionary objects with equal list attributes keep their
    // paragraphs in one list.
    return !listPart(open)->isEqual(listPart(next).get());
}

uint64_t VXTarsinXMLStringEncoder::encodeSectionStartingAtDidEndPageRange(uint64_t offset, bool* didEndPageRange)
{
    const bool pages = flags_ & VXStringCodingPagesAndSections;
    const bool paragraphs = flags_ & VXStringCodingParagraphsAndLists;
    if (pages) {
        encoder_->startChildWithTag(QStringLiteral("section"));
        encodeSectionAttributes(attributesAt(offset));
    }
    // The set from which the open list was started; null means that no list is open. It is kept
    // even when the paragraphs flag is off, but then no list elements are started or ended.
    pf::Ref<pf::Dictionary> openList;
    bool didEndSection = false;
    while (offset < encodingRangeEnd_ && !didEndSection) {
        // A long book's text is most of the archive: a writer watched from
        // outside says here, paragraph by paragraph, that it goes on.
        pf::noteWorkProgress();
        // The set at the paragraph's first character decides its list membership and paragraph
        // attributes. The reference keeps the set alive while the paragraph is written, as
        // openList may go on doing afterwards.
        pf::Ref<pf::Dictionary> attributes(attributesAt(offset));
        pf::Object* level = listLevelOf(attributes.get());
        const bool isList = level != nullptr;
        if (isList) {
            // Two paragraphs with list attributes A followed by one with B give a list holding two
            // paragraphs and then a list holding one. The open element must be ended before the
            // reset, because the reset makes the next test start a new list.
            if (openList && paragraphs && listAttributesDiffer(openList.get(), attributes.get())) {
                encoder_->endChild();
                openList = nullptr;
            }
            if (!openList) {
                if (paragraphs) {
                    encoder_->startChildWithTag(QStringLiteral("list"));
                    encodeListAttributes(attributes.get());
                }
                openList = attributes;
            }
        } else if (openList) {
            if (paragraphs)
                encoder_->endChild();
            openList = nullptr;
        }
        offset = encodeParagraphStartingAt(offset, attributes.get(), isList ? level : nullptr, didEndPageRange,
                                           &didEndSection);
    }
    // A list still open at the end of the section is closed before the section itself, so the
    // elements stay properly nested. If it goes on in the next section, a new list element is
    // started there.
    if (openList && paragraphs)
        encoder_->endChild();
    if (pages)
        encoder_->endChild();
    return offset;
}

pf::Object* VXTarsinXMLStringEncoder::listLevelOf(const pf::Dictionary* attributes)
{
    // Remembers only the last set asked about and recognises it by address. That shortcut is
    // limited to the text's own sets; with rendering on, the set comes from the rendering and the
    // level is looked up afresh.
    if (attributes == listLevelSet_ && !rendering_)
        return listLevel_;
    pf::Object* level = attributes->objectForKey(kListLevel);
    // A level without a list style does not make a list item: the paragraph is written outside any
    // list and without "list-level". When styles are not written, the level alone is enough.
    if (level && !(flags_ & VXStringCodingNoStyles) && !attributes->objectForKey(kListStyleKey))
        level = nullptr;
    listLevelSet_ = attributes;
    listLevel_ = level;
    return level;
}

pf::Set* VXTarsinXMLStringEncoder::annotationsOf(const pf::Dictionary* attributes)
{
    // A small cache keyed by the set's address, skipped while rendering is on. A null result is
    // remembered as well, so sets without annotations also profit.
    if (!rendering_)
        for (size_t i = 0; i < annotationsSets_.size(); ++i)
            if (annotationsSets_[i] == attributes)
                return annotations_[i];
    auto* annotations = pf::as<pf::Set>(attributes->objectForKey(kAnnotationsKey));
    annotationsSets_[nextAnnotations_] = attributes;
    annotations_[nextAnnotations_] = annotations;
    // Slots are filled in turn and wrap around, so the entry overwritten is the one stored longest
    // ago.
    nextAnnotations_ = (nextAnnotations_ + 1) % annotationsSets_.size();
    return annotations;
}

const VXTarsinXMLStringEncoder::Span& VXTarsinXMLStringEncoder::spanWithAttributes(const pf::Dictionary* attributes)
{
    // Only these flags change what a span is made of.
    const int32_t spanFlags = flags_ & (VXStringCodingNoStyles | VXStringCodingExplicitVariations);
    // makeSpan supplies the span when the memo has none for this set and these flags. The result
    // is a reference to what the memo holds, not a copy of its own.
    return memo_->spanOf(attributes, spanFlags, [&] { return makeSpan(attributes); });
}

VXTarsinXMLStringEncoder::Span VXTarsinXMLStringEncoder::makeSpan(const pf::Dictionary* attributes) const
{
    Span span;
    span.style = attributes->objectForKey(kCharacterStyleKey);
    if (!span.style && !(flags_ & VXStringCodingNoStyles))
        span.style = encoderDefaultStyleOfKind(VXStyleKind::Character);
    span.variation = attributes->objectForKey(kCharacterStyleVariationKey);
    // A missing variation is taken as value 0, so it matches a run that carries 0 explicitly;
    // recordSpan then writes "var" for neither. With explicit variations a missing one stays null
    // and unwritten, while an explicit 0 is written, so the two remain distinct.
    if (!span.variation && !(flags_ & VXStringCodingExplicitVariations))
        span.variation = VXCharacterStyleVariation::characterStyleVariationWithValue(0);
    span.language = attributes->objectForKey(kTextLanguageKey);
    span.marker = attributes->objectForKey(kMarkerKey);
    span.attributesChange = attributes->objectForKey(kCharacterAttributesChangeKey);
    span.insertion = attributes->objectForKey(kCharacterInsertionKey);
    span.deletion = attributes->objectForKey(kCharacterDeletionKey);
    span.overrides = pf::make<VXTarsinXMLCharacterOverrideCollection>(attributes);
    return span;
}

void VXTarsinXMLStringEncoder::openSpan(const Span& span)
{
    // The element has to be started first, because the tag attributes written next belong to the
    // child just opened.
    encoder_->startChildWithTag(QStringLiteral("c"));
    // A span from the memo keeps its attributes there; the flags that change
    // them are part of the memo's key.
    VXTarsinXMLStartTag::write(span.tag, encoder_, [&](VXTarsinXMLStartTag& tag) { recordSpan(tag, span); });
}

void VXTarsinXMLStringEncoder::recordSpan(VXTarsinXMLStartTag& tag, const Span& span)
{
    if (!(flags_ & VXStringCodingNoStyles) && span.style)
        tag.addString(kEncoderStyleAttribute,
                      pooledReference(span.style, QString::fromLatin1(VXStyleKindInfoFor(VXStyleKind::Character).pooledObjectTag)));
    if (auto* variation = pf::as<VXEnum>(span.variation);
        variation && ((flags_ & VXStringCodingExplicitVariations) || variation->value() != 0))
        tag.addString(QStringLiteral("var"), variation->vxxmlValue());
    if (span.language)
        tag.addString(QStringLiteral("lang"), pooledReference(span.language, VXTextLanguage::pooledObjectTag()));
    if (auto* marker = pf::as<VXEnum>(span.marker))
        tag.addString(QStringLiteral("marker"), marker->vxxmlValue());
    if (auto* change = pf::as<VXAttributesChange>(span.attributesChange))
        tag.addString(kEncoderAttributesChangeAttribute,
                      pooledReference(change, QString::fromLatin1(change->kind().pooledObjectTag)));
    if (span.insertion)
        tag.addString(QStringLiteral("insertion"),
                      pooledReference(span.insertion, VXCharacterInsertionDeletion::pooledObjectTag()));
    if (span.deletion)
        tag.addString(QStringLiteral("deletion"), pooledReference(span.deletion, VXCharacterInsertionDeletion::pooledObjectTag()));
    // makeSpan always fills the overrides in, so any span that reaches this point must come from
    // there; a default-constructed one has not had them set.
    writeOverrides(tag, *span.overrides);
}

// Writes only the difference between two neighbouring runs, with ends before starts. From
// annotations A and B to B and C, it writes an end marker for A and a start marker for C, and
// nothing for B. Either set may be null, which counts as empty.
void VXTarsinXMLStringEncoder::writeAnnotationMarkers(const pf::Set* previous, const pf::Set* current)
{
    if (pf::isEqual(previous, current))
        return;
    auto marker = [&](const char* element, pf::Object* annotation) {
        encoder_->standAloneTagAttributeStringValue(QString::fromLatin1(element), QStringLiteral("annotation"),
                                                    pooledReference(annotation, VXAnnotation::pooledObjectTag()));
    };
    if (previous)
        for (const pf::Ref<pf::Object>& annotation : previous->members())
            if (!current || !current->containsObject(annotation.get()))
                marker("annotation-end-marker", annotation.get());
    if (current)
        for (const pf::Ref<pf::Object>& annotation : current->members())
            if (!previous || !previous->containsObject(annotation.get()))
                marker("annotation-start-marker", annotation.get());
}

void VXTarsinXMLStringEncoder::pushCharacters(uint64_t from, uint64_t to)
{
    if (to <= from)
        return;
    // A stretch that lies in one piece of the text's storage is pushed as it
    // stands; one that does not is joined first, so that no surrogate pair is
    // split between two pushes (each half would be written alone).
    const pf::Range range = pf::makeRange(from, to - from);
    pf::CharacterChunks chunks = attributedString_->characterChunksInRange(range);
    // Declared outside the branch because units may be a view into it, and the view must stay
    // valid until the push below.
    QString joined;
    QStringView units;
    if (chunks.end() - chunks.begin() == 1) {
        units = *chunks.begin();
    } else {
        joined = attributedString_->substringWithRange(range);
        units = joined;
    }
    encoder_->pushUnishortBufferLength(reinterpret_cast<const char16_t*>(units.data()), uint64_t(units.size()));
}

// Writes one paragraph, including the break that ends it, and returns the offset after that break.
// For "ab", U+000D, "cd", a call at 0 returns 3 and a call at 3 returns 5, since the end of the
// text also ends a paragraph. The two out-parameters are only ever set to true, so the caller must
// start them as false.
uint64_t VXTarsinXMLStringEncoder::encodeParagraphStartingAt(uint64_t offset, const pf::Dictionary* attributes,
                                                             pf::Object* listLevel, bool* didEndPageRange,
                                                             bool* didEndSection)
{
    const bool paragraphs = flags_ & VXStringCodingParagraphsAndLists;
    const bool pages = flags_ & VXStringCodingPagesAndSections;
    if (paragraphs) {
        encoder_->startChildWithTag(QStringLiteral("p"));
        encodeParagraphAttributesListLevel(attributes, listLevel);
    }
    // Starts from the annotations of the character before, so one that runs across the paragraph
    // break gets neither an end nor a start marker at the boundary.
    pf::Ref<pf::Set> previousAnnotations(offset > 0 ? annotationsOf(attributesAt(offset - 1)) : nullptr);
    bool spanOpen = false;
    Span open;
    bool ended = false;
    while (offset < encodingRangeEnd_ && !ended) {
        pf::Range run;
        pf::Dictionary* runAttributes = runAttributesFrom(offset, &run);
        const Span& span = spanWithAttributes(runAttributes);
        // A new run does not always mean a new "c" element. Annotations are not part of a span, so
        // a run that differs from its neighbour only in them stays in the open element, and just
        // the markers are written between the characters.
        if (!spanOpen || !span.continues(open)) {
            if (spanOpen)
                encoder_->endChild();
            openSpan(span);
            // A copy is kept, so the comparison at the next run does not depend on how long the
            // memo's reference stays valid.
            open = span;
            spanOpen = true;
        }
        pf::Ref<pf::Set> annotations(annotationsOf(runAttributes));
        // Must come after the span is opened and before its characters are pushed, so that the
        // markers sit inside the element and just in front of the text they apply to.
        writeAnnotationMarkers(previousAnnotations.get(), annotations.get());
        previousAnnotations = annotations;

        const uint64_t runEnd = run.location + run.length;
        const uint64_t gathered = offset;
        offset = nextBreakOrSpecialOffset(offset, runEnd);
        pushCharacters(gathered, offset);
        // The run held no further break or special character. The loop takes up the next run, or
        // ends if this was the end of the text.
        if (offset == runEnd)
            continue;
        const char16_t c = attributedString_->characterAtIndex(offset).unicode();
        if (isParagraphBreak(c)) {
            // Page and column breaks become elements inside the span that is still open. The other
            // breaks write nothing of their own: the end of the paragraph, section or page range
            // stands for them.
            if (c == 0x000C)
                encoder_->standAloneTag(QStringLiteral("page-break"));
            else if (c == 0xF503)
                encoder_->standAloneTag(QStringLiteral("column-break"));
            else if (c == 0xF501 && pages)
                *didEndPageRange = *didEndSection = true;
            else if (c == 0xF502 && pages)
                *didEndSection = true;
            ++offset;
            ended = true;
        } else {
            // The object may have carried other attributes than the
            // characters after it: the run is taken again from here.
            offset = handleSpecialInlineOffset(c, offset);
        }
    }
    if (spanOpen)
        encoder_->endChild();
    if (paragraphs)
        encoder_->endChild();
    return offset;
}

// Returns the offset of the first paragraph break or special character in the given stretch, or
// its end when there is none. The caller passes the end of the run, so what lies before the result
// shares one attribute set.
uint64_t VXTarsinXMLStringEncoder::nextBreakOrSpecialOffset(uint64_t from, uint64_t to) const
{
    if (from >= to)
        return to;
    uint64_t offset = from;
    for (const QStringView piece : attributedString_->characterChunksInRange(pf::makeRange(from, to - from))) {
        const auto* units = reinterpret_cast<const char16_t*>(piece.data());
        const size_t length = size_t(piece.size());
        // A candidate that fails the exact tests is stepped over and the search resumes one unit
        // later. When it was the last unit of the piece, the search starts at the length and
        // returns it, which ends the loop.
        for (size_t i = firstCandidate(units, 0, length); i < length; i = firstCandidate(units, i + 1, length)) {
            const char16_t c = units[i];
            if (isParagraphBreak(c) || isSpecialCharacter(c))
                return offset + i;
        }
        // Keeps the offset at the start of the next piece. From 10, with a first piece of 4 units
        // and a hit at index 2 of the second, the result is 14 + 2 = 16.
        offset += length;
    }
    return to;
}

uint64_t VXTarsinXMLStringEncoder::writeMissingObject(char16_t c, uint64_t offset)
{
    // The result is used without a test, so c must be a character from the placeholder table. The
    // callers pass either a fixed one or one that objectPlaceholder has already accepted.
    const EncoderMissingObject* missing = objectPlaceholder(c);
    VXLog_imp(1, "%s %s at offset %lu", "-[VXTarsinXMLStringEncoder handleSpecialInline:offset:]", missing->logName,
              offset);
    encoder_->pushString(QString::fromLatin1(missing->mark));
    // Moves on by a single character, so several placeholders in a row without data each leave a
    // mark of their own.
    return offset + 1;
}

uint64_t VXTarsinXMLStringEncoder::encodeObjectInline(char16_t c, uint64_t offset)
{
    for (const EncoderObjectInline& row : kEncoderObjectInlines) {
        if (row.character != c)
            continue;
        pf::Object* object = attributedString_->attributeAtIndex(*row.key, offset, nullptr);
        if (!object)
            return writeMissingObject(c, offset);
        encoder_->encodeObjectWithTag(object, QString::fromLatin1(row.element));
        // Without a range function the object stands on this one character. With one, the whole
        // range is skipped, so the characters the object covers are not written again as text.
        if (!row.runAtOffset)
            return offset + 1;
        const pf::Range run = row.runAtOffset(attributedString_.get(), offset);
        // The range may begin before the offset, so its end is worked out from its own location:
        // location 20 and length 6 give 26. The maximum ensures progress of at least one character
        // even if the range ends at or before the offset, which would otherwise loop forever.
        return std::max(offset + 1, run.location + run.length);
    }
    return writeMissingObject(c, offset);
}

uint64_t VXTarsinXMLStringEncoder::encodeAutotitleAt(uint64_t offset)
{
    pf::Object* autotitle = attributedString_->attributeAtIndex(kInlineAutotitleKey, offset, nullptr);
    if (!autotitle)
        return writeMissingObject(0xF6FD, offset);
    encoder_->encodeObjectWithTag(autotitle, QStringLiteral("autotitle"));
    uint64_t end = offset + 1;
    // An autotitle can cover several placeholders but is written once. Three of them from offset 7
    // with the same object return 10. Objects are compared by identity, so two different
    // autotitles side by side are each written.
    while (end < encodingRangeEnd_ && attributedString_->characterAtIndex(end).unicode() == 0xF6FD
           && attributedString_->attributeAtIndex(kInlineAutotitleKey, end, nullptr) == autotitle)
        ++end;
    return end;
}

uint64_t VXTarsinXMLStringEncoder::encodeGraphicObjectAt(uint64_t offset)
{
    // The object's type selects the element. An object that is neither an image nor a text box is
    // treated like a missing one and leaves the same mark.
    pf::Object* object = attributedString_->attributeAtIndex(kInlineElementObjectKey, offset, nullptr);
    if (pf::as<VXInlineImage>(object))
        encoder_->encodeObjectWithTag(object, QStringLiteral("image"));
    else if (pf::as<VXTextBox>(object))
        encoder_->encodeObjectWithTag(object, QStringLiteral("text-box"));
    else
        return writeMissingObject(0xFFFC, offset);
    return offset + 1;
}

uint64_t VXTarsinXMLStringEncoder::encodeCustomInlineAt(uint64_t offset)
{
    pf::Object* object = attributedString_->attributeAtIndex(kCustomInlineKey, offset, nullptr);
    if (!object)
        return writeMissingObject(0xF701, offset);
    encoder_->startChildWithTag(QStringLiteral("custom-inline"));
    // The inner element is named after the object's class, so the wrapper has a fixed name while
    // its content tells which kind of object follows.
    encoder_->encodeObjectWithTag(object, QString::fromLatin1(object->className()));
    encoder_->endChild();
    return offset + 1;
}

uint64_t VXTarsinXMLStringEncoder::encodeTableAt(uint64_t offset)
{
    const VXTableRowGroupArray rowGroups = VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(attributedString_.get(), offset);
    if (rowGroups.empty())
        return writeMissingObject(0xF401, offset);
    encoder_->startChildWithTag(QStringLiteral("table"));
    VXTarsinXMLEncodeTable(rowGroups, encoder_);
    encoder_->endChild();
    // In the text a table takes one character for each row group, so three groups from offset 40
    // return 43. Skipping them all keeps the remaining placeholders from being taken for further
    // tables.
    return offset + rowGroups.size();
}

uint64_t VXTarsinXMLStringEncoder::handleSpecialInlineOffset(char16_t c, uint64_t offset)
{
    // Comes before the ranges below, so the characters with a fixed element of their own are
    // settled first, among them 0xF310 and 0xF320, which lie inside the selection range.
    if (const char* name = plainInlineElement(c)) {
        encoder_->standAloneTag(QString::fromLatin1(name));
        return offset + 1;
    }
    if (c >= 0xF301 && c <= 0xF32F) {
        // Each selection kind has a block of 16 characters, and the distance from the block's
        // start is the index. 0xF312 has base 0xF310 and gives "secondary-selection-end" with
        // index 2; the indexes run from 1 to 15.
        const char16_t base = c >= 0xF320 ? 0xF320 : c >= 0xF310 ? 0xF310 : 0xF300;
        const char* element = base == 0xF320   ? "secondary-selection-point"
                              : base == 0xF310 ? "secondary-selection-end"
                                               : "secondary-selection-anchor";
        encoder_->standAloneTagAttributeIntValue(QString::fromLatin1(element), QStringLiteral("aspect-index"), c - base);
        return offset + 1;
    }
    if (c >= 0xF7EC && c <= 0xF7FF) {
        // The index counts down from 0xF800, so 0xF7FF is variable 1 and 0xF7EC is variable 20.
        encoder_->standAloneTagAttributeIntValue(QStringLiteral("document-variable"), QStringLiteral("index"), 0xF800 - c);
        return offset + 1;
    }
    // These four do not fit the table of object inlines: an autotitle finds its extent by
    // identity, a graphic picks its element by type, a custom inline needs a wrapper and a table
    // is gathered from row groups.
    switch (c) {
    case 0xF6FD: return encodeAutotitleAt(offset);
    case 0xFFFC: return encodeGraphicObjectAt(offset);
    case 0xF701: return encodeCustomInlineAt(offset);
    case 0xF401: return encodeTableAt(offset);
    default: break;
    }
    if (objectPlaceholder(c))
        return encodeObjectInline(c, offset);
    VXLog_imp(1, "VXTarsinXMLStringEncoder: handleSpecialInline - why is this so special?");
    // Every character that isSpecialCharacter accepts has been handled above, so the paragraph
    // loop does not get here. The step forward still keeps any other caller from standing still on
    // the same offset.
    return offset + 1;
}
