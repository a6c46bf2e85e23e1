/*
 * Builds the text in two passes. The first lays out one plain string with tokens in it, makes it
 * attributed text in the style set, and marks direction and heading styles by searching for those
 * tokens. The second swaps each token for the run of a heading, note, table or picture, which is
 * built from the attributes found at the token, so a run inherits the styles and direction of the
 * first pass. The marking therefore has to be finished before the first token is replaced. A
 * heading stream without a predicted length, a missing token or an undrawn picture ends the work
 * with a pf::Exception.
 */
#include "extensions/sample/SampleMainText.h"

#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SamplePicture.h"

#include "foundation/records/VXGridRecords.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "document/settings/VXWriterStyleSet.h"
#include "attributes/values/VXImageData.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableValues.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "pf/Array.h"
#include "pf/Error.h"
#include "pf/Exception.h"

#include <algorithm>
#include <functional>
#include <optional>

// Null attributes are allowed and give text without any. Otherwise a copy goes in, so the caller's
// dictionary is not the one handed to the new string. The end character is added even to empty
// text, so callers pass their words without it.
pf::Ref<pf::AttributedString> sampleParagraphs(const QString& text, const pf::Dictionary* attributes)
{
    pf::Ref<pf::Dictionary> copied = attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : nullptr;
    return pf::AttributedString::create(text + eotString(), copied);
}

// The length is asked for after the title is set, because it is worked out from the title, end
// character included. A stream the configuration gives no length for throws here, before a heading
// with a wrong run length can reach the text.
pf::Ref<VXAutotitle> sampleHeading(const QString& stream, const QString& title, const pf::Dictionary* characters,
                                   const VXAutotitleConfiguration* headings)
{
    VXAutotitle::Values values;
    values.streamIdentification = stream;
    values.attributedTitle = sampleParagraphs(title, characters);
    const std::optional<uint64_t> length =
        headings->mainFormatModelStringLengthWithTitle(stream, values.attributedTitle.get());
    if (!length)
        throw pf::Exception(QStringLiteral("SampleDocument"), QStringLiteral("no heading stream %1").arg(stream));
    values.modelStringLength = *length;
    return VXAutotitle::initWithValues(std::move(values));
}

namespace {

// One row group a row, two columns: the language and its greeting.
VXTableRowGroupArray greetingsTable(const pf::Dictionary* characters)
{
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("English"), QStringLiteral("Hello")},
        {QStringLiteral("עברית"), QStringLiteral("שלום")},
        {QStringLiteral("العربية"), QStringLiteral("مرحبا")},
    };
    // One definition and one set of metrics serve all the row groups, so the rows agree on their
    // two columns of 120, 240 together. There are no header or footer rows, so the three languages
    // are all body rows.
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), VXTableStyle::defaultTableStyle()}}).get(),
            VXParagraphDirection::leftToRight(), 0, 0, 0, 0, VXNewTableRepeatingHeaderMode::none());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray({120, 120}).get(), 0, 0, 0);
    VXTableRowGroupArray table;
    for (uint64_t row = 0; row < rows.size(); ++row) {
        // Cell positions count from the row group, not from the table: the row is 0 in each group,
        // and only the column changes, 0 for the language and 1 for the greeting.
        auto cells = pf::Array::withObjects(
            {VXNewTableCell::initWithGridRectContentsOverrides(VXGridRectMake(0, 0, 1, 1),
                                                               sampleParagraphs(rows[row].first, characters).get(), nullptr),
             VXNewTableCell::initWithGridRectContentsOverrides(VXGridRectMake(1, 0, 1, 1),
                                                               sampleParagraphs(rows[row].second, characters).get(), nullptr)});
        // The place in the table is told by the row offset and the total: the Hebrew group is at
        // offset 1 of 3. A language added to the list above is counted without further change.
        table.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({20}).get(), cells.get(), row, rows.size()));
    }
    return table;
}

using ModelString = std::function<pf::Ref<pf::AttributedString>(const pf::Dictionary* attributes)>;

// Puts the run an object makes in the place of the token, with the
// attributes of the text around it.
void replaceToken(pf::MutableAttributedString* text, const QString& token, const ModelString& run)
{
    // Only the first occurrence is replaced, so a token must stand once in the text. A token that
    // is not found throws, since going on would leave the document without its object.
    const qsizetype at = text->string().indexOf(token);
    if (at < 0)
        throw pf::Exception(QStringLiteral("SampleDocument"), QStringLiteral("no token %1").arg(token));
    const uint64_t offset = uint64_t(at);
    // The attributes are read before the token is deleted; afterwards the same offset belongs to
    // the following character, or to none at the end of the text. The run is then inserted where
    // the token began.
    pf::Ref<pf::Dictionary> around = dictionaryByRemovingInlineAttributes(text->attributesAtIndex(offset, nullptr), true);
    text->deleteCharactersInRange(pf::makeRange(offset, uint64_t(token.size())));
    text->insertAttributedStringAtIndex(run(around.get()).get(), offset);
}

// The style of that name in the list, or none: the plain set has none of
// the writer's names.
VXStyle* styleNamed(VXStyleSetStyleArray* styles, const QString& name)
{
    // A null list ends the loop at once and gives null, as an unknown name does. Of two styles
    // with one name the first is taken.
    for (size_t i = 0; styles && i < styles->count(); ++i)
        if (VXStyle* style = styles->styleAtIndex(i); style && style->styleName() == name)
            return style;
    return nullptr;
}

// The paragraph that begins at the token takes the paragraph style and the
// character style of that name, as the style menu gives them; so does the
// text put in the token's place, which takes the attributes around it.
void styleParagraphAt(pf::MutableAttributedString* text, const QString& token, const VXStyleSet* styleSet,
                      const QString& name)
{
    // Both styles are needed: with only one found the text stays as it was, rather than taking
    // half of a named style.
    VXStyle* paragraph = styleNamed(styleSet->paragraphStylesArray(), name);
    VXStyle* characters = styleNamed(styleSet->characterStylesArray(), name);
    if (!paragraph || !characters)
        return;
    // The token must still be in the text. The range runs from it through the paragraph's own end
    // character, a carriage return or a form feed: the title starts at 0, its return stands at 22,
    // and 23 characters are styled. The last paragraph of the text has no end character, which is
    // why the end is held to the size.
    const QString plain = text->string();
    const qsizetype start = plain.indexOf(token);
    qsizetype end = start;
    while (end < plain.size() && plain[end] != QChar(u'\r') && plain[end] != QChar(u'\f'))
        ++end;
    const pf::Range range = pf::makeRange(uint64_t(start), uint64_t(std::min(end + 1, plain.size()) - start));
    text->addAttributeValueRange(xml_paragraph_style, pf::Ref<pf::Object>(paragraph), range);
    text->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(characters), range);
}

// A note's text in the set's note text style, where it has one.
pf::Ref<pf::Dictionary> noteTextAttributes(const pf::Dictionary* around, const VXStyleSet* styleSet)
{
    VXStyle* paragraph = styleNamed(styleSet->paragraphStylesArray(), writer_styles::kNoteText);
    VXStyle* characters = styleNamed(styleSet->characterStylesArray(), writer_styles::kNoteText);
    // Works on a copy, so the attributes for the note's mark in the body are untouched. Only the
    // two styles are exchanged, and again only as a pair; everything else around the token carries
    // over to the note's text.
    pf::Ref<pf::MutableDictionary> attributes = around->mutableCopy();
    if (paragraph && characters) {
        attributes->setObjectForKey(pf::Ref<pf::Object>(paragraph), xml_paragraph_style);
        attributes->setObjectForKey(pf::Ref<pf::Object>(characters), kCharacterStyleKey);
    }
    return attributes;
}

void setRightToLeft(pf::MutableAttributedString* text, const QString& from, const QString& to)
{
    // The range includes both ends, and the search for the second begins at the first, so an
    // earlier match cannot be taken for the end.
    const QString plain = text->string();
    const qsizetype start = plain.indexOf(from);
    const qsizetype end = plain.indexOf(to, start) + to.size();
    text->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()),
                                 pf::makeRange(uint64_t(start), uint64_t(end - start)));
}

} // namespace

// Objects stand in the plain text as tokens first.
pf::Ref<pf::MutableAttributedString> sampleMainText(const VXStyleSet* styleSet, VXNoteStream* footnotes,
                                                    const VXAutotitleConfiguration* headings)
{
    using namespace sample;
    // In a set of heading styles the contents go into an empty paragraph
    // of body text after the title, so that their entries take body text,
    // not the first heading's style. In the plain set they stand at the
    // first heading, whose paragraph is body text too.
    const bool contentsOfTheirOwn = styleNamed(styleSet->paragraphStylesArray(), writer_styles::kBodyText);
    // A carriage return ends a paragraph and a form feed ends a page, so the two form feeds here
    // make three pages, one for each language. The first heading token begins at offset 23, just
    // after the title's return, or at 24 where the empty paragraph comes between. A token added
    // here needs a matching replaceToken call below, or it stays in the text as it is written.
    const QString plain = QStringLiteral("Tarsin sample document\r") + QString(contentsOfTheirOwn ? QStringLiteral("\r") : QString())
                          + QStringLiteral("{chapter-en}\r") + kEnglishSentence
                          + QStringLiteral(" It holds a footnote{note-en}, a comment on ") + kCommentedWords
                          + QStringLiteral(" and a tracked change.\r") + QStringLiteral("{section-table}\r")
                          + QStringLiteral("{table}\r") + QStringLiteral("{section-picture}\r")
                          + QStringLiteral("{picture}\f") + QStringLiteral("{chapter-he}\r") + kHebrewSentence
                          + QStringLiteral("{note-he}\r") + QStringLiteral("{section-he}\r")
                          + QStringLiteral("בטבלה שבעמוד הקודם יש ברכה בכל אחת משלוש השפות.\f")
                          + QStringLiteral("{chapter-ar}\r") + kArabicSentence + QStringLiteral("{note-ar}\r")
                          + QStringLiteral("يُكتب النص العربي من اليمين إلى اليسار، مثل العبرية.");
    auto text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                    plain, styleSet, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true,
                    true)
                    ->mutableCopy();
    // The whole text starts out left to right; this turns everything from the Hebrew heading to
    // the closing words of the Arabic page. It looks for the heading's token, so it has to come
    // before the replacements, and the runs put in later find the direction already set. If the
    // closing Arabic sentence is reworded, the words searched for here must follow it.
    setRightToLeft(text.get(), QStringLiteral("{chapter-he}"), QStringLiteral("مثل العبرية."));
    styleParagraphAt(text.get(), QStringLiteral("Tarsin sample document"), styleSet, writer_styles::kTitle);
    for (const QString& token : {QStringLiteral("{chapter-en}"), QStringLiteral("{chapter-he}"), QStringLiteral("{chapter-ar}")})
        styleParagraphAt(text.get(), token, styleSet, writer_styles::headingName(1));
    for (const QString& token :
         {QStringLiteral("{section-table}"), QStringLiteral("{section-picture}"), QStringLiteral("{section-he}")})
        styleParagraphAt(text.get(), token, styleSet, writer_styles::headingName(2));
    // The stream names are asked of the configuration, so the text works with headings whose
    // streams are named otherwise than "chapter" and "section". Levels count from 1 here.
    const QString chapter = VXHeadingStreamForLevel(headings, 1);
    const QString section = VXHeadingStreamForLevel(headings, 2);

    // The inner function copies the stream and title, because it runs later, inside replaceToken.
    // The title takes the character attributes alone, while the run in the main text takes the
    // full set.
    auto headingRun = [&](const QString& stream, const QString& title) {
        return [=](const pf::Dictionary* around) {
            return sampleHeading(stream, title, dictionaryByExtractingCharacterAttributes(around).get(), headings)
                ->modelString(around);
        };
    };
    // Two sets of attributes are in play: the note's own text gets the note style, and the mark in
    // the body keeps the attributes of its sentence. The note is made in the caller's stream.
    auto noteRun = [=](const QString& note) {
        return [=](const pf::Dictionary* around) {
            auto noteText = sampleParagraphs(note, noteTextAttributes(around, styleSet).get());
            return VXNote::initWithTextStreamRuntimeID(noteText.get(), footnotes, 0)->modelString(around);
        };
    };
    // Each call searches the text anew, so the differing lengths of the runs do not upset the
    // tokens still waiting.
    replaceToken(text.get(), QStringLiteral("{chapter-en}"), headingRun(chapter, QStringLiteral("English")));
    replaceToken(text.get(), QStringLiteral("{section-table}"), headingRun(section, QStringLiteral("A table")));
    replaceToken(text.get(), QStringLiteral("{section-picture}"),
                 headingRun(section, QStringLiteral("A picture")));
    replaceToken(text.get(), QStringLiteral("{chapter-he}"), headingRun(chapter, QStringLiteral("עברית")));
    replaceToken(text.get(), QStringLiteral("{section-he}"), headingRun(section, QStringLiteral("טבלה")));
    replaceToken(text.get(), QStringLiteral("{chapter-ar}"), headingRun(chapter, QStringLiteral("العربية")));
    replaceToken(text.get(), QStringLiteral("{note-en}"), noteRun(QStringLiteral("A footnote in English.")));
    replaceToken(text.get(), QStringLiteral("{note-he}"), noteRun(QStringLiteral("הערת שוליים בעברית.")));
    replaceToken(text.get(), QStringLiteral("{note-ar}"), noteRun(QStringLiteral("حاشية باللغة العربية.")));
    replaceToken(text.get(), QStringLiteral("{table}"), [](const pf::Dictionary* around) {
        return VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
            greetingsTable(dictionaryByExtractingCharacterAttributes(around).get()), around);
    });
    replaceToken(text.get(), QStringLiteral("{picture}"), [](const pf::Dictionary* around) {
        const SamplePicture picture = samplePicture();
        // samplePicture reports failure by empty bytes and still fills in the size, so the bytes
        // are what must be tested. Without this an image with no data would go into the document.
        if (picture.png.isEmpty())
            throw pf::Exception(QStringLiteral("SampleDocument"), QStringLiteral("the picture could not be drawn"));
        auto data = VXImageData::initWithDataExtensionOriginalFileName(picture.png, QStringLiteral("png"),
                                                                       QStringLiteral("sample-picture"));
        return VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
                   data.get(), {double(picture.width), double(picture.height)}, 0)
            ->modelString(around);
    });
    return text;
}
