/*
 * Builds one large attributed string that exercises many attribute keys and inline objects, with
 * helpers to build smaller texts and to print where comments lie. Attributes go on in layers:
 * TextXMLBuilder appends pieces with character attributes, endParagraph lays paragraph attributes
 * over the finished paragraph, and endRange does the same for lists, sections and page ranges.
 * Each layer reaches from a remembered start to the current end of the text, so a range has to be
 * closed before the text after it is added. The change records and comments share one author
 * object, which TextXMLAuthorContext also hands out for an equal author that has been read.
 */
#pragma once
// A main text that holds content of every kind a document text can hold:
// spans in several languages, lists, sections and page ranges, every inline
// object, a table, a floating element, tracked changes and comments. The
// text XML and package tests write it and read it back.

#include "document/tests/DocumentTestSupport.h"
#include "structures/testing/TableTestSupport.h"
#include "structures/objects/VXAnnotation.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "structures/changes/VXAttributesChangeClasses.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/objects/VXBookmark.h"
#include "structures/changes/VXChangeAuthor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/citations/VXExternalCitation.h"
#include "attributes/values/VXFloat.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "structures/objects/VXHyperlink.h"
#include "attributes/values/VXImageData.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXInlineImage.h"
#include "attributes/styles/list/VXListStyle.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "structures/story/VXStoryPoint.h"
#include "document/format/VXTarsinXMLStringCoding.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "attributes/language/VXTextLanguage.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

namespace contenttest {

using Entries = std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>>;

// Defaults are set first and the extra entries after them, so an entry with the same key replaces
// the default. A span given style variation 2, for example, ends up with 2 and not 0, and still
// keeps the default character style. The result is an immutable copy.
inline pf::Ref<pf::Dictionary> textXMLCharacters(Entries extra = {})
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle()), kCharacterStyleKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0)),
                                kCharacterStyleVariationKey);
    for (const auto& [key, value] : extra)
        attributes->setObjectForKey(value, key);
    return pf::dynamicCast<pf::Dictionary>(attributes->copy());
}

// Works like textXMLCharacters, with paragraph keys: an extra entry for the direction replaces
// left to right, and the default style stays unless it is replaced too.
inline pf::Ref<pf::Dictionary> textXMLParagraph(Entries extra = {})
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle()), xml_paragraph_style);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    for (const auto& [key, value] : extra)
        attributes->setObjectForKey(value, key);
    return pf::dynamicCast<pf::Dictionary>(attributes->copy());
}

// A text of paragraphs in the default styles, ending in U+0003.
inline pf::Ref<pf::AttributedString> textXMLParagraphs(const QString& text)
{
    // Character and paragraph attributes are merged into one dictionary that covers the whole
    // string. A text with an inner \r therefore has the same attributes in both paragraphs and on
    // the closing U+0003.
    auto attributes = textXMLCharacters()->mutableCopy();
    attributes->addEntriesFromDictionary(textXMLParagraph().get());
    return pf::AttributedString::create(text + QChar(0x0003), pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

// Builds a text paragraph by paragraph; each piece carries the default
// character attributes plus its own.
class TextXMLBuilder {
public:
    TextXMLBuilder& add(const QString& characters, Entries extra = {})
    {
        text_->appendAttributedString(pf::AttributedString::create(characters, textXMLCharacters(extra)).get());
        return *this;
    }
    // Takes a finished piece, such as an object's model string, with the attributes it already
    // has; no defaults are added here.
    TextXMLBuilder& add(const pf::Ref<pf::AttributedString>& piece)
    {
        text_->appendAttributedString(piece.get());
        return *this;
    }
    // Ends the paragraph with the break and gives it the paragraph attributes.
    TextXMLBuilder& endParagraph(char16_t terminator, Entries extra = {})
    {
        // The break goes in before the range is measured, so that it belongs to the paragraph it
        // ends. It gets the default character attributes only, even when the piece before it had a
        // comment or a change record.
        add(QString(QChar(terminator)));
        // The range runs from the end of the previous paragraph to the end of the text, however
        // many pieces were added in between. After "column" and its break it is 7 characters long.
        // Moving paragraphStart_ before this line would leave the range empty.
        text_->addAttributesRange(textXMLParagraph(extra).get(), pf::makeRange(paragraphStart_, text_->length() - paragraphStart_));
        paragraphStart_ = text_->length();
        return *this;
    }
    // Gives everything since the last call the attributes.
    TextXMLBuilder& endRange(uint64_t* start, Entries attributes)
    {
        // No defaults are mixed in here, so only the given keys are laid over the text. The start
        // is both input and output: it moves to the current end, ready for the next range of the
        // same kind. Call this after endParagraph, or the last break is left out of the range.
        auto dictionary = pf::MutableDictionary::create();
        for (const auto& [key, value] : attributes)
            dictionary->setObjectForKey(value, key);
        text_->addAttributesRange(dictionary.get(), pf::makeRange(*start, text_->length() - *start));
        *start = text_->length();
        return *this;
    }
    uint64_t length() const { return text_->length(); }
    // The builder keeps ownership, so the pointer must not be used after the builder is gone.
    // Changing the length through it makes paragraphStart_ and the starts held by callers stale.
    pf::MutableAttributedString* text() const { return text_.get(); }

private:
    pf::Ref<pf::MutableAttributedString> text_ = pf::MutableAttributedString::create();
    // Index of the first character after the last paragraph break; only endParagraph moves it.
    uint64_t paragraphStart_ = 0;
};

inline pf::Ref<VXChangeAuthor> textXMLAuthor()
{
    // The static reference creates the author once and keeps it alive, so each caller gets the
    // same object and raw pointers to it stay valid.
    static const pf::Ref<VXChangeAuthor> dana = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(
        QStringLiteral("Dana"), VXAuthorColor::authorColorWithValue(2), 7, true);
    return dana;
}

// A document reads its authors into its own list, so that the records of
// one author share the author object; the tests' list holds one author.
class TextXMLAuthorContext : public VXChangeAuthorContext {
public:
    // Registers a plain pointer to this object, so the context has to live for as long as authors
    // are being read. Keep one context at a time: the destructor sets the override to null and
    // does not bring back an earlier one.
    TextXMLAuthorContext() { VXChangeAuthor::setContextOverride(this); }
    ~TextXMLAuthorContext() override { VXChangeAuthor::setContextOverride(nullptr); }
    VXChangeAuthor* matchChangeAuthorAndRegisterInContext(VXChangeAuthor* author) override
    {
        // An equal author is swapped for the shared object, which lets tests compare authors by
        // identity. A different author comes back as it is and is not stored, so two equal
        // strangers stay two objects.
        return author->isEqual(textXMLAuthor().get()) ? textXMLAuthor().get() : author;
    }
};

// The main text of a document with content of every kind the text holds.
inline pf::Ref<pf::AttributedString> textXMLEveryKindOfContent()
{
    auto dana = textXMLAuthor();
    // Used on a single span. The other spans have no language key at all, so the text holds both
    // an explicit "none" and an absent language.
    pf::Ref<pf::Object> language(VXTextLanguage::noneLanguage());
    auto noteStyle = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("Footnote"), VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
    auto stream = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), noteStyle.get());
    auto note = VXNote::initWithTextStreamRuntimeID(textXMLParagraphs(QStringLiteral("A note\rof two paragraphs")).get(),
                                                    stream.get(), 0);
    VXAutotitle::Values titleValues;
    titleValues.streamIdentification = QStringLiteral("figures");
    titleValues.attributedTitle = pf::AttributedString::create(QStringLiteral("Harbour") + QChar(0x0003), textXMLCharacters());
    titleValues.modelStringLength = 5;
    auto autotitle = VXAutotitle::initWithValues(std::move(titleValues));
    VXExternalCitation::Values citationValues;
    citationValues.tempCitation = pf::AttributedString::create(QStringLiteral("{Atlas, 2001 #12}"), textXMLCharacters());
    auto citation = VXExternalCitation::initWithValues(std::move(citationValues));
    auto format = VXReferenceFormat::initWithFormatElementsFormatName(
        {VXReferenceFormatElement::freeTextElementWithText(QStringLiteral("see "))}, QStringLiteral("See"));
    // The unique identifier is requested anew on each call, as is the floating element's below.
    // Compare what was read with the very text that was written, not with a second text built by
    // this function.
    auto reference = VXReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QStringLiteral("fig-1"), format, VXReference::generateReferenceUniqueID(), 3);
    auto bookmark = VXBookmark::initWithTargetIDCommentTagsRuntimeIdentification(
        QStringLiteral("harbour"), VXMetadataComment::metadataCommentWithContent(QStringLiteral("Revisit")), nullptr, 0);
    auto date = VXInlineDate::initWithDateTypeFormatString(2, QStringLiteral("%A"));
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("site"), textXMLCharacters()).get(), QStringLiteral("https://example.org"),
        true, 0);
    VXStoryPoint::Values pointValues;
    pointValues.name = QStringLiteral("Arrival");
    pointValues.importance = 2;
    auto storyPoint = VXStoryPoint::initWithValuesRuntimeIdentification(pointValues, 0);
    auto indexMark = VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        QStringLiteral("rec-1"), QString(), VXIndexMarkType::indexMarkTypeWithValue(1),
        VXIndexMarkScope::indexMarkScopeWithValue(0), 1, QStringLiteral("see "), QString());
    auto locator = VXLiveLocator::initWithDisplayTextTargetIdentifier(QStringLiteral("12"), QStringLiteral("ir-7"));
    auto image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        VXImageData::initWithDataExtensionOriginalFileName(QByteArrayLiteral("not really a png"), "png", "pic"), {30, 20}, 0);
    auto box = VXTextBox::initWithTextFrameSize(textXMLParagraphs(QStringLiteral("Boxed")).get(), {80, 20});
    // Comments are written without styles.
    const auto commentAttributes = pf::Dictionary::withStringKeys(
        {{xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight())},
         {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))}});
    // The content ends in U+0003, as the other texts built here do, and textXMLCommentRuns prints
    // that character too. Fractions such as 1.5 and 2.5 are exact in binary floating point, so
    // they can be compared for equality.
    auto comment = VXAnnotation::initWithAuthorTimeStampContent(
        dana.get(), 1.5, pf::AttributedString::create(QStringLiteral("Why?\u0003"), commentAttributes).get());
    // Shares the " both" run with the first comment and stands alone on " to the end"; near the
    // end of this function its range is stretched to the end of the text.
    auto lastComment = VXAnnotation::initWithAuthorTimeStampContent(
        dana.get(), 2.5, pf::AttributedString::create(QStringLiteral("End\u0003"), commentAttributes).get());
    auto insertion = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
        VXCharacterInsertionDeletionTypeInsertion, false, dana.get(), 10, false, nullptr, nullptr);
    // The record is already marked hidden, but its text " hidden" is first added as ordinary
    // characters and packed only as the last step.
    auto hiddenDeletion = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
        VXCharacterInsertionDeletionTypeDeletion, false, dana.get(), 11, true, nullptr, nullptr);
    // The original attributes hold a size of 9, while the run that carries this record has no size
    // key of its own. The record thus describes a size that differs from the run's present
    // attributes.
    auto characterChange = VXCharacterAttributesChange::initWithAuthorTimeStampOriginalAttributes(
        dana.get(), 12, pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::numDouble(9)}}).get());
    // Records compare their originals as values: styles in them would be
    // other objects once read without a document's style set.
    auto paragraphChange = VXParagraphAttributesChange::initWithAuthorTimeStampOriginalAttributes(
        dana.get(), 13,
        pf::Dictionary::withStringKeys({{xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())}}).get());
    // The container is not added as a piece of text; it is attached as an attribute of the first
    // page range. Its one element is a text box with its own complete text.
    auto floating = VXFloatingElementsContainer::initWithAllElements(
        {VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            VXTextBox::initWithTextFrameSize(textXMLParagraphs(QStringLiteral("Floating")).get(), {80, 30}),
            VXFloatingElement::generateUniqueElementID(), 0, {72, 144.5})});
    // Two rows of two cells; the last cell gets an empty string, so a cell without text is covered
    // as well.
    auto table = tabletest::makeTextTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle()),
                                          {{QStringLiteral("a1"), QStringLiteral("b1")}, {QStringLiteral("a2"), QString()}});
    const auto around = textXMLCharacters();

    TextXMLBuilder b;
    // The starts advance separately, which is how ranges nest: sectionStart moves on after the
    // first section while pageStart stays 0 until both sections of the first page range are
    // written.
    uint64_t pageStart = 0, sectionStart = 0, listStart = 0;
    // Page range 1, section 1: spans, plain inlines and selection markers.
    b.add(QStringLiteral("Plain "))
        .add(QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), {{kTextLanguageKey, language},
                                                           {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(2))}})
        .add(QStringLiteral(" big"), {{kCharacterMainSizeKey, pf::numDouble(20)}})
        .add(QStringLiteral(" marked"), {{kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(3))}})
        .add(QString::fromUtf16(u"\t\u00AD\u2028\uF500\uF6FF\uF800\uF7FF\uF7EC\uF300\uF303\uF310\uF31F\uF320\uF32F 𝄞"))
        .endParagraph(0x000D, {{kParagraphAttributesChangeKey, paragraphChange}});
    // The direction given here replaces the left to right that textXMLParagraph sets, so this
    // paragraph differs from its neighbours in direction as well as in its continuation keys.
    b.add(QStringLiteral("Continued"))
        .endParagraph(0x000C, {{xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())},
                               {xml_continuation_stream, pf::str("figures")},
                               {xml_continuation_indent, VXFloat::floatWithNumber(12.5)},
                               {xml_continuation_margin, VXFloat::floatWithNumber(3)}});
    b.add(QStringLiteral("column")).endParagraph(0xF503);
    b.add(QStringLiteral("end of section")).endParagraph(0xF502);
    // Covers the four paragraphs so far, from 0 to 71 counted in UTF-16 units, where the musical
    // symbol takes two. The U+F502 break lies inside the section it ends, and the next section
    // starts at 71.
    b.endRange(&sectionStart, {{kSectionStyleKey, pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle())},
                               {kColumnOrderKey, pf::Ref<pf::Object>(VXColumnOrder::rightToLeft())},
                               {kSectionStartOnKey, pf::Ref<pf::Object>(VXSectionStartOn::sectionStartOnWithValue(2))},
                               {kSectionTagKey, pf::str("chapter")}});
    // Section 2: lists whose start numbers differ, then inline objects.
    const Entries listed = {{kListStyleKey, pf::Ref<pf::Object>(VXListStyle::defaultListStyle())},
                            {kListStartAt(1), pf::num(1)}};
    listStart = b.length();
    // The level belongs to each paragraph, while list style and start number are laid over the
    // whole list by endRange.
    b.add(QStringLiteral("first item")).endParagraph(0x000D, {{kListLevel, pf::Ref<pf::Object>(VXListLevel::withValue(1))}});
    b.add(QStringLiteral("second item")).endParagraph(0x000D, {{kListLevel, pf::Ref<pf::Object>(VXListLevel::withValue(2))}});
    // Covers both items with their breaks, 11 + 12 = 23 characters, and moves listStart to the
    // next paragraph.
    b.endRange(&listStart, listed);
    b.add(QStringLiteral("restarted list")).endParagraph(0x000D, {{kListLevel, pf::Ref<pf::Object>(VXListLevel::withValue(1))}});
    // Both lists use the default list style, so the start numbers are what sets them apart: 1
    // before, 5 here. The entry for level 9 is a separate key, and no paragraph here uses that
    // level.
    b.endRange(&listStart, {{kListStyleKey, pf::Ref<pf::Object>(VXListStyle::defaultListStyle())},
                            {kListStartAt(1), pf::num(5)},
                            {kListStartAt(9), pf::num(2)}});
    // Each object builds its own model string from the same surrounding attributes that plain text
    // has. The one endParagraph at the end then lays the paragraph attributes over the text and
    // all the model strings together, since no break was added through endParagraph in between.
    b.add(QStringLiteral("Objects: "))
        .add(note->modelString(around.get()))
        .add(autotitle->modelString(around.get()))
        .add(citation->modelString(around.get()))
        .add(reference->modelString(around.get()))
        .add(bookmark->modelString(around.get()))
        .add(date->modelString(around.get()))
        .add(link->modelString(around.get()))
        .add(storyPoint->modelString(around.get()))
        .add(locator->modelString(around.get()))
        .add(indexMark->modelString(around.get()))
        .add(image->modelString(around.get()))
        .add(box->modelString(around.get()))
        .add(VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(table, around.get()))
        .add(QStringLiteral(" after"))
        .endParagraph(0x000D);
    listStart = b.length();
    // Tracked changes, comments, and a hidden deletion packed as it is in memory.
    b.add(QStringLiteral("inserted"), {{kCharacterInsertionKey, insertion}})
        .add(QStringLiteral(" hidden"), {{kCharacterDeletionKey, hiddenDeletion}})
        .add(QStringLiteral(" restyled"), {{kCharacterAttributesChangeKey, characterChange}})
        .add(QStringLiteral(" commented"), {{kAnnotationsKey, pf::Set::withObjects({comment})}})
        .add(QStringLiteral(" both"), {{kAnnotationsKey, pf::Set::withObjects({comment, lastComment})}})
        .add(QStringLiteral(" to the end"), {{kAnnotationsKey, pf::Set::withObjects({lastComment})}})
        .endParagraph(0xF501);
    // The full stop in the literal stands for the U+F501 break just added: 11 characters of text
    // plus one break make 12. The result is the index of the space before "to". Take it before
    // more text is added, because it counts back from the current end.
    const uint64_t toTheEnd = b.length() - QStringLiteral(" to the end.").length();
    b.endRange(&sectionStart, {{kSectionStyleKey, pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle())},
                               {kColumnOrderKey, pf::Ref<pf::Object>(VXColumnOrder::leftToRight())}});
    // Since pageStart is still 0, this range spans both sections. It has to be closed before "Last
    // page" is added, or that paragraph would get the page numbering and the floating element too.
    b.endRange(&pageStart, {{kPageStyleKey, pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle())},
                            {kPageSectionStartOn, pf::Ref<pf::Object>(VXPageRangeStartOn::pageRangeStartOnWidthValue(1))},
                            {kPageNumberingRestartOn, pf::Ref<pf::Object>(VXBool::boolWithValue(1))},
                            {kPageNumberingRestartOrigin, pf::num(7)},
                            {kFloatingElementsKey, floating}});
    // Page range 2: one paragraph ending the text.
    b.add(QStringLiteral("Last page")).endParagraph(0x0003);
    b.endRange(&sectionStart, {{kSectionStyleKey, pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle())},
                               {kColumnOrderKey, pf::Ref<pf::Object>(VXColumnOrder::leftToRight())}});
    // The second page range holds "Last page" and U+0003, 10 characters, and carries only a page
    // style, so the optional page keys are seen both present and absent.
    b.endRange(&pageStart, {{kPageStyleKey, pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle())}});

    // Breaks added by endParagraph carry no comment, so the comment would otherwise stop before
    // U+F501. This gives one comment over 22 characters that crosses a section and a page range
    // and includes the final U+0003.
    b.text()->addAttributeValueRange(kAnnotationsKey, pf::Set::withObjects({lastComment}),
                                     pf::makeRange(toTheEnd, b.length() - toTheEnd));
    const QString text = b.text()->string();
    // The search needs " hidden" to be present and its first occurrence to be the deleted run; the
    // length 7 below counts the space and six letters. Change the literal, the search and the
    // length together.
    const uint64_t hidden = uint64_t(text.indexOf(QStringLiteral(" hidden")));
    // Packing comes last, so none of the offsets taken above has to stay valid after the text is
    // repacked.
    packInsertionDeletionAtRangeKeyPossibleBreakCharacters(b.text(), pf::makeRange(hidden, 7), kCharacterDeletionKey, 7);
    return pf::dynamicCast<pf::AttributedString>(b.text()->copy());
}

// Each run of comments: where it starts, and what its comments say.
inline std::vector<std::string> textXMLCommentRuns(const pf::AttributedString* text)
{
    // Tests can compare these strings directly. The run " both" gives its offset, a colon, and
    // then the entries for "End" and "Why?", each with its U+0003, a slash and "Dana", separated
    // by a comma. An empty text gives an empty list.
    std::vector<std::string> runs;
    for (uint64_t offset = 0; offset < text->length();) {
        pf::Range run;
        // The call also reports the extent of the run through the last argument. Where there is no
        // comment the entry is still written, with nothing after the colon, so gaps between
        // comments show up in a comparison.
        auto* comments = pf::as<pf::Set>(text->attributeAtIndex(kAnnotationsKey, offset, &run));
        QStringList said;
        if (comments)
            for (const pf::Ref<pf::Object>& member : comments->members())
                said << pf::as<VXAnnotation>(member)->content()->string() + QLatin1Char('/')
                            + pf::as<VXAnnotation>(member)->author()->name();
        // Sorting makes the result independent of the order in which the set lists its members.
        said.sort();
        // The comment text is filled in last, so a percent sign in it is not taken for a
        // placeholder.
        runs.push_back(QStringLiteral("%1: %2").arg(offset).arg(said.join(QLatin1Char(','))).toStdString());
        // The next offset is computed from the run's own start, which also holds if the run began
        // before offset. The loop relies on each reported run ending past offset.
        offset = run.location + run.length;
    }
    return runs;
}

} // namespace contenttest
