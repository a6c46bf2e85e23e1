// Effective attributes of a text as documents store it: a text with styles
// and overrides of every family is written in the document format's text XML
// and read back, and every place resolves on the read text exactly as on the
// text that was written (with the absolute values checked where they matter),
// so the resolvers read the kinds of values stored documents hold.
#include "paragraph/tests/ParagraphAttributesTestSupport.h"

#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"
#include "paragraph/attributes/VXEffectiveTabs.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include <cstring>

#include "document/format/VXTarsinDocumentFormat.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLStringCoding.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/values/VXFloat.h"
#include "attributes/xml/VXDocumentFormat.h"

#include "pf/FileWrapper.h"
#include "pf/MutableAttributedString.h"

namespace effective_stored_text_tests {

using paratest::obj;
using Entries = std::initializer_list<paratest::Entry>;

// Builds the text to be stored, run by run and paragraph by paragraph. Runs go in through add,
// endParagraph closes them with a terminator and lays the paragraph attributes over the stretch,
// and overWhole comes last for the section and page keys. The start of each closed paragraph is
// kept so that the test can resolve paragraph attributes there.
class StoredText {
public:
    void add(const QString& characters, const pf::Dictionary* characterAttributes)
    {
        // The const_cast is needed because pf::Ref holds a non-const dictionary, while the callers
        // pass const pointers.
        text_->appendAttributedString(pf::AttributedString::create(characters, pf::Ref<pf::Dictionary>(
                                                                                   const_cast<pf::Dictionary*>(characterAttributes)))
                                          .get());
    }
    // The terminator is appended before the attributes are laid down, so the range takes it in as
    // well. For "An item" that makes 7 characters and 1 terminator, a range of 8. Runs added since
    // the previous call all belong to this paragraph.
    void endParagraph(char16_t terminator, const pf::Dictionary* characterAttributes, const pf::Dictionary* paragraph)
    {
        add(QString(QChar(terminator)), characterAttributes);
        // The paragraph keys join the character keys the runs already carry, and both resolvers
        // later read the same dictionary at one offset. Replacing the attributes here would lose
        // the character style.
        text_->addAttributesRange(paragraph, pf::makeRange(paragraphStart_, text_->length() - paragraphStart_));
        // The old start has to be recorded before it moves on to the end of the text, which is
        // where the next paragraph begins.
        starts_.push_back(paragraphStart_);
        paragraphStart_ = text_->length();
    }
    // The range is the length at the time of the call, so this belongs after the last
    // endParagraph. Text appended later would carry no section or page keys.
    void overWhole(Entries attributes) { text_->addAttributesRange(paratest::dict(attributes).get(), pf::makeRange(0, text_->length())); }
    const pf::AttributedString* text() const { return text_.get(); }
    const std::vector<uint64_t>& paragraphStarts() const { return starts_; }

private:
    pf::Ref<pf::MutableAttributedString> text_ = pf::MutableAttributedString::create();
    uint64_t paragraphStart_ = 0;
    std::vector<uint64_t> starts_;
};

// Takes a text through a full write and read. The text is wrapped with its encoding flags,
// archived into a package under the key "t", and unarchived with a string decoder registered for
// "t". The same name serves for writing, for choosing the decoder and for fetching the result, so
// a change to one needs the others changed too. Returns null when no root comes back.
pf::Ref<pf::AttributedString> writtenAndRead(const pf::AttributedString* text)
{
    auto wrapper = VXAttributedStringEncodingWrapper::wrapperWithStringEncodingFlags(
        pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text)), 3);
    auto package = VXTarsinXMLArchiver::archivedFileWrapperWithRootObject(pf::Dictionary::withStringKeys({{"t", wrapper}}).get());
    int64_t delta = 0;
    pf::Ref<pf::Error> error;
    auto root = pf::dynamicCast<pf::Dictionary>(
        VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            VXTarsinXMLUnarchiver>(package.get(),
                                   VXXMLDictionaryBuilder::builderWithElementBuilders(
                                       {{"t", VXTarsinXMLStringDecoder::decoderWithFlags(11)}}),
                                   nullptr, &delta, false, &error));
    // A fatal ASSERT cannot be used in a function that returns a value, so this records the
    // failure with the reader's error text and the function returns null. The caller's ASSERT_TRUE
    // on the result is what ends the test.
    EXPECT_TRUE(root) << (error ? error->description().toStdString() : std::string());
    return root ? pf::Ref<pf::AttributedString>(pf::as<pf::AttributedString>(root->objectForKey("t"))) : nullptr;
}

// Compares two resolved character attributes, first through their accessors and then through the
// glyph run records they fill, which is the form that carries colours, strokes and features. The
// checks are non-fatal, so one differing place reports every differing value at once.
void expectSameCharacters(const VXEffectiveCharacterAttributes& a, const VXEffectiveCharacterAttributes& b)
{
    EXPECT_EQ(a.mainFont(), b.mainFont());
    EXPECT_EQ(a.secondaryFont(), b.secondaryFont());
    EXPECT_EQ(a.secondaryFontScript(), b.secondaryFontScript());
    EXPECT_TRUE(EqualFontMetrics(a.fontMetrics(), b.fontMetrics()));
    EXPECT_EQ(a.mainFontSize(), b.mainFontSize());
    EXPECT_EQ(a.secondaryFontScale(), b.secondaryFontScale());
    EXPECT_EQ(a.direction(), b.direction());
    // Both records start zeroed, so a field that the fill does not write is equal on the two sides
    // and cannot cause a chance mismatch.
    VXGlyphRunAttributes ra{}, rb{};
    a.fillGlyphRunAttributes(&ra);
    b.fillGlyphRunAttributes(&rb);
    // Colours are compared byte for byte, without tolerance. A component that lost precision on
    // its way through the XML shows up here even if the colour would look the same.
    EXPECT_EQ(std::memcmp(&ra.fillColor, &rb.fillColor, sizeof ra.fillColor), 0);
    EXPECT_EQ(std::memcmp(&ra.strokeColor, &rb.strokeColor, sizeof ra.strokeColor), 0);
    EXPECT_EQ(std::memcmp(&ra.lineStrokeColor, &rb.lineStrokeColor, sizeof ra.lineStrokeColor), 0);
    EXPECT_EQ(std::memcmp(&ra.backgroundColor, &rb.backgroundColor, sizeof ra.backgroundColor), 0);
    EXPECT_EQ(ra.fillType, rb.fillType);
    EXPECT_EQ(ra.strokeType, rb.strokeType);
    EXPECT_EQ(ra.strokeWeight, rb.strokeWeight);
    EXPECT_EQ(ra.lineType, rb.lineType);
    EXPECT_EQ(ra.lineStrokeType, rb.lineStrokeType);
    EXPECT_EQ(ra.lineStrokeWeight, rb.lineStrokeWeight);
    EXPECT_EQ(ra.backgroundType, rb.backgroundType);
    EXPECT_EQ(ra.baselineShift, rb.baselineShift);
    EXPECT_EQ(ra.supersubType, rb.supersubType);
    EXPECT_EQ(ra.markerType, rb.markerType);
    EXPECT_EQ(ra.kashida, rb.kashida);
    EXPECT_EQ(ra.ligatures, rb.ligatures);
    EXPECT_EQ(ra.opentypeFeatures, rb.opentypeFeatures);
    EXPECT_EQ(ra.openTypeLanguage, rb.openTypeLanguage);
    EXPECT_EQ(ra.caseType, rb.caseType);
    EXPECT_EQ(ra.tracking, rb.tracking);
}

// Compares two resolved paragraph attributes: direction, margins, list values, spacing and keep
// options first, then the hyphenator's settings, and last the tab stops computed from each side.
void expectSameParagraph(const VXEffectiveParagraphAttributes& a, const VXEffectiveParagraphAttributes& b)
{
    EXPECT_EQ(a.direction(), b.direction());
    EXPECT_EQ(a.alignment(), b.alignment());
    EXPECT_EQ(a.startMargin(), b.startMargin());
    EXPECT_EQ(a.endMargin(), b.endMargin());
    EXPECT_EQ(a.indent(), b.indent());
    EXPECT_EQ(a.realStartMargin(), b.realStartMargin());
    EXPECT_EQ(a.realIndent(), b.realIndent());
    EXPECT_EQ(a.symbolPosition(), b.symbolPosition());
    EXPECT_EQ(a.currentListLevel(), b.currentListLevel());
    EXPECT_EQ(a.listMarginLimit(), b.listMarginLimit());
    EXPECT_EQ(a.listStartAt(), b.listStartAt());
    EXPECT_EQ(a.lineSpacingMethod(), b.lineSpacingMethod());
    EXPECT_EQ(a.lineSpacingNumber(), b.lineSpacingNumber());
    EXPECT_EQ(a.spaceAbove(), b.spaceAbove());
    EXPECT_EQ(a.spaceBelow(), b.spaceBelow());
    EXPECT_EQ(a.spaceAboveAtTop(), b.spaceAboveAtTop());
    EXPECT_EQ(a.whitespaceCompressionLimit(), b.whitespaceCompressionLimit());
    EXPECT_EQ(a.keepOptions(), b.keepOptions());
    // Whether a hyphenator exists is compared first. Its settings are read only when both sides
    // have one, since a missing one would be a null dereference instead of a readable failure.
    EXPECT_EQ(bool(a.hyphenator()), bool(b.hyphenator()));
    if (a.hyphenator() && b.hyphenator()) {
        EXPECT_EQ(a.hyphenator()->minimumWordLength(), b.hyphenator()->minimumWordLength());
        EXPECT_EQ(a.hyphenator()->minimumBeforeHyphen(), b.hyphenator()->minimumBeforeHyphen());
        EXPECT_EQ(a.hyphenator()->minimumAfterHyphen(), b.hyphenator()->minimumAfterHyphen());
        EXPECT_EQ(a.hyphenator()->hyphenationZone(), b.hyphenator()->hyphenationZone());
        EXPECT_EQ(a.hyphenator()->hyphenationLimit(), b.hyphenator()->hyphenationLimit());
    }
    // The stops are worked out from the resolved paragraph attributes, not from the raw tab group,
    // so this also covers the values that the tab computation takes from them.
    auto ta = VXEffectiveTabs::initWithEffectivaeParagraphAttributes(&a);
    auto tb = VXEffectiveTabs::initWithEffectivaeParagraphAttributes(&b);
    // Fatal on purpose: the loop runs to the first side's count and would index past the second
    // side's stops if that were shorter. The ASSERT leaves this helper only, and the caller goes
    // on with the next paragraph.
    ASSERT_EQ(ta->count(), tb->count());
    for (uint64_t i = 0; i < ta->count(); ++i) {
        EXPECT_EQ(ta->tabs()[i].position, tb->tabs()[i].position);
        EXPECT_EQ(ta->tabs()[i].nextLineStart, tb->tabs()[i].nextLineStart);
        EXPECT_EQ(ta->tabs()[i].type, tb->tabs()[i].type);
        EXPECT_EQ(ta->tabs()[i].alignmentCharacter, tb->tabs()[i].alignmentCharacter);
        EXPECT_EQ(ta->tabs()[i].leader, tb->tabs()[i].leader);
    }
}

class EffectiveAttributesOfStoredText : public ::testing::Test {
protected:
    void SetUp() override
    {
        paratest::startUp();
        VXTarsinDocumentFormat::registerShared();
    }
};

// Builds one text of four paragraphs, stores and reads it, compares both texts at every offset and
// every paragraph start, and then checks chosen values of the read text as absolute numbers. The
// last step matters because a value missing on both sides would pass the comparison.
TEST_F(EffectiveAttributesOfStoredText, EveryPlaceResolvesAlikeBeforeWritingAndAfterReading)
{
    // The base variation holds size 11, the Hebrew secondary font and script 1. Variation 3 sets
    // just a size of 16 and line type 17, so a run in variation 3 must still take its fonts and
    // script from the base.
    auto characterStyle = paratest::dejaVuStyle(11);
    characterStyle->setSecondaryFontInVariation(paratest::characterFont("Noto Sans Hebrew", "Regular").get(), 0);
    characterStyle->setSecondaryFontScriptInVariation(VXScript::scriptWithValue(1), 0);
    characterStyle->setMainFontSizeInVariation(16, 3);
    characterStyle->setLineTypeInVariation(VXLineType::lineTypeWithValue(17), 3);
    // Style and variation are set after the extra entries, so they win over a same key passed in.
    // The result is an immutable copy, which several runs can share.
    const auto characters = [&](int variation, Entries extra) {
        auto d = paratest::dict(extra)->mutableCopy();
        d->setObjectForKey(obj(characterStyle), kCharacterStyleKey);
        d->setObjectForKey(obj(VXCharacterStyleVariation::characterStyleVariationWithValue(variation)), kCharacterStyleVariationKey);
        return pf::dynamicCast<pf::Dictionary>(d->copy());
    };
    auto plain = characters(0, {});
    auto styledRun = characters(3, {{kCharacterColorKey, obj(VXColor::colorWithRedGreenBlueAlpha(0, 0.5, 1, 1))},
                                    {kCharacterTrackingKey, obj(pf::num(25))},
                                    {kCharacterLigaturesKey, obj(VXBool::yes())},
                                    {kCharacterOpenTypeFeatureKey, obj(VXOpenTypeFeatures::featuresWithValue(0x10))},
                                    {kCharacterBaselineShiftKey, obj(VXFloat::floatWithNumber(2))},
                                    {kCharacterSupersubKey, obj(VXSupersubType::superscript())},
                                    {kMarkerKey, obj(VXMarkerType::markerTypeWithValue(2))}});

    auto body = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
    body->setAttributeForKey(VXBool::yes(), xml_hyphenate);
    body->setAttributeForKey(pf::str("English (US)").get(), xml_hyphenation_dictionary_name);
    body->setAttributeForKey(VXParagraphMargins::marginsWithStartEndIndent(36, 10, 0).get(), xml_margins);
    // Gives each paragraph the Body style and, unless the entries name one, a left-to-right
    // direction.
    const auto paragraph = [&](Entries extra) {
        auto d = paratest::dict(extra)->mutableCopy();
        d->setObjectForKey(obj(body), xml_paragraph_style);
        // The check keeps the direction a caller has passed. Without it the second paragraph would
        // lose its right-to-left setting.
        if (!d->objectForKey(xml_direction))
            d->setObjectForKey(obj(VXParagraphDirection::leftToRight()), xml_direction);
        return pf::dynamicCast<pf::Dictionary>(d->copy());
    };
    // One tab of each of three types, with a different leader value for each. The decimal tab
    // alone has an alignment character, a comma, so that this value has to survive storage too.
    auto tabs = pf::MutableArray::create();
    tabs->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::marginTab(), 60, 0, VXTabLeaderType::tabLeaderTypeWithValue(0), 1));
    tabs->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::indentTab(), 90, 0, VXTabLeaderType::tabLeaderTypeWithValue(2), 2));
    tabs->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::decimalTab(), 200, u',', VXTabLeaderType::tabLeaderTypeWithValue(1), 3));
    // Nine levels whose positions grow with the level: level 2 has margin 24, indent 36 and symbol
    // position 12. Each level also holds the plain character attributes, so a character style
    // nested inside a list style is written and read as well.
    auto levels = pf::MutableArray::create();
    for (int level = 1; level <= 9; ++level)
        levels->addObject(VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
            12.0 * level, 18.0 * level, 6.0 * level, 0, 0, plain.get()));
    auto list = VXListStyle::initWithNameeStyleIDLevelAttributes("Levels", VXListStyle::generateUniqueStyleID(), levels.get());

    StoredText t;
    t.add("Keep me with the next three", plain.get());
    // The last-lines count of 2 differs from the 3 used for first and next lines, which makes it
    // recognisable in the packed keep options checked below.
    t.endParagraph(0x000D, plain.get(),
                   paragraph({{xml_keep_lines_together, obj(VXBool::yes())},
                              {xml_keep_line_together_type, obj(VXKeepLinesType::keepLinesTypeWithValue(1))},
                              {xml_keep_first_lines_count, obj(pf::num(3))},
                              {xml_keep_last_lines_count, obj(pf::num(2))},
                              {xml_keep_next_lines_count, obj(pf::num(3))},
                              {xml_alignment, obj(VXParagraphAlignment::alignmentWithValue(3))}})
                       .get());
    t.add("Tabs ", plain.get());
    t.add("and a styled run", styledRun.get());
    // This paragraph overrides what Body gives the others: right-to-left direction, another
    // hyphenation dictionary, a minimum word length of 7, a hyphenation zone and a limit.
    t.endParagraph(0x000D, plain.get(),
                   paragraph({{xml_tab_stops, obj(VXTabGroup::initWithTabs(tabs.get()))},
                              {xml_direction, obj(VXParagraphDirection::rightToLeft())},
                              {xml_hyphenation_dictionary_name, obj(pf::str("German"))},
                              {xml_use_custom_min_values, obj(VXBool::yes())},
                              {xml_custom_min_word_length, obj(pf::num(7))},
                              {xml_hyphenation_zone, obj(VXFloat::floatWithNumber(18))},
                              {xml_hyphenation_limit, obj(pf::num(2))}})
                       .get());
    t.add("An item", plain.get());
    // The item stands at level 2, while the override changes level 1, raising its margin from 12
    // to 40. That shows whether an outer level's override reaches an item nested below it.
    t.endParagraph(0x000D, plain.get(),
                   paragraph({{kListStyleKey, obj(list)},
                              {kListLevel, obj(VXListLevel::listLevelWithValue(2))},
                              {kListStartAt(2), obj(pf::num(4))},
                              {kListAttributeOverride(1),
                               obj(VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(40))}})
                       .get());
    t.add("The end", plain.get());
    // The last paragraph ends in U+0003 instead of a carriage return. XML 1.0 does not allow that
    // character in a document, so the text coding must carry it in some other form, and the string
    // comparison after reading shows whether it did. The paragraph has no overrides, so its values
    // come from the Body style.
    t.endParagraph(0x0003, plain.get(), paragraph({}).get());
    t.overWhole({{kSectionStyleKey, obj(VXSectionStyle::defaultSectionStyle())},
                 {kColumnCountOverride, obj(pf::num(3))},
                 {kColumnGutterWidthOverride, obj(VXFloat::floatWithNumber(4))},
                 {kLineNumberingStartAt, obj(pf::num(5))},
                 {kPageStyleKey, obj(VXPageStyle::defaultPageStyle())},
                 {kDifferentFirstPageOverride, obj(VXBool::yes())},
                 {kPageNumberingRestartOn, obj(VXBool::yes())},
                 {kPageNumberingRestartOrigin, obj(pf::num(3))}});

    auto read = writtenAndRead(t.text());
    ASSERT_TRUE(read);
    // Equal strings also mean equal lengths, which the loops below rely on when they use one
    // offset for both texts.
    ASSERT_EQ(read->string(), t.text()->string());

    // Goes through each character and not each run, so a run boundary that moved by a single place
    // during storage is found, with its offset in the trace.
    for (uint64_t offset = 0; offset < read->length(); ++offset) {
        SCOPED_TRACE(offset);
        pf::Dictionary* before = t.text()->attributesAtIndex(offset, nullptr);
        pf::Dictionary* after = read->attributesAtIndex(offset, nullptr);
        // The resolved objects are temporaries that live until the end of the full expression, so
        // dereferencing them for the reference parameters is valid for the length of the call.
        expectSameCharacters(*VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(before, 1),
                             *VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(after, 1));
    }
    // One place per paragraph is enough here, because endParagraph laid the same paragraph
    // attributes over the whole stretch.
    for (uint64_t start : t.paragraphStarts()) {
        SCOPED_TRACE(start);
        expectSameParagraph(
            *VXEffectiveParagraphAttributes::initWithTextAttributesAutotitleConfiguration(t.text()->attributesAtIndex(start, nullptr), nullptr),
            *VXEffectiveParagraphAttributes::initWithTextAttributesAutotitleConfiguration(read->attributesAtIndex(start, nullptr), nullptr));
    }

    // What the read text says, in absolute numbers.
    const auto paragraphAt = [&](size_t index) {
        return VXEffectiveParagraphAttributes::initWithTextAttributesAutotitleConfiguration(
            read->attributesAtIndex(t.paragraphStarts()[index], nullptr), nullptr);
    };
    // The counts come packed in one number: 3 in the lowest byte, the last-lines count 2 from bit
    // 8 and another 3 from bit 16, which gives 3 + 512 + 196608 = 197123.
    EXPECT_EQ(paragraphAt(0)->keepOptions(), 3u + 2 * 256 + (3u << 16));
    EXPECT_EQ(paragraphAt(0)->alignment(), VXParagraphAlignmentJustify);
    ASSERT_TRUE(paragraphAt(1)->hyphenator());
    EXPECT_EQ(paragraphAt(1)->hyphenator()->minimumWordLength(), 7);
    EXPECT_EQ(paragraphAt(1)->direction(), 1);
    // Three tabs went in and three stops come out, but not one for one: the margin tab at 60 and
    // the indent tab at 90 make up one paired stop, and the hanging stop is added.
    EXPECT_EQ(VXEffectiveTabs::initWithEffectivaeParagraphAttributes(paragraphAt(1).get())->count(), 3u)
        << "the hanging stop and the paired combo and the decimal stop";
    EXPECT_EQ(paragraphAt(2)->currentListLevel(), 2);
    // The margins of the outer levels add up: 36 from Body, 40 from the overridden level 1 and 24
    // from level 2, which makes 100. Without the override it would be 36 + 12 + 24 = 72.
    EXPECT_EQ(paragraphAt(2)->realStartMargin(), 36 + 40 + 24);
    EXPECT_EQ(paragraphAt(2)->listStartAt(), 4);
    ASSERT_TRUE(paragraphAt(3)->hyphenator());
    // With no custom minimum the value comes from the dictionary that Body names. It is compared
    // with the dictionary itself, so the test does not depend on that dictionary's number.
    EXPECT_EQ(paragraphAt(3)->hyphenator()->minimumWordLength(),
              VXHyphenationDictionary::hyphenationDictionaryWithName("English (US)")->minimumWordLength());

    // Offset 7 is the space after "Keep me", in a plain run. The variable called styled therefore
    // holds base variation values, and run holds those of the styled run.
    auto styled = VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(read->attributesAtIndex(7, nullptr), 1);
    // The first "styled" in the text is at offset 39: 28 for the first paragraph with its
    // terminator, 5 for "Tabs " and 6 for "and a ". The other strings must not contain the word
    // earlier, and it must be present, since a result of -1 would turn into a huge offset.
    const uint64_t runOffset = t.text()->string().indexOf("styled");
    auto run = VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(read->attributesAtIndex(runOffset, nullptr), 1);
    EXPECT_EQ(styled->mainFontSize(), 11);
    EXPECT_EQ(run->mainFontSize(), 16);
    EXPECT_EQ(run->lineType(), 17);
    EXPECT_EQ(run->tracking(), 25);
    // The run asks for feature 0x10 and also switches ligatures on, which adds bit 0: 0x10 | 0x1 =
    // 0x11.
    EXPECT_EQ(run->openTypeFeatures(), 0x11u);
    EXPECT_EQ(run->markerType(), 2);
    // Variation 3 sets no script of its own, so this 1 has come through from the base variation of
    // the style as it was read.
    EXPECT_EQ(run->secondaryFontScript(), 1);

    // overWhole put the section and page keys on every character, so offset 0 stands for the
    // entire text. The styles are the defaults, and the values checked here come from the
    // overrides beside them.
    auto section = VXEffectiveSectionAttributes::initWithTextAttributes(read->attributesAtIndex(0, nullptr));
    EXPECT_EQ(section->columnCount(), 3u);
    EXPECT_EQ(section->gutterWidth(), 4);
    EXPECT_EQ(section->lineNumberingStartAt(), 5);
    auto page = VXEffectivePageAttributes::initWithPageAttributes(read->attributesAtIndex(0, nullptr));
    EXPECT_TRUE(page->differentFirstPage());
    EXPECT_TRUE(page->pageNumberingRestartOn());
    EXPECT_EQ(page->pageNumberingRestartOrigin(), 3);
}

} // namespace effective_stored_text_tests
