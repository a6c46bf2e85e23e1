/*
 * Turns index formats into attributed text by walking a format's elements in order and appending
 * what each one stands for, passing over kinds that the renderer at hand does not handle. Plain
 * strings simply take the element's character attributes. Names and bodies arrive with a final
 * character that is cut off, and their own runs are laid over the element's attributes.
 * Separately, a text can have its first character uppercased through the Unicode database, with a
 * special case for Turkish.
 */
#include "structures/indexes/VXIndexFormatRendering.h"

#include "foundation/strings/VXStringAdditions.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"

namespace {

// An element without character attributes yields an empty dictionary, so callers can merge into
// the result either way.
pf::Ref<pf::Dictionary> indexElementAttributes(const VXIndexFormatElement* element)
{
    return element->characterAttributes() ? pf::dynamicCast<pf::Dictionary>(element->characterAttributes()->copy())
                                          : pf::Dictionary::create();
}

void appendIndexPiece(pf::MutableAttributedString* out, const QString& text, const VXIndexFormatElement* element)
{
    if (!text.isEmpty())
        out->appendAttributedString(pf::AttributedString::create(text, indexElementAttributes(element)).get());
}

// The text without its final character, its runs laid over the element's
// attributes.
void appendIndexTextOverElement(pf::MutableAttributedString* out, const pf::AttributedString* text,
                                const VXIndexFormatElement* element)
{
    // A length of 1 is the final character alone, hence an empty name. Length 0 must stop here
    // too, because the unsigned length - 1 below would wrap.
    if (!text || text->length() <= 1)
        return;
    const uint64_t start = out->length();
    out->appendAttributedString(text->attributedSubstringFromRange(pf::makeRange(0, text->length() - 1)).get());
    const pf::Ref<pf::Dictionary> base = indexElementAttributes(element);
    const uint64_t end = out->length();
    // Goes run by run over the new text only: with 3 units already in the output and a 5-unit
    // name, 4 are appended and the loop covers 3 up to 7. Limiting the effective range to that
    // span keeps a run from reaching back into earlier text with equal attributes.
    for (uint64_t i = start; i < end;) {
        pf::Range run;
        pf::Dictionary* own = out->attributesAtIndexLongestEffectiveRangeInRange(i, &run, pf::makeRange(start, end - start));
        auto merged = base->mutableCopy();
        // Added after the element's attributes, so the text's own value wins where both set the
        // same key.
        if (own)
            merged->addEntriesFromDictionary(own);
        out->setAttributesRange(pf::dynamicCast<pf::Dictionary>(merged->copy()), run);
        i = pf::maxRange(run);
    }
}

// Names run from the top-level record down to the record itself. With the elements SuperName, ",
// ", RecordName and the names A, B, C, the call for C first renders A, B through the same format,
// giving "A, B", then adds ", C".
pf::Ref<pf::MutableAttributedString> renderIndexHierarchy(const VXIndexRecordReferenceFormat* format,
                                                     const std::vector<pf::Ref<pf::AttributedString>>& names, bool withEnd)
{
    auto out = pf::MutableAttributedString::create();
    for (const auto& member : *format->elements()) {
        auto* element = pf::as<VXIndexRecordReferenceFormatElement>(member.get());
        if (!element)
            continue;
        switch (element->type()) {
        case VXIndexRecordReferenceFormatElement::FreeText:
            appendIndexPiece(out.get(), element->text(), element);
            break;
        case VXIndexRecordReferenceFormatElement::RecordName:
            if (!names.empty())
                appendIndexTextOverElement(out.get(), names.back().get(), element);
            break;
        case VXIndexRecordReferenceFormatElement::SuperName:
            // The recursion ends at two names by writing the upper one bare; sending it through
            // the format as well would repeat the free text around it.
            if (names.size() == 2) {
                appendIndexTextOverElement(out.get(), names.front().get(), element);
            } else if (names.size() > 2) {
                const std::vector<pf::Ref<pf::AttributedString>> above(names.begin(), names.end() - 1);
                // The nested text keeps the attributes its own elements gave it; this element's
                // are not laid under it. Passing false keeps an end-of-text character out of the
                // middle of the result.
                out->appendAttributedString(renderIndexHierarchy(format, above, false).get());
            }
            break;
        case VXIndexRecordReferenceFormatElement::EndOfText:
            if (withEnd)
                appendIndexPiece(out.get(), eotString(), element);
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace

pf::Ref<pf::AttributedString> renderedStringWithGroupKey(const VXIndexGroupFormat* format, const QString& groupKey)
{
    auto out = pf::MutableAttributedString::create();
    for (const auto& member : *format->elements()) {
        auto* element = pf::as<VXIndexGroupFormatElement>(member.get());
        if (!element)
            continue;
        switch (element->type()) {
        case VXIndexGroupFormatElement::FreeText:
            appendIndexPiece(out.get(), element->text(), element);
            break;
        case VXIndexGroupFormatElement::GroupLetter:
            // An empty group key adds nothing, and the free text around it still appears.
            appendIndexPiece(out.get(), groupKey, element);
            break;
        case VXIndexGroupFormatElement::EndOfText:
            appendIndexPiece(out.get(), eotString(), element);
            break;
        default:
            break;
        }
    }
    return out;
}

pf::Ref<pf::AttributedString> renderedStringWithRecordHierarchy(const VXIndexRecordReferenceFormat* format,
                                                                const std::vector<pf::Ref<pf::AttributedString>>& recordNames)
{
    return renderIndexHierarchy(format, recordNames, true);
}

// A null body, or one of a single character, leaves just the free text. EndOfText elements are
// passed over here, so they add no terminator.
pf::Ref<pf::AttributedString> renderedStringWithReferenceBody(const VXIndexRecordReferenceFormat* format,
                                                              const pf::AttributedString* body)
{
    auto out = pf::MutableAttributedString::create();
    for (const auto& member : *format->elements()) {
        auto* element = pf::as<VXIndexRecordReferenceFormatElement>(member.get());
        if (!element)
            continue;
        if (element->type() == VXIndexRecordReferenceFormatElement::FreeText)
            appendIndexPiece(out.get(), element->text(), element);
        else if (element->type() == VXIndexRecordReferenceFormatElement::ReferenceBody)
            appendIndexTextOverElement(out.get(), body, element);
    }
    return out;
}

// The database answers 0 for no mapping, a single code point, or, with the pool bit set, the
// offset of a zero-terminated sequence. The result can therefore be longer than one character.
QString VXIndexUppercaseString(uint32_t c)
{
    const uint32_t mapped = VXUDBGetUppercase(c);
    if (mapped == 0)
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    if (!(mapped & VXUDBPoolBit))
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(&mapped), 1);
    QString sequence;
    for (const uint32_t* p = VXUDBCharacterPoolGetStringAtOffset(mapped & ~VXUDBPoolBit); *p; ++p)
        sequence += QString::fromUcs4(reinterpret_cast<const char32_t*>(p), 1);
    return sequence;
}

// Returns the argument itself, not a copy, when it is null, empty or already capitalized, so a
// caller must not modify the result as if it were its own.
pf::Ref<pf::AttributedString> attributedStringByCapitalizingWithLocale(const pf::AttributedString* text, const QLocale& locale)
{
    if (!text || text->length() == 0)
        return pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text));
    const QChar first = text->characterAtIndex(0);
    uint64_t units = 1;
    uint32_t c = first.unicode();
    // A character outside the basic plane takes two units: D801 DC28 becomes U+10428 and both
    // units are replaced together. An unpaired surrogate is handled as one unit.
    if (first.isHighSurrogate() && text->length() > 1 && text->characterAtIndex(1).isLowSurrogate()) {
        c = QChar::surrogateToUcs4(first, text->characterAtIndex(1));
        units = 2;
    }
    const bool turkish = locale.name().startsWith(QStringLiteral("tr"));
    // Turkish pairs i with the dotted capital U+0130, whereas the general mapping gives a plain I.
    const QString upper = turkish && c == 'i' ? QString(QChar(0x0130)) : VXIndexUppercaseString(c);
    if (upper == text->substringWithRange(pf::makeRange(0, units)))
        return pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text));
    auto out = text->mutableCopy();
    // The replacement takes the attributes of the first character, so its formatting survives even
    // when the uppercase form has a different length.
    out->replaceCharactersInRangeWithAttributedString(
        pf::makeRange(0, units), pf::AttributedString::create(upper, pf::Ref<pf::Dictionary>(text->attributesAtIndex(0, nullptr))).get());
    return out;
}
