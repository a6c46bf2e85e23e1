/*
 * Edits mutable model text in place of rebuilding it, so that attributes stay with their
 * characters. Both functions find positions in the unedited text and apply them in an order that
 * keeps those positions valid.
 */
#include "structure-operations/conversions/VXTextConversions.h"

#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXTextView.h"
#include "unicode/database/VXUDB.h"

pf::Ref<pf::MutableAttributedString> attributedStringByConvertingReturnToSpaces(const pf::AttributedString* text)
{
    auto copy = text->mutableCopy();
    // Each unit is compared with its converted form, so only the changed ones
    // are replaced and the attributes stay where they were.
    QString converted = text->string();
    convertReturnsToSpaces(converted);
    VXTextView view(*text);
    // Index i must mean the same unit in both strings, so this relies on the conversion keeping
    // the length.
    for (qsizetype i = 0; i < converted.size(); ++i)
        if (converted[i].unicode() != view.at(uint64_t(i)))
            copy->replaceCharactersInRangeWithString(pf::makeRange(uint64_t(i), 1), QString(converted[i]));
    return copy;
}

void trimWhitespace(pf::MutableAttributedString* text)
{
    VXTextView view(*text);
    auto isWhite = [](char16_t c) { return VXUDBIsWhitespace(c); };
    const uint64_t first = view.firstIndexWhere(0, view.length(), [&](char16_t c) { return !isWhite(c); });
    // Also true for an empty text; past this point at least one unit is kept.
    if (first == view.length()) {
        text->deleteCharactersInRange(pf::makeRange(0, text->length()));
        return;
    }
    const uint64_t last = view.lastIndexWhere(first, view.length(), [&](char16_t c) { return !isWhite(c); });
    // The tail goes first, since deleting the head would shift last. With two spaces, "ab" and a
    // space, first is 2 and last is 3: one unit goes at 4, then two at 0.
    text->deleteCharactersInRange(pf::makeRange(last + 1, text->length() - last - 1));
    text->deleteCharactersInRange(pf::makeRange(0, first));
}
