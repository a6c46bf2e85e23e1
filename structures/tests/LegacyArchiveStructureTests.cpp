// Notes, note streams, citations, the oldest autotitles and their setups,
// and inline images, read from both forms of the older archives written by
// the tests' writer; hand-assembled bytes for the corners that must fail.

#include "structures/testing/StructuresTestSupport.h"

#include "platform/testing/ArchiveFixtureWriter.h"
#include "platform/testing/ArchiveOracleSupport.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitleSetup_legacy.h"
#include "structures/citations/VXExternalCitation.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXInlineImage.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/enums/VXNoteEnums.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structures/shared/VXStructureArchiveClasses.h"

#include "pf/KeyedArchiveReader.h"
#include "pf/SequentialArchiveReader.h"

#include <gtest/gtest.h>

namespace {

using SF = ArchiveFixtureValue;

// These helpers fix the type code a number is archived under, which the readers check, so pick the
// one the class wrote rather than the one that fits the value. The C++ argument type does not
// decide it: structureChar takes an int but stores a 'c'.
SF structureInt(int v) { return SF::scalar('i', v); }
SF structureChar(int v) { return SF::scalar('c', v); }
SF structureFloat(double v) { return SF::scalar('f', v); }
// Enumerations are archived as objects of their own class, at version 0, with a single int inside.
// structureEnum("VXBool", 1) therefore reads back as a yes, and structureEnum("VXBool", 0) as a
// no.
SF structureEnum(const char* className, int value) { return SF::object({{className, 0}}, {{structureInt(value)}}); }

// One group per value, as the classes wrote them.
std::vector<std::vector<SF>> structureGroups(std::vector<SF> values) { return SF::groupsOfOne(std::move(values)); }

// Used where a test needs the error itself. A failed read is expected to give an empty reference
// and to fill in error, so callers check both.
pf::Ref<pf::Object> readStructureArchive(const QByteArray& bytes, pf::Ref<pf::Error>* error)
{
    // Built on the first call and kept, since the truncation test comes through here once for each
    // prefix length of each fixture.
    static const pf::ArchiveClassList classes = VXStructureArchiveClasses();
    return unarchiveEitherArchiveForm(bytes, classes, error);
}

// Every form a fixture can take, checked by the outside readers.
std::vector<std::pair<const char*, QByteArray>> structureForms(const SF& fixture, bool keyedToo = true)
{
    // The plain typed stream has to stay first: the hash of the front entry's bytes names the
    // fuzzing seed further down, so the same fixture keeps the same name. The second entry holds
    // the same values with the byte order switched.
    std::vector<std::pair<const char*, QByteArray>> forms = {{"typed stream", writeTypedStreamFixture(fixture)},
                                                             {"typed stream, big-endian", writeTypedStreamFixture(fixture, true)}};
    // Callers pass false for fixtures of older class versions. A keyed archive could not tell the
    // reader which version the shorter list of values belongs to.
    if (keyedToo)
        forms.emplace_back("keyed", writeKeyedArchiveFixture(fixture));
    // The outside readers read the fixture first, so the bytes are what the
    // archivers wrote; the typed stream is also kept as a fuzzing seed.
    expectOutsideReadersReadFixture(fixture, QStringLiteral("legacy-structure-%1").arg(qHash(forms.front().second), 0, 16),
                                    keyedToo);
    // The names travel with the bytes so that a test can put them in its SCOPED_TRACE and a
    // failure says which form it came from.
    return forms;
}

// Streamed after the error code checks, so a wrong code is reported together with the text of the
// error that did arrive.
std::string structureErrorText(const pf::Ref<pf::Error>& error) { return archiveErrorText(error); }

// For reads that should succeed: the error is not handed on, and the result has to be asserted
// before it is used. Being inside a template, the static class list is built once for each T.
template <class T> pf::Ref<T> readStructure(const QByteArray& bytes)
{
    static const pf::ArchiveClassList classes = VXStructureArchiveClasses();
    return readArchivedObjectOfClass<T>(bytes, classes);
}

// --- notes and streams ---------------------------------------------------------

SF legacyNoteStream(int sharedId)
{
    // The only attribute is the older tab flag, set to yes. The read has to drop this key and turn
    // it into a symbol suffix of 1.
    const SF attributes = SF::dictionary({SF::string("noteSymbolTabOverride"), structureEnum("VXBool", 1)});
    // The order is the archived one: name, identification, attributes, shortcut, starting index.
    // The class reads by position, so swapping two values changes their meaning. Fixtures given
    // the same sharedId stand for one object within an archive, whichever C++ value they were
    // built from.
    return SF::object({{"VXNoteStream", 1}},
                      structureGroups({SF::string("Footnotes"), SF::string("NS-1"), attributes, SF::string("f"), structureInt(3)}),
                      sharedId);
}

SF legacyNoteText(const QString& text)
{
    // Older texts named the direction under its old key.
    return SF::attributed(text, {SF::dictionary({SF::string("paragraphDirection"), structureEnum("VXParagraphDirection", 1)})},
                          {{int(text.size()), 0}});
}

TEST(LegacyArchiveStructures, NotesShareTheStreamsOfTheirContainer)
{
    // The number itself has no meaning; what counts is that the container's stream and the note's
    // stream are both built with it.
    const int streamId = 7;
    // Version 1 stores the streams, the height limit as a number object, then the screen flag and
    // the print flag. The two flags differ on purpose of the check: if they were read in the wrong
    // order, both expectations below would fail.
    const SF container = SF::object({{"VXNoteStreamContainer", 1}},
                                    structureGroups({SF::array({legacyNoteStream(streamId)}),
                                                     SF::object({{"VXFloat", 0}}, {{structureFloat(120)}}),
                                                     structureEnum("VXBool", 1), structureEnum("VXBool", 0)}));
    // A second, separately built value. Only the id ties it to the stream inside the container.
    SF sameStream = legacyNoteStream(streamId);
    // A note stores its text first and its stream second.
    const SF note = SF::object({{"VXNote", 1}}, structureGroups({legacyNoteText(QStringLiteral("Seen.\u0003")), sameStream}));
    // Container and note go into one array, and so into one archive, because object identity holds
    // only within a single archive.
    for (const auto& [form, bytes] : structureForms(SF::array({container, note}))) {
        SCOPED_TRACE(form);
        auto read = readStructure<pf::Array>(bytes);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->count(), 2u);
        auto* readContainer = pf::as<VXNoteStreamContainer>(read->objectAtIndex(0));
        auto* readNote = pf::as<VXNote>(read->objectAtIndex(1));
        // Both casts are checked before anything is dereferenced; an element of another class
        // would otherwise crash the test instead of failing it.
        ASSERT_TRUE(readContainer && readNote);
        ASSERT_EQ(readContainer->streams()->count(), 1u);
        auto* stream = pf::as<VXNoteStream>(readContainer->streams()->objectAtIndex(0));
        // This compares addresses, not contents. A reader that made a second, equal stream for the
        // note would fail here.
        EXPECT_EQ(readNote->stream().get(), stream);
        EXPECT_EQ(stream->name(), "Footnotes");
        EXPECT_EQ(stream->identification(), "NS-1");
        EXPECT_EQ(stream->shortcut(), "f");
        EXPECT_EQ(stream->startingIndex(), 3);
        // The older tab flag became the suffix.
        EXPECT_EQ(stream->attributes()->objectForKey(QStringLiteral("noteSymbolTabOverride")), nullptr);
        EXPECT_EQ(stream->noteSymbolSuffix(), 1);
        EXPECT_DOUBLE_EQ(readContainer->heightLimit()->number(), 120);
        EXPECT_TRUE(VXBool::isYes(readContainer->markNotesOnScreen()));
        EXPECT_FALSE(VXBool::isYes(readContainer->markNotesOnPrint()));
        // The note's text is brought up to today's keys.
        EXPECT_EQ(readNote->text()->string(), QStringLiteral("Seen.\u0003"));
        // The direction was archived as value 1 under the old key and has to come back as
        // right-to-left under xml_direction. The next check makes sure the old key is gone, not
        // merely copied.
        EXPECT_EQ(readNote->text()->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::rightToLeft());
        EXPECT_FALSE(readNote->text()->attributeAtIndex(QStringLiteral("paragraphDirection"), 0, nullptr));
        // The archive holds only a text and a stream for the note, so a non-zero runtime ID has to
        // be given out during the read.
        EXPECT_NE(readNote->runtimeID(), 0u);
    }
}

TEST(LegacyArchiveStructures, ContainersOfVersionZeroMarkNothing)
{
    // Version 0 ends after the streams and the height limit. Asking for the two flags would run
    // past the object's values, so the version has to be looked at first.
    const SF container = SF::object({{"VXNoteStreamContainer", 0}},
                                    structureGroups({SF::array({}), SF::object({{"VXFloat", 0}}, {{structureFloat(50)}})}));
    // Only the typed stream is tried, as it carries the version number this test depends on.
    auto read = readStructure<VXNoteStreamContainer>(writeTypedStreamFixture(container));
    ASSERT_TRUE(read);
    EXPECT_FALSE(VXBool::isYes(read->markNotesOnScreen()));
    EXPECT_FALSE(VXBool::isYes(read->markNotesOnPrint()));
    EXPECT_EQ(read->owner(), nullptr);
}

// --- citations -------------------------------------------------------------------

TEST(LegacyArchiveStructures, CitationsReadTheOptionsOfTheirVersion)
{
    // The options list holds just what the version stored, one more with each version: none in
    // version 0, then one, two and three. Adding a case means keeping its list as long as its
    // version number.
    struct Case {
        int version;
        const char* temp;
        std::vector<int> options;   // self-remove, don't enclose, suppress superscript
        const char* expectedTemp;
    } cases[] = {
        {0, "{Atlas, 2001 #12}", {}, "{Atlas, 2001 #12}"},
        {1, "{Atlas, 2001 #12}", {1}, "{Atlas, 2001 #12}"},
        {2, "", {0, 1}, "???"},
        {3, "{Codex, 2003 #45}", {1, 1, 1}, "{Codex, 2003 #45}"},
    };
    for (const Case& c : cases) {
        // The temporary citation comes first in each version and the options follow it in order,
        // so a newer version only adds to the end.
        std::vector<SF> values = {SF::string(c.temp)};
        for (int option : c.options)
            values.push_back(structureChar(option));
        const SF fixture = SF::object({{"VXExternalCitation", c.version}}, structureGroups(values));
        // Keyed archives store no versions and were written with all three options.
        for (const auto& [form, bytes] : structureForms(fixture, c.version == 3)) {
            SCOPED_TRACE(testing::Message() << "version " << c.version << ", " << form);
            auto citation = readStructure<VXExternalCitation>(bytes);
            ASSERT_TRUE(citation);
            // The expected text is kept apart from the stored one because the read can replace it,
            // as the version 2 case shows with its question marks.
            EXPECT_EQ(citation->tempCitation()->string(), QString::fromUtf8(c.expectedTemp));
            // The fixture has no final citation, no record and no final flag. These have to come
            // out empty or false in each version, not left unset.
            EXPECT_TRUE(citation->finalCitation()->string().isEmpty());
            EXPECT_TRUE(citation->xmlRecord().isEmpty());
            EXPECT_FALSE(citation->renderAsFinal());
            // An option the version did not store counts as no. For version 1 with {1}, option(0)
            // is true, while option(1) and option(2) lie past the end of the list and give false.
            const auto option = [&](size_t i) { return i < c.options.size() && c.options[i] != 0; };
            EXPECT_EQ(citation->selfRemove(), option(0));
            EXPECT_EQ(citation->dontEnclose(), option(1));
            EXPECT_EQ(citation->suppressSuperscript(), option(2));
        }
    }
}

// --- the oldest autotitles -------------------------------------------------------

SF legacyCharacterStyleFixture()
{
    // A style archived whole inside a format element. Its name, "Emphasis", is what the format
    // test looks for to see that the nested object arrived.
    return SF::object({{"VXCharacterStyle", 3}},
                      structureGroups({SF::string("Emphasis"), SF::string(""), SF::string("VXCS-em"),
                                       SF::array({SF::dictionary({SF::string("characterMainFontSize"), SF::real32(14)})})}));
}

// Builds one element at the given version. With version 0 the variation argument is ignored,
// because that version had no place for it; callers can pass SF::nil() there without it reaching
// the archive.
SF legacyFormatElement(int version, int type, const char* text, int specifier, SF style, SF variation)
{
    std::vector<SF> values = {structureInt(type), SF::string(text), structureInt(specifier), std::move(style)};
    if (version != 0)
        values.push_back(std::move(variation));
    return SF::object({{"VXAutonumFormatElement", version}}, structureGroups(values));
}

// The null after the elements takes the place of the paragraph attributes, which the format test
// expects to read back as a null pointer.
SF legacyFormat(std::vector<SF> elements)
{
    return SF::object({{"VXAutonumFormat", 0}}, structureGroups({SF::array(std::move(elements)), SF::null()}));
}

TEST(LegacyArchiveStructures, AutonumbersBecomeAutotitlesOfTheirLevelAndIndex)
{
    // The two ints are the level and the index, in that order. They are joined into the stream
    // identification, so 2 and 1 become "2:1".
    const SF fixture = SF::object({{"VXAutonumber", 0}}, structureGroups({structureInt(2), structureInt(1), SF::string("Intro")}));
    for (const auto& [form, bytes] : structureForms(fixture)) {
        SCOPED_TRACE(form);
        auto autotitle = readStructure<VXAutotitle>(bytes);
        ASSERT_TRUE(autotitle);
        EXPECT_EQ(autotitle->streamIdentification(), "2:1");
        EXPECT_EQ(autotitle->attributedTitle()->string(), QStringLiteral("Intro\u0003"));
        // The fixture holds no length, so 200 is what an autotitle read from this older class
        // starts with.
        EXPECT_EQ(autotitle->modelStringLength(), 200u);
    }
}

TEST(LegacyArchiveStructures, FormatElementsCarryTheirStyleAndVariation)
{
    // The first element has a style and variation 2, the second neither, so one read covers both
    // the filled and the missing case.
    const SF withStyle = legacyFormatElement(1, VXAutotitleFormatElement::FreeText, ". ", 0, legacyCharacterStyleFixture(),
                                             structureEnum("VXCharacterStyleVariation", 2));
    const SF withoutStyle = legacyFormatElement(1, VXAutotitleFormatElement::Title, "", 0, SF::null(), SF::nil());
    // The keyed form is left out here, so these elements are read through the versions stored in
    // the typed streams.
    for (const auto& [form, bytes] : structureForms(legacyFormat({withStyle, withoutStyle}), false)) {
        SCOPED_TRACE(form);
        auto format = readStructure<VXAutotitleFormat>(bytes);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->paragraphAttributes(), nullptr);
        ASSERT_EQ(format->formatElements()->count(), 2u);
        auto element = [&](uint64_t i) { return pf::as<VXAutotitleFormatElement>(format->formatElements()->objectAtIndex(i)); };
        EXPECT_EQ(element(0)->text(), ". ");
        // Style and variation are two archived values but end up under two keys of one attribute
        // dictionary.
        auto* style = pf::as<VXCharacterStyle>(element(0)->characterAttributes()->objectForKey(kCharacterStyleKey));
        ASSERT_TRUE(style);
        EXPECT_EQ(style->styleName(), "Emphasis");
        EXPECT_EQ(element(0)->characterAttributes()->objectForKey(kCharacterStyleVariationKey),
                  VXCharacterStyleVariation::characterStyleVariationWithValue(2));
        EXPECT_TRUE(element(1)->isTitle());
        // An element without a style gets no attribute dictionary at all, not an empty one. Code
        // that reads the attributes has to test for null first.
        EXPECT_EQ(element(1)->characterAttributes(), nullptr);
    }
    // Version 0 stored no variation: the style's base variation stands.
    const SF versionZero = legacyFormatElement(0, VXAutotitleFormatElement::PreviousLevel, "", 1, legacyCharacterStyleFixture(), SF::nil());
    // The element is the root object of this archive, which shows that it can be read without a
    // format around it.
    auto element = readStructure<VXAutotitleFormatElement>(writeTypedStreamFixture(versionZero));
    ASSERT_TRUE(element);
    EXPECT_EQ(element->type(), VXAutotitleFormatElement::PreviousLevel);
    EXPECT_EQ(element->specifier(), 1);
    // The key has to be present with value 0 although the archive held no variation; leaving it
    // out would not be the same.
    EXPECT_EQ(element->characterAttributes()->objectForKey(kCharacterStyleVariationKey),
              VXCharacterStyleVariation::characterStyleVariationWithValue(0));
}

// Builds a flow with as many values as its version had: eight in version 0, nine in version 1 with
// the contents flag at the end, ten in version 2 with a null after the formats. Because that null
// sits in the middle, a reader that misjudged the version would take the later values from the
// wrong places.
SF legacyFlow(int version, const char* name, bool withMention, int includeInTOC)
{
    const SF titleOnly = legacyFormat({legacyFormatElement(1, VXAutotitleFormatElement::Title, "", 0, SF::null(), SF::nil())});
    // The name, then the regular, mention and table-of-contents formats. A flow without a mention
    // format still writes a null, so the values behind it keep their positions.
    std::vector<SF> values = {SF::string(name), titleOnly, withMention ? titleOnly : SF::null(), titleOnly};
    if (version >= 2)
        values.push_back(SF::null());
    values.push_back(structureChar(1));
    values.push_back(structureEnum("VXNumericNotationType", 2));
    values.push_back(structureInt(5));
    values.push_back(structureInt(2));
    if (version >= 1)
        values.push_back(structureChar(includeInTOC));
    return SF::object({{"VXAutonumFlow", version}}, structureGroups(values));
}

TEST(LegacyArchiveStructures, FlowsTakeTheDefaultsOfLaterSettings)
{
    // The flag is passed as 7 rather than 1, so a reader that compared the byte with 1 would fail
    // for versions 1 and 2. Version 0 does not store it.
    for (int version : {0, 1, 2}) {
        for (const auto& [form, bytes] : structureForms(legacyFlow(version, "Chapter", true, 7), version == 2)) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", " << form);
            auto flow = readStructure<VXAutotitleFlow_legacy>(bytes);
            ASSERT_TRUE(flow);
            const auto& v = flow->values();
            EXPECT_EQ(v.name, "Chapter");
            // Only the presence of the three formats is checked here; what a format holds is
            // covered by the format element test.
            EXPECT_TRUE(v.regularFormat && v.mentionFormat && v.tocFormat);
            EXPECT_FALSE(v.outlineFormat);
            EXPECT_FALSE(v.xRefFormat);
            EXPECT_TRUE(v.shouldAskForTitle);
            EXPECT_EQ(v.numberingNotation->value(), 2);
            EXPECT_EQ(v.firstIndex, 5);
            EXPECT_EQ(v.indexIncrementation, 2);
            // Version 0 knew no tables of contents; any non-zero byte is yes.
            EXPECT_EQ(v.shouldIncludeInTOC, version >= 1);
            // From here on the expected values are not in the fixture. They are the defaults a
            // flow of this age is given, and they have to be the same for all three versions.
            EXPECT_TRUE(v.listSeparatelyInTOC);
            EXPECT_TRUE(v.resetNumberingForParentLevel);
            EXPECT_EQ(v.insertionPrefixType->value(), 1);
            EXPECT_EQ(v.continuationParagraphIndent, 36);
            EXPECT_EQ(v.continuationParagraphMargin, 36);
        }
    }
}

TEST(LegacyArchiveStructures, FlowStructuresBecomeSetupsThatConvert)
{
    // Ten levels in all. Level 0 holds two flows, Chapter at "0:0" and Figure at "0:1"; levels 1
    // to 9 hold one each, so the last stream is "9:0".
    std::vector<SF> levels;
    levels.push_back(SF::array({legacyFlow(2, "Chapter", true, 1), legacyFlow(2, "Figure", true, 0)}));
    for (int i = 1; i < 10; ++i)
        levels.push_back(SF::array({legacyFlow(2, "Level", false, 1)}));
    // The structure stores the array of levels first and its name second.
    const SF fixture = SF::object({{"VXAutonumFlowStructure", 0}}, structureGroups({SF::array(levels), SF::string("Book")}));
    for (const auto& [form, bytes] : structureForms(fixture)) {
        SCOPED_TRACE(form);
        auto setup = readStructure<VXAutotitleSetup_legacy>(bytes);
        ASSERT_TRUE(setup);
        EXPECT_EQ(setup->name(), "Book");
        EXPECT_FALSE(setup->autoIndent());
        // The spec gives level 0 and index 1, the same place that the converted configuration
        // names "0:1".
        EXPECT_TRUE(setup->hasFlowForSpec(VXAutotitleFlowSpecsMake(0, 1)));
        auto configuration = setup->autotitleConfiguration();
        // The caption flow loses its mention format and, not being listed in
        // tables of contents, its table-of-contents format.
        VXAutotitleStream* figure = configuration->streamWithIdentification(QStringLiteral("0:1"));
        ASSERT_TRUE(figure);
        // Attributes are found by stream index, not by identification, so the identification is
        // turned into an index first.
        auto figureAttributes = configuration->streamAttributesForStreamIndex(configuration->streamIndexForStreamIdentification("0:1"));
        EXPECT_FALSE(figureAttributes->objectForKey(VXAutotitleMentionFormat));
        EXPECT_FALSE(figureAttributes->objectForKey(VXAutotitleTOCFormat));
        auto chapterAttributes = configuration->streamAttributesForStreamIndex(configuration->streamIndexForStreamIdentification("0:0"));
        // Chapter was archived with the same formats as Figure but is listed in tables of
        // contents. It has to keep both, which shows that the conversion does not simply drop them
        // everywhere.
        EXPECT_TRUE(chapterAttributes->objectForKey(VXAutotitleMentionFormat));
        EXPECT_TRUE(chapterAttributes->objectForKey(VXAutotitleTOCFormat));
        // The highest level is checked so that a conversion stopping one level early is noticed.
        EXPECT_TRUE(configuration->streamWithIdentification(QStringLiteral("9:0")));
    }
}

// --- inline images ---------------------------------------------------------------

SF legacyImageData(const QByteArray& bytes, const char* extension)
{
    // The image's bytes, its file extension and a trailing nil. The bytes used here are not a real
    // PDF, and the tests only compare them, so reading must not depend on decoding the picture.
    return SF::object({{"VXImageData", 0}}, structureGroups({SF::bytes(bytes), SF::string(extension), SF::nil()}));
}

// Returns thirteen values for version 2, fourteen for version 3 and fifteen for version 4. Later
// versions only add to the end, so the shared part is written once.
std::vector<SF> legacyImageValuesOfVersion(int version)
{
    std::vector<SF> values = {legacyImageData(QByteArray("%PDF-1.4 not really"), "pdf"), structureInt(1)};
    // Three pairs: frame size 40 by 30, scaling 0.5 by 0.25 and offset 3, 4. A float holds each of
    // them exactly, so the tests can compare with plain equality after the widening to double.
    for (double f : {40.0, 30.0, 0.5, 0.25, 3.0, 4.0})
        values.push_back(structureFloat(f));
    values.push_back(structureInt(5));
    values.push_back(structureFloat(2));
    values.push_back(SF::color(1, {1, 0, 0, 1}));
    values.push_back(SF::nil());
    values.push_back(structureChar(1));
    // Version 3 adds whether the line adjusts to fit. It is stored as no, the opposite of what
    // older images are given, so the test can tell a stored value from a default.
    if (version >= 3)
        values.push_back(structureChar(0));
    // Version 4 adds the vertical position, negative here so that a lost sign shows up.
    if (version >= 4)
        values.push_back(structureFloat(-3));
    return values;
}

TEST(LegacyArchiveStructures, InlineImagesOfEachVersion)
{
    for (int version : {2, 3, 4}) {
        // The class chain names the superclass with a version of its own. Only the version of
        // VXInlineImage changes between the rounds.
        const SF fixture = SF::object({{"VXInlineImage", version}, {"VXGraphicObject", 0}},
                                      structureGroups(legacyImageValuesOfVersion(version)));
        for (const auto& [form, bytes] : structureForms(fixture, version == 4)) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", " << form);
            auto image = readStructure<VXInlineImage>(bytes);
            ASSERT_TRUE(image);
            ASSERT_TRUE(image->imageData());
            EXPECT_EQ(image->imageData()->originalData(), QByteArray("%PDF-1.4 not really"));
            EXPECT_EQ(image->imageData()->fileExtension(), "pdf");
            EXPECT_EQ(image->fittingValue(), 1);
            EXPECT_EQ(image->frameSize(), (pf::Size{40, 30}));
            EXPECT_EQ(image->scaling(), (pf::Size{0.5, 0.25}));
            EXPECT_EQ(image->offsetFromOrigin(), (pf::Point{3, 4}));
            EXPECT_EQ(image->frameStrokeType()->value(), 1);
            EXPECT_EQ(image->frameLineWidth(), 2);
            // The expected colour goes through the same conversion from archived to platform
            // colour as a read one would, and is compared with isEqual, since two separate colour
            // objects are involved.
            EXPECT_TRUE(image->frameLineColor()->isEqual(VXColor::colorWithPlatformColor(
                VXPlatformColorWithArchivedColor(pf::make<pf::ArchivedColor>(pf::ArchivedColor::Model::CalibratedRGB,
                                                                             std::vector<double>{1, 0, 0, 1}).get()).get()).get()));
            EXPECT_TRUE(image->fillColor()->isEqual(VXColor::whiteColor()));
            EXPECT_TRUE(image->constrainProportions());
            // Version 2 did not store this and counts as yes; versions 3 and 4 read the stored no.
            EXPECT_EQ(image->adjustLineToFit(), version < 3);
            // Gives -3 for version 4 and 0 for versions 2 and 3, which have no such value.
            EXPECT_EQ(image->verticalPosition(), version >= 4 ? -3 : 0);
            EXPECT_EQ(image->fillType()->value(), 1);
            EXPECT_EQ(image->wrapAroundType()->value(), 0);
            EXPECT_EQ(image->wrapAroundExtraSpace(), 1.0);
            EXPECT_TRUE(image->imageTitle().isEmpty());
            EXPECT_TRUE(image->xRefTargetID().isNull());
        }
    }
}

TEST(LegacyArchiveStructures, OldestImagesWithoutAPictureDrawThePlaceholderAtTheirScale)
{
    // Version 1 held only the picture and a horizontal and a vertical scale, with no frame size.
    // The frame therefore has to be worked out from the picture's own size.
    const SF fixture = SF::object({{"VXInlineImage", 1}, {"VXGraphicObject", 0}},
                                  structureGroups({SF::nil(), structureFloat(2), structureFloat(0.5)}));
    auto image = readStructure<VXInlineImage>(writeTypedStreamFixture(fixture));
    ASSERT_TRUE(image);
    // The placeholder's size is asked for rather than written down, so the test survives a change
    // of placeholder. If it were 100 by 60, the frame would have to be 200 by 30.
    const pf::Size natural = image->imageSize();
    EXPECT_EQ(image->frameSize(), (pf::Size{natural.width * 2, natural.height * 0.5}));
    EXPECT_FALSE(image->constrainProportions());
    EXPECT_EQ(image->frameStrokeType()->value(), 0);
}

// --- what must fail ----------------------------------------------------------------

TEST(LegacyArchiveStructures, ValuesOfTheWrongClassFailTheRead)
{
    // Each fixture is well formed as an archive and wrong in one place only: an object of the
    // wrong class. The image case ends after its first value, so the mismatch has to be noticed
    // before the next value is asked for.
    const struct {
        const char* name;
        SF fixture;
    } cases[] = {
        {"a note whose stream is a string",
         SF::object({{"VXNote", 1}}, structureGroups({legacyNoteText(QStringLiteral("x\u0003")), SF::string("NS-1")}))},
        {"a container holding a string among its streams",
         SF::object({{"VXNoteStreamContainer", 1}},
                    structureGroups({SF::array({SF::string("stream")}), SF::nil(), SF::nil(), SF::nil()}))},
        {"a format holding a string among its elements", legacyFormat({SF::string("element")})},
        {"a setup whose level is a string",
         SF::object({{"VXAutonumFlowStructure", 0}}, structureGroups({SF::array({SF::string("level")}), SF::string("x")}))},
        {"an image whose data is a string",
         SF::object({{"VXInlineImage", 4}, {"VXGraphicObject", 0}}, structureGroups({SF::string("data")}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so an error left from one case cannot satisfy the check of the
        // next.
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(readStructureArchive(writeTypedStreamFixture(c.fixture), &error));
        ASSERT_TRUE(error);
        // The code is compared, not just the failure, because a read that failed for some other
        // reason would not show that the class was checked.
        EXPECT_EQ(error->code(), int(pf::ArchiveErrorCode::TypeMismatch)) << structureErrorText(error);
    }
}

TEST(LegacyArchiveStructures, EveryTruncationFailsCleanly)
{
    // One stream is enough here, so its id does not have to match another's.
    const SF note = SF::object({{"VXNote", 1}}, structureGroups({legacyNoteText(QStringLiteral("Seen.\u0003")), legacyNoteStream(0)}));
    const SF image = SF::object({{"VXInlineImage", 4}, {"VXGraphicObject", 0}}, structureGroups(legacyImageValuesOfVersion(4)));
    // All three are at the newest version these tests write, which is why the keyed form is tried
    // as well.
    for (const SF& fixture : {note, image, legacyFlow(2, "Chapter", true, 1)}) {
        for (const auto& [form, bytes] : structureForms(fixture)) {
            SCOPED_TRACE(form);
            // Starts with no bytes at all and stops one short of the full length, which would read
            // properly. An archive of 300 bytes is thus read 300 times, so fixtures added here
            // should stay small.
            for (qsizetype length = 0; length < bytes.size(); ++length) {
                pf::Ref<pf::Error> error;
                pf::Ref<pf::Object> read = readStructureArchive(bytes.left(length), &error);
                // EXPECT rather than ASSERT lets the loop go on, so one run lists each length that
                // fails. An empty result without an error would count as a failure too.
                EXPECT_FALSE(read) << "read from " << length << " of " << bytes.size() << " bytes";
                EXPECT_TRUE(error);
            }
        }
    }
}

TEST(LegacyArchiveStructures, ANoteThatHoldsItselfIsCyclic)
{
    // Written step by step, because the reference needs the number beginObject returns while that
    // object is still open.
    TypedStreamFixtureWriter w;
    w.group("@");
    const int note = w.beginObject({{"VXNote", 1}, {"NSObject", 0}});
    w.group("@");
    w.reference(note);   // the text slot refers back to the note being read
    // The stream slot is not written. The cycle has to be reported at the text slot, before the
    // reader looks for a second value.
    w.endObject();
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(readStructureArchive(w.bytes(), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), int(pf::ArchiveErrorCode::Cyclic)) << structureErrorText(error);
}

TEST(LegacyArchiveStructures, SetupsNestedBeyondTheLimitFail)
{
    // The flow sits at the very centre, and each round of the loop puts one more array around it.
    // Taking the count from the reader's own limit keeps the fixture too deep if that limit
    // changes.
    SF nested = legacyFlow(2, "deep", false, 0);
    for (int i = 0; i < pf::ArchiveMaximumDepth + 5; ++i)
        nested = SF::array({nested});
    const SF fixture = SF::object({{"VXAutonumFlowStructure", 0}}, structureGroups({nested, SF::string("x")}));
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(readStructureArchive(writeTypedStreamFixture(fixture), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), int(pf::ArchiveErrorCode::TooDeep)) << structureErrorText(error);
}

TEST(LegacyArchiveStructures, ImageBytesLongerThanTheArchiveFailBeforeAllocating)
{
    // An image data object whose bytes claim 2 GiB in a stream of a few dozen.
    TypedStreamFixtureWriter w;
    // An "@" group announces one object. The image data's first slot is opened here and filled
    // with a data object that is left unfinished.
    w.group("@");
    w.beginObject({{"VXImageData", 0}, {"NSObject", 0}});
    w.group("@");
    w.beginObject({{"NSData", 0}, {"NSObject", 0}});
    w.group("i");
    // The length is 2147483647, the largest a signed 32-bit int can hold, and the array type in
    // the next group repeats it. The two have to agree, or the read could fail over the difference
    // instead of the missing bytes.
    w.integer(0x7fffffff);
    w.group("[2147483647c]");
    // A single byte follows where over two thousand million were announced, and the stream ends
    // there without closing either object.
    w.rawByte('x');
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(readStructureArchive(w.bytes(), &error));
    ASSERT_TRUE(error);
    // Truncated shows that the claimed length was measured against the bytes left in the stream.
    EXPECT_EQ(error->code(), int(pf::ArchiveErrorCode::Truncated)) << structureErrorText(error);
}

} // namespace
