/*
 * Converts between a tag set and the attributed string that a tag field edits, in both directions.
 * One way writes a badge character for each tag and closes with the end-of-text string. The other
 * walks the text, takes the tags of badges from their attribute and makes tags of the typed runs
 * between separators. The two functions with an offset use it as an in-out value: they read it
 * before they overwrite it, and null means the caller has no caret to carry over.
 */
#include "controls/tags/VXTagSetEditorString.h"

#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <algorithm>

namespace {

bool isSeparator(QChar c) { return c == u',' || c == QChar(VXCustomInlineCharacter); }

VXTag* badgeTagAt(const pf::AttributedString* string, uint64_t index)
{
    // The cast gives null for an attribute of another class, so callers must test the result
    // before they use it.
    return dynamic_cast<VXTag*>(string->attributeAtIndex(kCustomInlineKey, index, nullptr));
}

void appendOnce(pf::MutableArray* tags, const pf::Ref<VXTag>& tag)
{
    // A repeated tag keeps the place of its first occurrence; later ones are dropped and do not
    // raise the count that the caret index is taken from.
    if (tag && !tags->containsObject(tag.get()))
        tags->addObject(tag);
}

} // namespace

pf::Ref<pf::AttributedString> VXTagSetConvertToTagSetEditorStringAndReferenceOffset(const VXTagSet* tagSet,
                                                                                    uint64_t* offset)
{
    auto string = pf::MutableAttributedString::create();
    const pf::Array* tags = tagSet ? tagSet->tags() : nullptr;
    const uint64_t count = tags ? tags->count() : 0;
    for (uint64_t i = 0; i < count; ++i) {
        auto attributes = pf::Dictionary::withStringKeys({{kCustomInlineKey, pf::Ref<pf::Object>(tags->objectAtIndex(i))}});
        string->appendAttributedString(pf::AttributedString::create(QString(QChar(VXCustomInlineCharacter)), attributes).get());
    }
    string->appendAttributedString(pf::AttributedString::create(eotString()).get());
    // With three tags an offset of 7 comes out as 3, where the end-of-text string begins, and 2
    // stays 2.
    if (offset)
        *offset = std::min(*offset, count);
    return string;
}

pf::Ref<VXTagSet> VXTagSetOfCompleteTagsInEditorString(const pf::AttributedString* string)
{
    auto tags = pf::MutableArray::create();
    const QString text = string ? string->string() : QString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QChar(VXCustomInlineCharacter))
            continue;
        if (VXTag* tag = badgeTagAt(string, uint64_t(i)))
            tags->addObject(pf::Ref<pf::Object>(tag));
    }
    return VXTagSet::tagSetWithTags(tags.get());
}

pf::Ref<VXTagSet> VXTagSetWithTagSetEditorStringReferenceOffset(const pf::AttributedString* string, uint64_t* offset)
{
    const QString text = string ? string->string() : QString();
    // The scan stops at the end of text; a string that lacks it ends as
    // though it were there.
    const qsizetype length = text.size() + (text.endsWith(eotString()) ? 0 : 1);
    const uint64_t reference = offset ? *offset : 0;
    if (length <= 1) {
        if (offset)
            *offset = 0;
        return VXTagSet::tagSet();
    }
    auto tags = pf::MutableArray::create();
    bool determined = false;
    uint64_t tagIndex = 0;
    qsizetype c = 0;
    for (;;) {
        // The index is fixed at the first token that starts at or after the caret, before that
        // token is added. For a badge followed by "ab", caret 1 gives 1; caret 2 is inside the
        // word, no later token starts, and the final count of 2 is used.
        if (!determined && uint64_t(c) >= reference) {
            tagIndex = tags->count();
            determined = true;
        }
        qsizetype separator = c;
        // The bound also keeps text[separator] inside the text when the end-of-text string is
        // absent and length is one more than the text's size.
        while (separator < length - 1 && !isSeparator(text[separator]))
            ++separator;
        qsizetype next;
        if (separator > c) {
            appendOnce(tags.get(), VXTag::tagWithValue(text.mid(c, separator - c).toLower()));
            next = separator;
        } else {
            if (c + 1 < length && text[c] == QChar(VXCustomInlineCharacter))
                appendOnce(tags.get(), pf::Ref<VXTag>(badgeTagAt(string, uint64_t(c))));
            // A separator takes one step whether or not it gave a tag, so the scan always moves
            // on.
            next = c + 1;
        }
        if (next + 1 >= length)
            break;
        c = next;
    }
    if (offset)
        *offset = determined ? tagIndex : tags->count();
    return VXTagSet::tagSetWithTags(tags.get());
}
