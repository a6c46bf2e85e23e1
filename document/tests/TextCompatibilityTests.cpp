// Texts of older versions brought up to the current model: the steps each
// kind of text runs for its version, the texts nested in a text, and an
// older XML text written back in today's form.

#include "structures/testing/StructuresTestSupport.h"
#include "text/testing/TextTestSupport.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/notes/VXNoteStream.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "document/format/VXTextCompatibility.h"
#include "attributes/language/VXTextLanguage.h"
#include "structures/textmodel/VXTextModel.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "attributes/fonts/VXCharacterFont.h"

#include "pf/ArchivedObjects.h"
#include "pf/Number.h"

#include <gtest/gtest.h>

namespace {

using texttest::attrs;

// The direction attribute's name before conversion; converted texts carry the same value under
// xml_direction. The tests plant this key and then look for it to tell whether a text was reached.
const QString kCompatOldDirectionKey = QStringLiteral("paragraphDirection");
// The end-of-text character as a string. It takes a place in the text like other characters, so it
// counts in lengths and ranges: "x" plus this is two characters long.
const QString kCompatEOT = QString(QChar(0x0003));

pf::Ref<pf::Object> compatRTL() { return pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()); }

// Puts the old key on the whole string in a single run, so a conversion that stops partway leaves
// a trace at a later index.
pf::Ref<pf::AttributedString> oldKeyedText(const QString& characters)
{
    return pf::AttributedString::create(characters, attrs({{kCompatOldDirectionKey, compatRTL()}}));
}

// The text, run by run, has the current key and not the old one.
::testing::AssertionResult hasCurrentDirectionKey(const pf::AttributedString* s)
{
    // An empty text fails here, because the loop below would have nothing to look at and would
    // report success for a text that was lost.
    if (!s || s->length() == 0)
        return ::testing::AssertionFailure() << "no text";
    for (uint64_t i = 0; i < s->length(); ++i) {
        if (s->attributeAtIndex(kCompatOldDirectionKey, i, nullptr))
            return ::testing::AssertionFailure() << "old key left at " << i;
        // Compares pointers, not contents, so the conversion has to carry over the shared
        // right-to-left object itself. An equal copy would fail.
        if (s->attributeAtIndex(xml_direction, i, nullptr) != VXParagraphDirection::rightToLeft())
            return ::testing::AssertionFailure() << "no current key at " << i;
    }
    return ::testing::AssertionSuccess();
}

// Builds a citation from its temporary text. Without a final text it gets an empty string, not
// null, so code that reads finalCitation has an object to work on. The const_cast is there because
// the Ref holds a non-const pointer.
pf::Ref<VXExternalCitation> compatCitation(const QString& temp, const pf::AttributedString* final = nullptr)
{
    VXExternalCitation::Values v;
    v.tempCitation = pf::AttributedString::create(temp);
    v.finalCitation = final ? pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(final)) : pf::AttributedString::create();
    return VXExternalCitation::initWithValues(std::move(v));
}

// The citations of the text's citation runs, in order.
std::vector<VXExternalCitation*> citationsOf(const pf::AttributedString* s)
{
    // A citation's attribute sits on each character of its run, so repeats of the last one found
    // are skipped. The test is by pointer: two neighbouring citations with equal texts but
    // separate objects count as two, while one object found again after plain text still counts
    // once.
    std::vector<VXExternalCitation*> found;
    for (uint64_t i = 0; i < s->length(); ++i) {
        auto* citation = pf::as<VXExternalCitation>(s->attributeAtIndex(kInlineExternalCitationKey, i, nullptr));
        if (citation && (found.empty() || found.back() != citation))
            found.push_back(citation);
    }
    return found;
}

// The versions stand on both sides of the limits the steps depend on: fonts become character
// styles at version 0 but not at 4, U+06FC is remapped at 4 but not at 5, and a section style is
// added at 5 but not at 7. The paragraph style key and the default text language are expected at
// each of the four.
TEST(TextCompatibility, BinaryMainTextsRunTheStepsOfTheirVersion)
{
    // Makes a new font object and dictionary on each call, so "a" and "b" have equal but separate
    // attributes. The shared style expected further down can then come only from the conversion
    // matching font and size.
    const auto font = [](const char* postScriptName) {
        return attrs({{QStringLiteral("Font"), pf::make<pf::ArchivedFont>(QString::fromLatin1(postScriptName), 12.0)},
                      {QStringLiteral("Size"), pf::num(12.0)},
                      {QStringLiteral("paragraphStyle"), pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())}});
    };
    for (int version : {0, 4, 5, 7}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        // By index: 0 is "a", 1 is U+06FC, 2 is "b", 3 is "c" and 4 the end character. The
        // expectations below use these positions also after the conversion, so the steps must
        // neither add nor remove characters.
        auto s = texttest::text({{QStringLiteral("a"), font("Times-Bold")},
                                 {QString(QChar(0x06FC)), attrs({{QStringLiteral("marker"), pf::num(1)}})},
                                 {QStringLiteral("b"), font("Times-Bold")},
                                 {QStringLiteral("c") + kCompatEOT, font("Missing-Font")}});
        pf::Ref<pf::AttributedString> result =
            compatibilityProcessTextForTypeVersionAutotitleConfiguration(s.get(), VXTextTypeTextModelLegacy, version, nullptr);
        // The main text converts in place.
        ASSERT_EQ(result.get(), s.get());
        // The paragraph style moves to its current key with the same object as value, and the old
        // key must be gone, whatever the version.
        EXPECT_EQ(s->attributeAtIndex(xml_paragraph_style, 0, nullptr), VXParagraphStyle::defaultParagraphStyle());
        EXPECT_FALSE(s->attributeAtIndex(QStringLiteral("paragraphStyle"), 0, nullptr));

        auto* style = pf::as<VXCharacterStyle>(s->attributeAtIndex(kCharacterStyleKey, 0, nullptr));
        if (version == 0) {
            ASSERT_TRUE(style);
            EXPECT_FALSE(s->attributeAtIndex(QStringLiteral("Font"), 0, nullptr));
            auto expected = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor("Times", "Bold", 12, VXColor::blackColor());
            EXPECT_TRUE(expected->isDeeplyEqualIgnoreStyleIDs(style, true));
            // Equal fonts and sizes share one style.
            EXPECT_EQ(s->attributeAtIndex(kCharacterStyleKey, 2, nullptr), style);
            // A font name that can't be resolved falls back to the default family in Regular, but
            // the run keeps its size of 12.
            auto fallback = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(VXDefaultFontFamily, "Regular", 12,
                                                                                 VXColor::blackColor());
            EXPECT_TRUE(fallback->isDeeplyEqualIgnoreStyleIDs(s->attributeAtIndex(kCharacterStyleKey, 3, nullptr), true));
        } else {
            EXPECT_FALSE(style);
            EXPECT_TRUE(s->attributeAtIndex(QStringLiteral("Font"), 0, nullptr));
        }
        auto* section = pf::as<VXSectionStyle>(s->attributeAtIndex(kSectionStyleKey, 0, nullptr));
        // The source text has no section style. Versions 0, 4 and 5 must gain one, recognised by
        // its name; version 7 must stay without.
        EXPECT_EQ(section != nullptr, version < 7);
        if (section) {
            EXPECT_EQ(section->styleName(), "imported section style");
        }
        // The remapping swaps one character for one: U+06FC becomes U+F6FC for versions 0 and 4
        // and stays as it is for 5 and 7.
        EXPECT_EQ(s->characterAtIndex(1).unicode(), version < 5 ? 0xF6FC : 0x06FC);
        EXPECT_EQ(s->attributeAtIndex(kTextLanguageKey, 0, nullptr), VXTextLanguage::noneLanguage());
    }
}

// The text carries the deprecated language key, which the conversion of an earlier version would
// replace, so a step run by mistake at version 5, 6 or 7 would show.
TEST(TextCompatibility, XMLTextsOfVersionFiveOnAreLeftAlone)
{
    for (int version : {5, 6, 7}) {
        auto s = texttest::text({{QStringLiteral("x") + kCompatEOT,
                                  attrs({{kCharacterLanguageKey_deprecated, pf::Ref<pf::Object>(VXLanguage::languageWithValue(12))}})}});
        // The copy has to be taken before the call. The function can change the text in place, so
        // getting the same pointer back would not prove that the contents were untouched.
        auto before = s->copy();
        auto result = compatibilityProcessTextForTypeVersion(s.get(), VXTextTypeTextModelXML, version);
        EXPECT_EQ(result.get(), s.get());
        EXPECT_TRUE(s->isEqual(before.get())) << version;
    }
}

// Calls the joining step directly, on citations that each take one character, as opposed to runs
// as long as the text they show.
TEST(TextCompatibility, OneCharacterCitationsJoinIntoOne)
{
    auto s = pf::MutableAttributedString::create(QStringLiteral("See "));
    const auto marked = attrs({{QStringLiteral("marker"), pf::num(2)}});
    for (const char* temp : {"A", "B", "C"}) {
        // Each citation character gets its own copy of the marked dictionary. They share the
        // marker but hold three different citation objects, which the step has to merge.
        auto attributes = marked->mutableCopy();
        attributes->setObjectForKey(compatCitation(QString::fromLatin1(temp)), kInlineExternalCitationKey);
        s->appendAttributedString(pf::AttributedString::create(QString(QChar(VXCitationCharacter)),
                                                               pf::dynamicCast<pf::Dictionary>(attributes->copy())).get());
    }
    s->appendAttributedString(pf::AttributedString::create(kCompatEOT).get());

    convertOldCitations(s.get());
    const auto citations = citationsOf(s.get());
    ASSERT_EQ(citations.size(), 1u);
    EXPECT_EQ(citations[0]->tempCitation()->string(), "A; B; C");
    // The joined text takes the first character's attributes.
    EXPECT_TRUE(citations[0]->tempCitation()->attributeAtIndex(QStringLiteral("marker"), 0, nullptr)->isEqual(pf::num(2).get()));
    // One run as long as the shown text and its end character.
    EXPECT_EQ(s->length(), 4u + 8u + 1u);
    // "See " fills 0 to 3. The joined run starts at 4 with the seven characters of "A; B; C", so
    // its end character is at 11 and the text's own end character at 12, which makes the 13 above.
    EXPECT_EQ(s->attributeAtIndex(kInlineExternalCitationKey, 4 + 7, nullptr), citations[0]);
}

// Grouping goes by adjacency: A and B touch and become "A; B", while the "x" in front of C keeps
// it apart. The same pattern is put in the main text, a note and a table cell, so one check serves
// for the three.
TEST(TextCompatibility, TheOldestXMLTextsGroupNeighbouringCitationsAlsoInNotesAndTables)
{
    const auto runOf = [](const char* temp) { return compatCitation(QString::fromLatin1(temp))->modelString(attrs({}).get()); };
    // Builds new citations on each call, so the three texts share no citation object and each has
    // to be converted on its own. The prefix tells them apart.
    const auto neighbours = [&](const QString& before) {
        auto s = pf::MutableAttributedString::create(before);
        s->appendAttributedString(runOf("A").get());
        s->appendAttributedString(runOf("B").get());
        s->appendAttributedString(pf::AttributedString::create(QStringLiteral("x")).get());
        s->appendAttributedString(runOf("C").get());
        s->appendAttributedString(pf::AttributedString::create(kCompatEOT).get());
        return s;
    };
    auto stream = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("F", "NS-1", nullptr, "", 1);
    auto note = VXNote::initWithTextStreamRuntimeID(neighbours("n").get(), stream.get(), 0);
    auto table = pf::make<texttest::TestRowGroup>(pf::make<pf::Object>(), std::vector<QString>{QString()});
    table->cellAtIndex(0)->contents()->setAttributedString(neighbours("t").get());
    // Keeps the cell's text from before the conversion, to show at the end that the original table
    // was not written to.
    const QString cellBefore = table->cellText(0);

    auto s = neighbours("m");
    // Both inserts are at index 0 and the table goes in second, so the table ends up at 0 and the
    // note at 1. The lookups below rely on this order.
    s->insertAttributedStringAtIndex(note->modelString(attrs({}).get()).get(), 0);
    s->insertAttributedStringAtIndex(
        pf::AttributedString::create(QString(QChar(VXTableRowGroupCharacter)), attrs({{kInlineTableRowGroupKey, table}})).get(), 0);

    // The returned text is not used: the checks read s itself, so for this kind of text the
    // conversion must work in place.
    compatibilityProcessTextForTypeVersion(s.get(), VXTextTypeTextModelXML, 0);
    const auto expectGrouped = [](const pf::AttributedString* text, const char* where) {
        const auto citations = citationsOf(text);
        ASSERT_EQ(citations.size(), 2u) << where;
        EXPECT_EQ(citations[0]->tempCitation()->string(), "A; B") << where;
        EXPECT_EQ(citations[1]->tempCitation()->string(), "C") << where;
    };
    expectGrouped(s.get(), "main text");
    auto* newNote = pf::as<VXNote>(s->attributeAtIndex(kInlineNoteKey, 1, nullptr));
    ASSERT_TRUE(newNote);
    // A changed note is put in as a new object but keeps its runtime id, so whatever identifies
    // the note by that id still finds it.
    EXPECT_NE(newNote, note.get());
    EXPECT_EQ(newNote->runtimeID(), note->runtimeID());
    expectGrouped(newNote->text(), "note");
    auto* newTable = pf::as<texttest::TestRowGroup>(s->attributeAtIndex(kInlineTableRowGroupKey, 0, nullptr));
    ASSERT_TRUE(newTable);
    EXPECT_NE(newTable, table.get());
    expectGrouped(newTable->cellAtIndex(0)->contents(), "table cell");
    // The table held before (by undo, say) keeps its text.
    EXPECT_EQ(table->cellText(0), cellBefore);
}

// Covers how the legacy value and the default combine. A known language wins over the default,
// value 0 counts as no language and takes the default, and with a null default no text language is
// set. The legacy key must be gone in each case.
TEST(TextCompatibility, LegacyLanguagesBecomeTextLanguages)
{
    VXLanguage* english = VXLanguage::languageWithValue(12);
    // The expected value is looked up through the OpenType language, the link between the old and
    // the new language objects. The checks compare pointers, so the conversion has to return the
    // manager's shared object.
    VXTextLanguage* englishText = VXTextLanguageManager_min::sharedManager()->languageForOpenTypeLanguage(english->openTypeLanguage());
    VXTextLanguage* none = VXTextLanguage::noneLanguage();
    const struct {
        const char* name;
        pf::Ref<pf::Object> legacy;
        VXTextLanguage* defaultLanguage;
        VXTextLanguage* expected;
    } cases[] = {
        {"a language the registry knows", pf::Ref<pf::Object>(english), none, englishText},
        {"the language of value 0", pf::Ref<pf::Object>(VXLanguage::languageWithValue(0)), none, none},
        {"no legacy language", nullptr, none, none},
        {"no legacy language and no default", nullptr, nullptr, nullptr},
        {"the language of value 0 and no default", pf::Ref<pf::Object>(VXLanguage::languageWithValue(0)), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = texttest::text({{QStringLiteral("word") + kCompatEOT, c.legacy ? attrs({{kCharacterLanguageKey_deprecated, c.legacy}}) : attrs({})}});
        // The six flags follow the order in the function's name: tables, citations, autotitles,
        // references, notes, pages. The text here has nothing nested, so the outcome rests on the
        // legacy value and the default.
        convertCharacterLanguageToTextLanguageByDiggingInTablesDigInCitationsDigInAutotitlesDigInReferencesDigInNotesDigInPagesDefaultLanguage(
            s.get(), true, true, true, true, true, true, c.defaultLanguage);
        EXPECT_EQ(s->attributeAtIndex(kTextLanguageKey, 0, nullptr), c.expected);
        EXPECT_FALSE(s->attributeAtIndex(kCharacterLanguageKey_deprecated, 0, nullptr));
    }
}

// Plants the old direction key in the main text, a note, both texts of a citation, an autotitle's
// title, a table cell and a header or footer override, then converts with each of the digging
// flags on.
TEST(TextCompatibility, KeyConversionReachesEveryNestedText)
{
    auto stream = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("F", "NS-1", nullptr, "", 1);
    auto note = VXNote::initWithTextStreamRuntimeID(oldKeyedText(QStringLiteral("note") + kCompatEOT).get(), stream.get(), 0);
    VXExternalCitation::Values citationValues;
    citationValues.tempCitation = oldKeyedText(QStringLiteral("Temp"));
    citationValues.finalCitation = oldKeyedText(QStringLiteral("Final"));
    // This flag and the autotitle's length of 5 have nothing to do with keys. They are set because
    // both objects are rebuilt, and a rebuild that copied just the texts would lose them.
    citationValues.selfRemove = true;
    auto citation = VXExternalCitation::initWithValues(std::move(citationValues));
    VXAutotitle::Values autotitleValues;
    autotitleValues.streamIdentification = QStringLiteral("0:0");
    autotitleValues.attributedTitle = oldKeyedText(QStringLiteral("Title") + kCompatEOT);
    autotitleValues.modelStringLength = 5;
    auto autotitle = VXAutotitle::initWithValues(std::move(autotitleValues));
    auto table = pf::make<texttest::TestRowGroup>(pf::make<pf::Object>(), std::vector<QString>{QStringLiteral("cell")});
    // The range must cover the whole cell text, since the check looks for the new key at each
    // index and fails at the first one without it.
    table->cellAtIndex(0)->contents()->addAttributeValueRange(kCompatOldDirectionKey, compatRTL(),
                                                              pf::makeRange(0, table->cellText(0).size()));
    const QString headerKey = allHooterTextOverrideKeys().front();

    auto s = texttest::text({{QStringLiteral("a"), attrs({{kCompatOldDirectionKey, compatRTL()}, {kCharacterMainSizeKey, pf::num(9)}})}});
    s->appendAttributedString(note->modelString(attrs({}).get()).get());
    s->appendAttributedString(citation->modelString(attrs({}).get()).get());
    s->appendAttributedString(autotitle->modelString(attrs({}).get()).get());
    s->appendAttributedString(pf::AttributedString::create(QString(QChar(VXTableRowGroupCharacter)), attrs({{kInlineTableRowGroupKey, table}})).get());
    s->appendAttributedString(pf::AttributedString::create(kCompatEOT).get());
    // Has to come after the last append, as the range is taken from the length at this moment. The
    // override is itself an attributed text stored as an attribute value, so the conversion must
    // look inside values to reach it.
    s->addAttributeValueRange(headerKey, oldKeyedText(QStringLiteral("Head") + kCompatEOT), pf::makeRange(0, s->length()));

    convertOldInternalKeysToXMLKeysByDiggingInTablesDigInCitationsDigInAutotitlesDigInReferencesDigInNotesDigInPages(
        s.get(), true, true, true, true, true, true);

    EXPECT_TRUE(hasCurrentDirectionKey(s->attributedSubstringFromRange(pf::makeRange(0, 1)).get()));
    // A key outside the table keeps its name and value.
    EXPECT_TRUE(pf::num(9)->isEqual(s->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr)));
    // The note changes its own text; citations and autotitles are new objects.
    EXPECT_TRUE(hasCurrentDirectionKey(note->text()));
    const auto citations = citationsOf(s.get());
    ASSERT_EQ(citations.size(), 1u);
    EXPECT_TRUE(hasCurrentDirectionKey(citations[0]->tempCitation()));
    EXPECT_TRUE(hasCurrentDirectionKey(citations[0]->finalCitation()));
    EXPECT_TRUE(citations[0]->selfRemove());
    // The 2 stands for "a" and the note's single character. The length comes from the original
    // citation, which works because renaming keys leaves the lengths of the runs alone.
    const uint64_t autotitleAt = 2 + citation->modelString(attrs({}).get())->length();
    auto* newAutotitle = pf::as<VXAutotitle>(s->attributeAtIndex(kInlineAutotitleKey, autotitleAt, nullptr));
    ASSERT_TRUE(newAutotitle);
    EXPECT_TRUE(hasCurrentDirectionKey(newAutotitle->attributedTitle().get()));
    EXPECT_EQ(newAutotitle->modelStringLength(), 5u);
    // Read through the original table pointer, so here the cell changes in place, unlike the
    // citation grouping above, which replaces the table.
    EXPECT_TRUE(hasCurrentDirectionKey(table->cellAtIndex(0)->contents()));
    EXPECT_TRUE(hasCurrentDirectionKey(pf::as<pf::AttributedString>(s->attributeAtIndex(headerKey, 0, nullptr))));
}

TEST(TextCompatibility, AnOlderXMLTextConvertsAndWritesBackInTodaysForm)
{
    // A paragraph as versions 3 and 4 wrote it: the per-character language
    // in the span's override set, where today's text names a text language.
    const QString older = structurestest::archiveWithRoot(
        QStringLiteral("<v><p style='ps-0'><c style='cs-0' over='co-0'>Shalom</c></p></v>"),
        QStringLiteral("<character-style ref='cs-0'><name>C</name><unique-id>c</unique-id></character-style>"
                       "<paragraph-style ref='ps-0'><name>P</name><unique-id>p</unique-id></paragraph-style>"
                       "<character-overrides ref='co-0'><language value='Hebrew'/></character-overrides>"));
    // Gives a new decoder for each read, with the same flags for the older and the rewritten text,
    // so differences between the two can't come from how they were read.
    const auto textBuilder = [] {
        return VXDocumentFormat::shared().textDecoderWithFlags(VXStringCodingParagraphsAndLists | VXStringCodingTerminateWithEOT);
    };
    pf::Ref<pf::Error> error;
    auto read = pf::dynamicCast<pf::AttributedString>(structurestest::unarchivedValue(older, textBuilder(), false, &error));
    ASSERT_TRUE(read) << (error ? error->localizedDescription().toStdString() : std::string());
    // Checks the starting point: "Hebrew" must arrive as language 26 under the deprecated key.
    // Otherwise the later check that this key is gone would pass without any conversion.
    ASSERT_EQ(read->attributeAtIndex(kCharacterLanguageKey_deprecated, 0, nullptr), VXLanguage::languageWithValue(26));

    auto converted = compatibilityProcessTextForTypeVersion(read.get(), VXTextTypeTextModelXML, 3);
    ASSERT_TRUE(converted);
    VXTextLanguage* hebrew = VXTextLanguageManager_min::sharedManager()->languageForOpenTypeLanguage(
        VXLanguage::languageWithValue(26)->openTypeLanguage());
    EXPECT_EQ(converted->attributeAtIndex(kTextLanguageKey, 0, nullptr), hebrew);
    EXPECT_FALSE(converted->attributeAtIndex(kCharacterLanguageKey_deprecated, 0, nullptr));

    // Written in today's form, it reads back as it was converted.
    auto wrapper = VXAttributedStringEncodingWrapper::wrapperWithStringEncodingFlags(converted, VXStringCodingParagraphsAndLists);
    const QString today = structurestest::archivedXML(pf::Ref<pf::Object>(wrapper));
    // The tag is left open on purpose, so that it matches with attributes too, as in the older
    // form's language element with its value.
    EXPECT_FALSE(today.contains(QStringLiteral("<language"))) << today.toStdString();
    auto again = pf::dynamicCast<pf::AttributedString>(structurestest::unarchivedValue(today, textBuilder()));
    ASSERT_TRUE(again);
    EXPECT_TRUE(VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
        converted.get(), again.get(), true, false));
}

// A text model element as versions 0 to 2 wrote it: two neighbouring
// citations, an autotitle named by level and index with a plain title and
// the model length older versions gave every autotitle, and an autotitle
// setup of two levels in place of a configuration.
QString olderTextModelXML(int version)
{
    // Has a single placeholder, the temporary citation's text; the final citation is empty. Two of
    // these are placed side by side with nothing between them, which is what makes them
    // neighbours.
    const QString citation = QStringLiteral(
        "<citation render-as-final='no' exclude-from-final='no' dont-enclose-final='no' suppress-superscript='no'>"
        "<temp-citation><c style='cs-0'>%1</c></temp-citation><final-citation/></citation>");
    // The first placeholder is the level's name, the second the elements that come before the
    // title. Chapter passes none, while Section passes the previous level and ". ", so the second
    // level's format is longer than its title alone.
    const QString flow = QStringLiteral(
        "<level><flow><name>%1</name><main-format><elements>%2<element><type>title</type><specifier value='0'/></element>"
        "</elements></main-format><prompt-for-title value='yes'/><number-type value='arabic'/><number-start-at value='1'/>"
        "<number-increment value='1'/><include-in-toc value='yes'/></flow></level>");
    const QString previous = QStringLiteral("<element><type>prev-level</type><specifier value='0'/></element>"
                                            "<element><type>free-text</type><text>. </text><specifier value='0'/></element>");
    // The first arg call fills the lowest placeholder, the version. The call with four strings
    // then fills %2 to %5 in one pass, so the order is first citation, second citation, Chapter,
    // Section.
    return structurestest::archiveWithRoot(
        QStringLiteral("<v version='%1'><document-text><page-range style='pgs-0'><section style='ss-0'><p style='ps-0'>"
                       "<c style='cs-0'>See %2%3 and <autotitle level='1' index='0' model-string-length='200'>Harbour</autotitle>"
                       "</c></p></section></page-range></document-text><note-streams/><auto-title-setup><auto-indent value='no'/><name>Book</name><levels>%4%5"
                       "</levels></auto-title-setup></v>")
            .arg(version)
            .arg(citation.arg(QStringLiteral("{Atlas, 2001 #12}")), citation.arg(QStringLiteral("{Codex, 2003 #45}")),
                 flow.arg(QStringLiteral("Chapter"), QString()), flow.arg(QStringLiteral("Section"), previous)),
        QStringLiteral("<character-style ref='cs-0'><name>C</name><unique-id>c</unique-id></character-style>"
                       "<paragraph-style ref='ps-0'><name>P</name><unique-id>p</unique-id></paragraph-style>"
                       "<section-style ref='ss-0'><name>S</name><unique-id>s</unique-id></section-style>"
                       "<page-style ref='pgs-0'><name>G</name><unique-id>g</unique-id></page-style>"));
}

// Runs the same element under four versions to find where steps end: neighbouring citations join
// at 0 but not at 1, and autotitle lengths are worked out again up to 2 but not at 5. The result
// must also survive being written and read back.
TEST(TextCompatibility, OlderXMLTextModelsGroupCitationsSizeAutotitlesAndWriteBackInTodaysForm)
{
    for (int version : {0, 1, 2, 5}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        pf::Ref<pf::Error> error;
        auto model = pf::dynamicCast<VXTextModel>(
            structurestest::unarchivedValue(olderTextModelXML(version), VXTextModel::xmlBuilder(), false, &error));
        ASSERT_TRUE(model) << (error ? error->localizedDescription().toStdString() : std::string());
        // The source has just the older two-level setup, so a configuration here means that the
        // setup was converted while reading. The length check below needs it.
        ASSERT_TRUE(model->autotitleConfiguration());
        const pf::AttributedString* text = model->text();

        // The oldest texts stored one citation per reference; neighbours join.
        const auto citations = citationsOf(text);
        if (version == 0) {
            ASSERT_EQ(citations.size(), 1u);
            EXPECT_EQ(citations[0]->tempCitation()->string(), "{Atlas, 2001 #12}; {Codex, 2003 #45}");
        } else {
            ASSERT_EQ(citations.size(), 2u);
        }

        // The autotitle of level 1 is in the second stream, styled, and up to
        // version 2 as long as the stream's format makes it.
        VXAutotitle* autotitle = nullptr;
        for (uint64_t i = 0; i < text->length() && !autotitle; ++i)
            autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, i, nullptr));
        ASSERT_TRUE(autotitle);
        // Level 1 and index 0 of the older element become the stream identification "1:0", where
        // levels count from zero; this is the Section level.
        EXPECT_EQ(autotitle->streamIdentification(), "1:0");
        EXPECT_EQ(autotitle->attributedTitle()->string(), QStringLiteral("Harbour") + kCompatEOT);
        // The source title is bare text inside the autotitle element, so its character style has
        // to be supplied while the model is read.
        EXPECT_TRUE(autotitle->attributedTitle()->attributeAtIndex(kCharacterStyleKey, 0, nullptr));
        const std::optional<uint64_t> formatLength =
            model->autotitleConfiguration()->mainFormatModelStringLengthWithTitle(QStringLiteral("1:0"), autotitle->attributedTitle().get());
        ASSERT_TRUE(formatLength);
        // Guards the next check. If the format happened to give 200 as well, a length worked out
        // again could not be told from one left as stored.
        ASSERT_NE(*formatLength, 200u);
        EXPECT_EQ(autotitle->modelStringLength(), version <= 2 ? *formatLength : 200u);

        // Written in today's form, it reads back as it was converted.
        const QString today = structurestest::archivedXML(pf::Ref<pf::Object>(model));
        // The written version is 7 whichever version was read. Reading it back must therefore run
        // none of the older steps, or the comparisons below would differ.
        EXPECT_TRUE(today.contains(QStringLiteral("<v version='7'>"))) << today.left(400).toStdString();
        auto again = pf::dynamicCast<VXTextModel>(structurestest::unarchivedValue(today, VXTextModel::xmlBuilder()));
        ASSERT_TRUE(again);
        EXPECT_TRUE(VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
            text, again->text(), true, false));
        EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(model->autotitleConfiguration(), again->autotitleConfiguration(), false));
        // For versions 1, 2 and 5 the two citations still stand side by side in the written text,
        // so the count of 2 shows that reading today's form does not join them; for version 0 the
        // joined one stays one.
        EXPECT_EQ(citationsOf(again->text()).size(), citations.size());
    }
}

} // namespace
