/*
 * Builds notes and bookmarks out of text that is already in a document. Each function works on a
 * copy or on restyled text, so the note or string passed in is not edited. The two functions that
 * start from loose text follow the same path: copy, flatten, clean up, then build the model
 * object. The new note is also restyled from its stream, in a fixed order in which later steps
 * override earlier ones.
 */
#include "structure-operations/editing/VXNotesAndBookmarksFromText.h"

#include "structure-operations/conversions/VXTextConversions.h"
#include "structure-operations/maintenance/VXFlattening.h"
#include "structure-operations/maintenance/VXNoteStreamTextChanges.h"
#include "structures/notes/VXNoteStream.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "text/editing/VXString.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "foundation/strings/VXAttributedStringAdditions.h"

#include "pf/MutableAttributedString.h"

namespace {

// Notes and autotitles are flattened in a note made from text.
constexpr int32_t kNoteFromTextDiggingMask = 6;
constexpr int32_t kBookmarkFromTextDiggingMask = 2047;

} // namespace

pf::Ref<VXNote> noteByConvertingToNoteStream(const VXNote* note, VXNoteStream* stream)
{
    const pf::Ref<VXNoteStream> old = note->stream();
    // Either stream may be null, and its attribute set is then passed as null. The old set is
    // needed beside the new one because the restyling works from both.
    pf::Ref<pf::AttributedString> text = noteTextByApplyingNewAttributesOldAttributes(
        note->text(), stream ? stream->noteTextAttributes().get() : nullptr,
        old ? old->noteTextAttributes().get() : nullptr);
    if (!text)
        text = note->text();
    return VXNote::initWithTextStreamRuntimeID(text.get(), stream, note->runtimeID());
}

pf::Ref<VXNote> noteWithTarsinAttributedStringNoteStream(const pf::AttributedString* source, VXNoteStream* stream)
{
    pf::Ref<pf::Object> direction(VXParagraphDirection::leftToRight());
    // An empty source has no index 0 to ask, so the left-to-right default stands. The direction
    // must be read here, before the paragraph attributes are stripped below.
    if (source->length() > 0)
        if (pf::Object* d = source->attributeAtIndex(xml_direction, 0, nullptr))
            direction = d;
    pf::Ref<pf::MutableAttributedString> text = source->mutableCopy();
    flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(
        text.get(), kNoteFromTextDiggingMask, false, false, false, false);
    // Added before the stripping and before the wrapper's length is taken, so a mark appended here
    // loses its attributes and is restyled along with the rest.
    appendEOTIfNeeded(text.get());
    removeParagraphAttributes(text.get());
    removeCharacterAttributesInRange(text.get(), pf::makeRange(0, text->length()));

    const pf::Ref<pf::Dictionary> noteAttributes = stream ? stream->noteTextAttributes() : nullptr;
    pf::Ref<VXString> wrapper = VXString::initByWrappingMutableAttributedStringInsideTable(text.get(), false);
    const pf::Range all = pf::makeRange(0, wrapper->length());
    const pf::Ref<pf::Dictionary> paragraph = dictionaryByExtractingParagraphAttributes(noteAttributes.get());
    // The paragraph style goes first because applying it also brings its associated character
    // style. Attributes set one by one afterwards then win over what the style gave.
    if (paragraph) {
        if (pf::Object* style = paragraph->objectForKey(xml_paragraph_style))
            applyParagraphAttributeValueRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationChangeAuthor(
                wrapper.get(), xml_paragraph_style, pf::Ref<pf::Object>(style), all, nullptr, true, true, nullptr);
    }
    // Placed between the style and the loop: the source's direction overrides the style, and a
    // direction among the stream's own attributes overrides it in turn.
    applyParagraphAttributeValueRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationChangeAuthor(
        wrapper.get(), xml_direction, direction, all, nullptr, true, true, nullptr);
    if (paragraph) {
        for (const pf::Dictionary::Entry& entry : *paragraph) {
            const QString* key = entry.key ? entry.key->textIfString() : nullptr;
            // Keys that are not strings are skipped, and the style must not be applied a second
            // time over the attributes already set.
            if (!key || *key == xml_paragraph_style)
                continue;
            applyParagraphAttributeValueRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationChangeAuthor(
                wrapper.get(), *key, entry.value, all, nullptr, false, false, nullptr);
        }
    }
    // Character attributes follow the same pattern, style first and single values after. They come
    // after the paragraph pass, whose style may already have set character formatting.
    if (const pf::Ref<pf::Dictionary> character = dictionaryByExtractingCharacterAttributes(noteAttributes.get())) {
        if (pf::Object* style = character->objectForKey(kCharacterStyleKey))
            applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
                wrapper.get(), kCharacterStyleKey, pf::Ref<pf::Object>(style), all, nullptr, true, nullptr);
        for (const pf::Dictionary::Entry& entry : *character) {
            const QString* key = entry.key ? entry.key->textIfString() : nullptr;
            if (!key || *key == kCharacterStyleKey)
                continue;
            applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
                wrapper.get(), *key, entry.value, all, nullptr, false, nullptr);
        }
    }
    // Takes the styled text back out of the wrapper. The unwrapped copy serves only if the wrapper
    // hands nothing back.
    const pf::Ref<pf::MutableAttributedString> noteText = wrapper->detachMutableAttributedString();
    return VXNote::initWithTextStreamRuntimeID(noteText ? noteText.get() : text.get(), stream, 0);
}

pf::Ref<VXBookmark> bookmarkWithTarsinAttributedStringUniqueifingBlock(
    const pf::AttributedString* selection, const std::function<QString(const QString&)>& uniqueifingBlock)
{
    pf::Ref<pf::MutableAttributedString> text = selection->mutableCopy();
    flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(
        text.get(), kBookmarkFromTextDiggingMask, true, true, true, true);
    // Trimming comes before the empty test, so a selection of nothing but spaces gets the default
    // name too.
    trimWhitespace(text.get());
    QString name = text->string();
    if (name.isEmpty())
        name = QStringLiteral("untitled bookmark");
    // The default name passes through the block as well, so a block that makes names unique can
    // tell several untitled bookmarks apart.
    if (uniqueifingBlock)
        name = uniqueifingBlock(name);
    return VXBookmark::bookmarkWithTargetID(name);
}
