// What older binary documents held besides their values and structures: the
// text model of each stored version with its page models, note streams,
// autotitle setup and style set; the document setup (also as the stored
// default setup of new documents) and the document info. Fixtures are
// written by the tests' writer in both archive forms and read first by the
// outside readers; hand-assembled bytes cover what the writer cannot make.

#include "document/tests/DocumentTestSupport.h"

#include "foundation/testing/LogCapture.h"
#include "platform/testing/ArchiveFixtureWriter.h"
#include "platform/testing/ArchiveOracleSupport.h"
#include "document/testing/OldTextModelFixtures.h"

#include "document/settings/VXAspectConfiguration.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/colors/VXColor.h"
#include "document/legacy/VXDocumentArchiveClasses.h"
#include "document/settings/VXNewDocumentDefaults.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "document/legacy/VXPageModel.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/values/VXFloat.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/textmodel/VXTextModel.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Data.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/SequentialArchiveReader.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/Value.h"

#include <gtest/gtest.h>

namespace {

using namespace oldtextmodelfixture;

// Takes bytes of either archive form. The class list is built on the first call and then shared; a
// failed read gives null and leaves the reason in error, which the failure tests rely on.
pf::Ref<pf::Object> readOldDocumentArchive(const QByteArray& bytes, pf::Ref<pf::Error>* error)
{
    static const pf::ArchiveClassList classes = VXDocumentArchiveClasses();
    return unarchiveEitherArchiveForm(bytes, classes, error);
}

std::string oldDocumentErrorText(const pf::Ref<pf::Error>& error) { return archiveErrorText(error); }

// For reads that should succeed: the result is already of class T, and callers check it for null
// before use. Being a template, it holds one class list for each T it is used with.
template <class T> pf::Ref<T> readOldDocumentObject(const QByteArray& bytes)
{
    static const pf::ArchiveClassList classes = VXDocumentArchiveClasses();
    return readArchivedObjectOfClass<T>(bytes, classes);
}

// The fixture in both byte orders of the typed stream and, when the version
// is today's (keyed archives store none), the keyed form; the outside
// readers read it first.
std::vector<std::pair<const char*, QByteArray>> oldDocumentForms(const LD& fixture, const QString& name, bool keyedToo)
{
    expectOutsideReadersReadFixture(fixture, name, keyedToo);
    // Kept whether node-typedstream reads it or not, as a fuzzing seed.
    writeArchiveFixtureFile(name + QStringLiteral(".typedstream"), writeTypedStreamFixture(fixture));
    std::vector<std::pair<const char*, QByteArray>> forms = {{"typed stream", writeTypedStreamFixture(fixture)},
                                                             {"typed stream, big-endian", writeTypedStreamFixture(fixture, true)}};
    // A keyed form of an older version would be misleading: with no class version in it, the
    // reader would take the older layout for today's.
    if (keyedToo)
        forms.emplace_back("keyed", writeKeyedArchiveFixture(fixture));
    return forms;
}

// Checks that a read gives no object and gives an error with the expected code. The assertion on
// error guards the dereference after it; when it fails it leaves this helper only, so a caller
// looping over cases goes on with the next one.
void expectOldDocumentFailure(const QByteArray& bytes, pf::ArchiveErrorCode code, const char* what)
{
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(readOldDocumentArchive(bytes, &error)) << what;
    ASSERT_TRUE(error) << what;
    EXPECT_EQ(error->code(), int64_t(code)) << what << ": " << oldDocumentErrorText(error);
}

// --- text models ---------------------------------------------------------------------


TEST(OlderTextModels, EachVersionReadsWhatItStored)
{
    // The thresholds below overlap. Version 3 has page models and note streams, version 4 adds the
    // autotitle setup, version 5 drops the page models, and version 6 adds the style set. A change
    // to one version's layout should move just the matching condition.
    for (int version = 0; version <= 7; ++version) {
        const LD fixture = oldTextModel(version, oldMainText(), LD::array({oldPageModel()}));
        // Keyed archives store no class versions: they read as today's class.
        const bool keyed = version == VXTextModel::kSequentialArchiveVersion;
        for (const auto& [form, bytes] : oldDocumentForms(fixture, QStringLiteral("legacy-text-model-v%1").arg(version), keyed)) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", " << form);
            auto model = readOldDocumentObject<VXTextModel>(bytes);
            ASSERT_TRUE(model);
            // The model reports 7 whatever version it was read from, so this number cannot tell an
            // older document; needToConvertFrom19 is the sign of that.
            EXPECT_EQ(model->encodedVersion(), 7u);
            EXPECT_EQ(model->text()->string(), QStringLiteral("Old text\u0003"));
            // The older key is gone; the value stands under today's.
            pf::Range range;
            // The value has to cover the whole text as one run: eight characters of "Old text" and
            // the closing U+0003 make the range {0, 9}.
            auto* spaceAbove = model->text()->attributeAtIndex(xml_space_above, 0, &range);
            EXPECT_TRUE(spaceAbove && spaceAbove->isEqual(pf::Number::withDouble(6).get()));
            EXPECT_EQ(range, (pf::Range{0, 9}));
            EXPECT_FALSE(model->text()->attributeAtIndex(QStringLiteral("paragraphSpaceBeforeOverride"), 0, nullptr));
            // The oldest versions stored one direction for the whole text.
            EXPECT_EQ(model->text()->attributeAtIndex(xml_direction, 0, nullptr),
                      version <= 1 ? VXParagraphDirection::rightToLeft() : nullptr);
            // The read gives texts of versions 0 and 1 a paragraph style along with the direction.
            // From version 2 on this fixture's text comes back with neither.
            EXPECT_EQ(model->text()->attributeAtIndex(xml_paragraph_style, 0, nullptr) != nullptr, version <= 1);

            // True up to version 4 because this fixture holds a page model. The version alone does
            // not decide it, as the next test shows with an empty list and with nil.
            EXPECT_EQ(model->needToConvertFrom19(), version <= 4);
            if (version <= 4) {
                ASSERT_TRUE(model->oldPageModels());
                ASSERT_EQ(model->oldPageModels()->count(), 1u);
                EXPECT_TRUE(pf::as<VXPageModel>(model->oldPageModels()->objectAtIndex(0)));
            } else {
                EXPECT_FALSE(model->oldPageModels());
            }
            // The container is null before version 3 and is not made up by the read, so code using
            // an older model has to expect null here, and likewise for the autotitle setup and the
            // style set.
            EXPECT_EQ(model->noteStreamContainer() != nullptr, version >= 3);
            if (version >= 3) {
                ASSERT_EQ(model->noteStreamContainer()->streams()->count(), 1u);
                EXPECT_DOUBLE_EQ(model->noteStreamContainer()->heightLimit()->number(), 80);
            }
            EXPECT_EQ(model->autotitleConfiguration() != nullptr, version >= 4);
            EXPECT_EQ(model->styleSet() != nullptr, version >= 6);
            if (version >= 6) {
                EXPECT_EQ(model->styleSet()->name(), "Classic");
            }
            // What older documents never held is made new.
            ASSERT_TRUE(model->soup());
            ASSERT_TRUE(model->story());
            // The indexes are an empty collection that can be asked for its count, whereas the
            // bibliography setup stays null.
            EXPECT_EQ(model->documentIndexes()->count(), 0u);
            EXPECT_FALSE(model->bibliographySetup());
        }
    }
}

TEST(OlderTextModels, TheOldestTextsTakeTheStoredDirectionAndNoPageModelsMeanNoConversion)
{
    const struct {
        const char* name;
        int direction;
        VXParagraphDirection* expected;
    } cases[] = {
        {"left to right", 0, VXParagraphDirection::leftToRight()},
        {"right to left", 1, VXParagraphDirection::rightToLeft()},
        // A direction no paragraph has (a damaged file) reads as the default.
        {"no such direction", 0x7fffffff, VXParagraphDirection::defaultInstance()},
    };
    // Four characters in two paragraphs, all in one run with an empty dictionary. Any direction or
    // paragraph style found after the read must therefore come from the read itself.
    const LD plainText = LD::attributed(QStringLiteral("A\rB\u0003"), {LD::dictionary({})}, {{4, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Version 1 still stores the single direction. The empty list of page models is what makes
        // needToConvertFrom19 false further down, although the version is below 5.
        auto model = readOldDocumentObject<VXTextModel>(writeTypedStreamFixture(oldTextModel(1, plainText, LD::array({}), c.direction)));
        ASSERT_TRUE(model);
        pf::Range range;
        // Compares pointers, so the read has to give the shared direction instance and not an
        // equal copy. The range {0, 4} shows it reaching across the paragraph break and onto the
        // end of text.
        EXPECT_EQ(model->text()->attributeAtIndex(xml_direction, 0, &range), c.expected);
        EXPECT_EQ(range, (pf::Range{0, 4}));
        // Index 3 is the closing U+0003, so the default style has to reach the very last character
        // as well.
        EXPECT_EQ(model->text()->attributeAtIndex(xml_paragraph_style, 3, nullptr), VXParagraphStyle::defaultParagraphStyle());
        EXPECT_FALSE(model->needToConvertFrom19());
    }
    // No page models at all (nil) is no conversion either.
    auto model = readOldDocumentObject<VXTextModel>(writeTypedStreamFixture(oldTextModel(2, plainText, LD::nil())));
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->needToConvertFrom19());
}

TEST(OlderTextModels, ValuesOfTheWrongClassFailTheRead)
{
    const LD text = oldMainText();
    const LD pages = LD::array({oldPageModel()});
    // Gives a whole, readable model with one stored group exchanged. What a group number means
    // depends on the version: up to version 4 the page models are group 1, so at version 3 the
    // note streams are group 2. At version 5 the note streams move up to group 1 and the autotitle
    // setup is group 2; at version 6 the style set is group 3.
    const auto replaced = [&](int version, size_t group, LD value) {
        LD fixture = oldTextModel(version, text, pages);
        fixture.groups[group] = {std::move(value)};
        return fixture;
    };
    const struct {
        const char* name;
        LD fixture;
    } cases[] = {
        {"a text that is a string", replaced(6, 0, LD::string("text"))},
        {"page models that are a dictionary", replaced(2, 1, LD::dictionary({}))},
        {"a string among the page models", replaced(2, 1, LD::array({oldPageModel(), LD::string("page")}))},
        {"a note stream container that is an array", replaced(3, 2, LD::array({}))},
        {"an autotitle setup that is a note stream container", replaced(5, 2, oldNoteStreamContainer())},
        {"a style set that is a string", replaced(6, 3, LD::string("set"))},
    };
    // Written as typed streams because the cases depend on the layouts of versions 2, 3, 5 and 6,
    // and the class version is stored in that form.
    for (const auto& c : cases)
        expectOldDocumentFailure(writeTypedStreamFixture(c.fixture), pf::ArchiveErrorCode::TypeMismatch, c.name);
    // A model whose text is another model.
    expectOldDocumentFailure(writeTypedStreamFixture(replaced(6, 0, oldTextModel(6, text, pages))),
                             pf::ArchiveErrorCode::TypeMismatch, "a text that is a text model");
}

// Older archives may hold data under any key; today's format has no form for
// it there, and one such value must not fail the save of the whole document.
TEST(OlderTextModels, ValuesTheFormatHasNoFormForAreLeftOutOfTheSave)
{
    // One run holds a value the format cannot write, the two bytes, beside one it can, the number
    // 4. Saving has to drop the first without losing the second.
    const LD text = LD::attributed(QStringLiteral("Old text\u0003"),
                                   {LD::dictionary({LD::string("paragraphSpaceBeforeOverride"), LD::bytes("\x01\x02"),
                                                    LD::string("paragraphSpaceAfterOverride"), LD::real32(4)})},
                                   {{9, 0}});
    LD fixture = oldTextModel(7, text, LD::nil());
    // Walks down to the first note stream: group 1 of a version 7 model is the note stream
    // container, whose first group holds the array of streams. The reference points into the
    // fixture, so the next line changes what is written.
    LD& stream = fixture.groups[1][0].groups[0][0].items[0];
    stream.groups[2] = {LD::dictionary({LD::string("noteNumberingFormat"), LD::bytes("x")})};
    auto model = readOldDocumentObject<VXTextModel>(writeTypedStreamFixture(fixture));
    // Reading accepts the odd values; they are dropped when the model is saved, not when it is
    // opened.
    ASSERT_TRUE(model);

    // Has to exist before the package is made, since the messages checked below are logged during
    // the save.
    LogCapture log;
    pf::Ref<pf::FileWrapper> package;
    ASSERT_NO_THROW(package = documentPackage(pf::Dictionary::withStringKeys({{"v", model}}).get()));
    // The message names space-above and not the stored paragraphSpaceBeforeOverride, because the
    // read has already moved the value to today's key.
    EXPECT_TRUE(log.lines().contains(QStringLiteral("(E) The text override space-above is not saved: its value (Data) has "
                                                    "no form in the document format")))
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines().contains(QStringLiteral("(E) The note stream attribute noteNumberingFormat is not saved: its value "
                                                    "(Data) has no form in the document format")))
        << log.lines().join('\n').toStdString();

    // The builder stands under "v", the same key the model was saved under. Reading the package
    // back shows that the save left a readable document and not just that it did not throw.
    auto read = documentRead(package.get(), {{"v", VXTextModel::xmlBuilder()}});
    ASSERT_TRUE(read);
    auto* saved = pf::as<VXTextModel>(read->objectForKey(QStringLiteral("v")));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text()->string(), QStringLiteral("Old text\u0003"));
    EXPECT_FALSE(saved->text()->attributeAtIndex(xml_space_above, 0, nullptr));
    // The override next to the dropped one survives. It was stored as a 32-bit real and returns
    // from the saved document as a VXFloat of 4.
    auto* spaceBelow = pf::as<VXFloat>(saved->text()->attributeAtIndex(xml_space_below, 0, nullptr));
    ASSERT_TRUE(spaceBelow);
    EXPECT_DOUBLE_EQ(spaceBelow->number(), 4);
    // Losing one attribute does not cost the stream that held it.
    ASSERT_EQ(saved->noteStreamContainer()->streams()->count(), 1u);
}

TEST(OlderTextModels, EveryTruncationFailsCleanly)
{
    // Version 0 is the oldest layout, 4 the last with page models and 7 the current one, which is
    // also the one written in keyed form.
    for (int version : {0, 4, 7}) {
        const LD fixture = oldTextModel(version, oldMainText(), LD::array({oldPageModel()}));
        std::vector<QByteArray> forms = {writeTypedStreamFixture(fixture), writeTypedStreamFixture(fixture, true)};
        if (version == 7)
            forms.push_back(writeKeyedArchiveFixture(fixture));
        // Cuts each form at every length from 0, the empty input, to one byte short of the whole.
        // The full length is left out because it reads successfully.
        for (const QByteArray& bytes : forms)
            for (qsizetype length = 0; length < bytes.size(); ++length) {
                // Declared anew for each length, so an error left by the previous cut cannot
                // satisfy the check below.
                pf::Ref<pf::Error> error;
                EXPECT_FALSE(readOldDocumentArchive(bytes.left(length), &error))
                    << "version " << version << " read from " << length << " of " << bytes.size() << " bytes";
                EXPECT_TRUE(error);
            }
    }
}

TEST(OlderTextModels, AModelAmongItsOwnPageModelsIsCyclic)
{
    // Version 2: the text (nil), then page models whose one member refers
    // back to the model being read.
    TypedStreamFixtureWriter w;
    w.group("@");
    // The number returned stands for the object while it is still open, which is what lets a
    // member written inside it refer back to it.
    const int model = w.beginObject({{"VXTextModel", 2}, {"NSObject", 0}});
    w.group("@");
    w.nil();
    w.group("@");
    w.beginObject({{"NSArray", 0}, {"NSObject", 0}});
    // The array writes its count before its members, so this 1 has to match the single reference
    // that follows.
    w.group("i");
    w.integer(1);
    w.group("@");
    w.reference(model);
    w.endObject();
    w.endObject();
    // The expected code is Cyclic although a text model is also the wrong class for a page model,
    // so the cycle has to be reported ahead of any mismatch.
    expectOldDocumentFailure(w.bytes(), pf::ArchiveErrorCode::Cyclic, "a page model that is the model");
}

// --- the document setup ----------------------------------------------------------------

LD oldSetupDictionary()
{
    // Keys and values alternate in one flat list. The four margins all differ, so a mix-up between
    // sides shows in the comparison. No paper size is given, which is what makes the setup supply
    // its own.
    return LD::dictionary({LD::string("dsBindingDirection"), oldDocumentEnum("VXParagraphDirection", 1),
                           LD::string("dsBackgroundColorOn"), LD::boolean(true),
                           LD::string("dsBackgroundColor"), LD::color(2, {1, 0, 0, 1}),
                           LD::string("dsFacingPages"), LD::boolean(true),
                           LD::string("dsTopMargin"), LD::real32(36),
                           LD::string("dsBottomMargin"), LD::real32(48),
                           LD::string("dsRightMargin"), LD::real32(54),
                           LD::string("dsLeftMargin"), LD::real32(72)});
}

// Holds what a read of oldSetupDictionary must give, so the two have to be changed together. The
// null check comes first because the later lines dereference the setup.
void expectOldSetupValues(const VXTarsinDocumentSetup* setup)
{
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->bindingDirection(), VXParagraphDirection::rightToLeft());
    // The flag arrived as a plain number and is a VXBool now.
    EXPECT_TRUE(pf::as<VXBool>(setup->dictionary()->objectForKey(QStringLiteral("dsBackgroundColorOn"))));
    EXPECT_TRUE(setup->backgroundColorOn());
    ASSERT_TRUE(setup->backgroundColor());
    EXPECT_EQ(setup->backgroundColor()->className(), std::string("VXColor"));
    // Without a paper size the setup takes A4 and says so.
    EXPECT_EQ(setup->paperSize(), (pf::Size{595, 842}));
    // The flag is the only way to tell a supplied A4 from a stored one, since paperSize gives the
    // same value in both cases.
    EXPECT_TRUE(setup->paperSizeWasSynthesized());
    // The stored right margin, 54, becomes the outer one and the left margin, 72, the inner one,
    // even though this setup binds from right to left. Facing pages carries over as true, and the
    // orientation is not landscape.
    auto margins = setup->producePost29MarginsAndOrientation();
    EXPECT_TRUE(margins->isEqual(VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
                                     true, false, 36, 48, 54, 72)
                                     .get()));
}

TEST(OlderDocumentSetups, ReadFromBothFormsAndRepaired)
{
    const LD fixture = LD::object({{"VXTarsinDocumentSetup", 0}}, {{oldSetupDictionary()}});
    // Passing false leaves the two byte orders of the typed stream; the keyed form is assembled by
    // hand in the next test.
    for (const auto& [form, bytes] : oldDocumentForms(fixture, QStringLiteral("legacy-document-setup"), false)) {
        SCOPED_TRACE(form);
        expectOldSetupValues(readOldDocumentObject<VXTarsinDocumentSetup>(bytes).get());
    }

}

TEST(OlderDocumentSetups, TheKeyedFormKeepsTheDictionaryUnderDict)
{
    PlistFixtureNode yes;
    yes.kind = PlistFixtureNode::Kind::Bool;
    yes.integer = 1;
    PlistFixtureNode topMargin;
    topMargin.kind = PlistFixtureNode::Kind::Real;
    topMargin.real = 36;
    // Makes the class entry that objects point to through $class: the name itself and the chain of
    // classes from it up to NSObject.
    const auto classNode = [](const char* name) {
        return plistFixtureDict({{QStringLiteral("$classname"), plistFixtureString(QString::fromLatin1(name))},
                                 {QStringLiteral("$classes"), plistFixtureArray({plistFixtureString(QString::fromLatin1(name)),
                                                                                 plistFixtureString(QStringLiteral("NSObject"))})}});
    };
    // The UIDs are positions in $objects, so adding or moving an entry means renumbering them.
    // Here 0 is $null, 1 the setup, 2 its dictionary, 3 and 5 the keys, 4 and 6 their values, and
    // 7 and 8 the classes of the setup and the dictionary.
    const PlistFixtureNode archive = plistFixtureDict(
        {{QStringLiteral("$version"), plistFixtureInt(100000)},
         {QStringLiteral("$archiver"), plistFixtureString(QStringLiteral("NSKeyedArchiver"))},
         {QStringLiteral("$top"), plistFixtureDict({{QStringLiteral("root"), plistFixtureUID(1)}})},
         {QStringLiteral("$objects"),
          plistFixtureArray({plistFixtureString(QStringLiteral("$null")),
                             plistFixtureDict({{QStringLiteral("dict"), plistFixtureUID(2)}, {QStringLiteral("$class"), plistFixtureUID(7)}}),
                             plistFixtureDict({{QStringLiteral("NS.keys"), plistFixtureArray({plistFixtureUID(3), plistFixtureUID(5)})},
                                               {QStringLiteral("NS.objects"), plistFixtureArray({plistFixtureUID(4), plistFixtureUID(6)})},
                                               {QStringLiteral("$class"), plistFixtureUID(8)}}),
                             plistFixtureString(QStringLiteral("dsBackgroundColorOn")), yes,
                             plistFixtureString(QStringLiteral("dsTopMargin")), topMargin,
                             classNode("VXTarsinDocumentSetup"), classNode("NSDictionary")})}});
    const QByteArray bytes = writeBinaryPlistFixture(archive);
    // An outside reader has to see in the written file the same tree that was meant to go in, so
    // that a failure further down points at our reader and not at the fixture.
    EXPECT_EQ(plistOracleRead(writeArchiveFixtureFile(QStringLiteral("legacy-document-setup.bplist"), bytes)),
              throughJsonText(plistOracleView(archive)));
    auto setup = readOldDocumentObject<VXTarsinDocumentSetup>(bytes);
    ASSERT_TRUE(setup);
    EXPECT_TRUE(setup->backgroundColorOn());
    // A real boolean of the property list has to end up as a VXBool too, just like the number in
    // the typed stream.
    EXPECT_TRUE(pf::as<VXBool>(setup->dictionary()->objectForKey(QStringLiteral("dsBackgroundColorOn"))));
    EXPECT_EQ(setup->producePost29MarginsAndOrientation()->topMargin(), 36);
    EXPECT_TRUE(setup->paperSizeWasSynthesized());
}

// A setup whose dictionary holds only a paper size, as a boxed size.
QByteArray oldSetupWithPaperSize(double width, double height)
{
    TypedStreamFixtureWriter w;
    w.group("@");
    w.beginObject({{"VXTarsinDocumentSetup", 0}, {"NSObject", 0}});
    w.group("@");
    w.beginObject({{"NSDictionary", 0}, {"NSObject", 0}});
    // The dictionary starts with its number of entries. One is announced here, and
    // writeOldSizeEntry has to supply exactly that one key with its value.
    w.group("i");
    w.integer(1);
    writeOldSizeEntry(w, "paper-size", width, height);
    // Closes the dictionary, then the setup; both have to be closed before the bytes are taken.
    w.endObject();
    w.endObject();
    return w.bytes();
}

TEST(OlderDocumentSetups, AStoredPaperSizeIsKeptAndWhatIsMissingFilledIn)
{
    auto setup = readOldDocumentObject<VXTarsinDocumentSetup>(oldSetupWithPaperSize(612, 1008));
    ASSERT_TRUE(setup);
    // 612 by 1008 differs from the 595 by 842 used when no size is stored, so a size that got lost
    // could not pass unnoticed.
    EXPECT_EQ(setup->paperSize(), (pf::Size{612, 1008}));
    EXPECT_FALSE(setup->paperSizeWasSynthesized());
    // None of these three was stored. The background is off but still has a colour, white, so
    // backgroundColor can be used without a null check on such a setup.
    EXPECT_FALSE(setup->backgroundColorOn());
    EXPECT_TRUE(setup->backgroundColor()->isEqual(VXColor::whiteColor()));
    EXPECT_EQ(setup->bindingDirection(), VXParagraphDirection::leftToRight());
}

TEST(OlderDocumentSetups, WhatIsNoSetupFails)
{
    expectOldDocumentFailure(writeTypedStreamFixture(LD::object({{"VXTarsinDocumentSetup", 0}}, {{LD::string("dictionary")}})),
                             pf::ArchiveErrorCode::TypeMismatch, "a setup whose dictionary is a string");
    const QByteArray bytes = oldSetupWithPaperSize(612, 1008);
    // The boxed size is not part of the other truncation fixtures, so cutting this one short
    // covers failures in the middle of a size as well.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(readOldDocumentArchive(bytes.left(length), &error)) << length;
        EXPECT_TRUE(error);
    }
}

// The standard defaults are shared by the whole process. The key is removed before each test, so
// that no earlier value gets in, and after it, so that a stored setup does not reach other tests.
class StoredDefaultSetupTest : public DocumentTest {
protected:
    void SetUp() override { pf::UserDefaults::standard()->removeObjectForKey(VXDefaultDocumentSetupKey); }
    void TearDown() override { SetUp(); }
};

// The document a new setup is applied to, as far as the defaults need one.
class StoredSetupTarget : public VXNewDocumentSettingsTarget {
public:
    void setNormalWindowViewOptions(uint32_t) override {}
    void setFullscreenWindowViewOptions(uint32_t) override {}
    void setDocumentViewOptions(uint32_t) override {}
    void setCompactViewMode(bool) override {}
    void clearAspectConfigurations() override {}
    void setAspectConfigurationAtIndex(VXAspectConfiguration*, uint64_t) override {}
    // Hands out a plain pointer; the target keeps the ownership in setup.
    VXTarsinDocumentSetup* documentSetup() const override { return setup.get(); }
    // Wraps the pointer in a Ref, so the applied setup stays alive in the target after
    // VXApplyOldDefaults has returned.
    void setDocumentSetup(VXTarsinDocumentSetup* s) override { setup = pf::Ref<VXTarsinDocumentSetup>(s); }
    // There is no document info here, so these tests also run VXApplyOldDefaults against a target
    // without one.
    VXTarsinDocumentInfo* documentInfo() const override { return nullptr; }
    void applyDefaultStyleSet(VXStyleSet*, VXParagraphDirection*) override {}
    pf::Ref<VXTarsinDocumentSetup> setup = VXTarsinDocumentSetup::create();
};

TEST_F(StoredDefaultSetupTest, NewDocumentsTakeTheStoredSetupAndKeepTheirsWhenItDoesNotRead)
{
    StoredSetupTarget target;
    // The stored default is the archive's bytes wrapped in a Data object, not the setup object
    // itself.
    pf::UserDefaults::standard()->setObjectForKey(pf::Data::make(oldSetupWithPaperSize(500, 700)), VXDefaultDocumentSetupKey);
    VXApplyOldDefaults(target, nullptr);
    // The size proves that the stored setup replaced the one the target was created with. The
    // target then goes into the loop below still holding this 500 by 700 setup.
    EXPECT_EQ(target.setup->paperSize(), (pf::Size{500, 700}));

    const struct {
        const char* name;
        QByteArray bytes;
    } unreadable[] = {
        {"no archive", QByteArrayLiteral("stored setup")},
        {"a truncated setup", oldSetupWithPaperSize(500, 700).left(40)},
        {"an archive of something else", writeTypedStreamFixture(LD::string("setup"))},
        // Only a setup and its values are made from this archive.
        {"a text model", writeTypedStreamFixture(oldTextModel(6, oldMainText(), LD::nil()))},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that the count of one line below applies to that case
        // alone.
        LogCapture log;
        // Keeps a reference to the current setup, so the comparison afterwards is with a living
        // object. Both sides are references, so the target has to hold on to the same setup.
        auto original = target.setup;
        pf::UserDefaults::standard()->setObjectForKey(pf::Data::make(c.bytes), VXDefaultDocumentSetupKey);
        VXApplyOldDefaults(target, nullptr);
        EXPECT_EQ(target.setup, original);
        // Exactly one message is expected for a failed read. Asserting the count also keeps front
        // from being called on an empty list.
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().front().contains(QStringLiteral("not read:"))) << log.lines().front().toStdString();
    }
}

// --- the document info -------------------------------------------------------------------

TEST(OlderDocumentInfos, VersionZeroMovesTheOlderKeysIntoTheVariables)
{
    // A version 0 info stores one group, the dictionary. The title and author have keys of their
    // own here and no diDocumentVariables exists, so the read has to build the variables.
    const LD fixture = LD::object({{"VXTarsinDocumentInfo", 0}},
                                  {{LD::dictionary({LD::string("diTitle"), LD::string("Old title"),
                                                    LD::string("diAuthor"), LD::string("\u05D0\u05D1"),
                                                    LD::string("diKeywords"), LD::string("old, new")})}});
    for (const auto& [form, bytes] : oldDocumentForms(fixture, QStringLiteral("legacy-document-info-v0"), false)) {
        SCOPED_TRACE(form);
        auto info = readOldDocumentObject<VXTarsinDocumentInfo>(bytes);
        ASSERT_TRUE(info);
        const QStringList variables = info->variablesArray();
        // Three values were stored, yet the list is always filled up to twenty. The title goes to
        // 0 and the author to 2, while 1 takes its default because nothing was stored for it.
        ASSERT_EQ(variables.size(), 20);
        EXPECT_EQ(variables[0], "Old title");
        EXPECT_EQ(variables[1], VXTarsinDocumentInfo::defaultDocumentVariableValues()[1]);
        EXPECT_EQ(variables[2], QStringLiteral("\u05D0\u05D1"));
        EXPECT_EQ(info->keywords(), "old, new");
        // The value has moved and not been copied, so the title cannot exist in two places that
        // disagree later. The keywords keep their own entry.
        EXPECT_FALSE(info->dictionary()->objectForKey(QStringLiteral("diTitle")));
        EXPECT_FALSE(info->templateImage());
    }
}

TEST(OlderDocumentInfos, VersionOneStoresTheTemplateImageFirst)
{
    // Each variable gets a text with its own index, so a shifted list shows at once: index 19 has
    // to read "v19".
    std::vector<LD> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(LD::string(QStringLiteral("v%1").arg(i)));
    const LD dictionary = LD::dictionary({LD::string("diDocumentVariables"), LD::array(twenty), LD::string("diKeywords"), LD::string("k"),
                                          LD::string("diCategory"), LD::string("c"), LD::string("diComments"), LD::string("note"),
                                          LD::string("templateDescription"), LD::string("A letter")});
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    // Bytes that are no image read as no image and leave the rest of the info intact. A value of
    // the wrong class in the same place, such as a string, fails the whole read, as the last test
    // shows.
    const struct {
        const char* name;
        LD image;
        bool hasImage;
    } cases[] = {{"no image", LD::null(), false}, {"nil", LD::nil(), false}, {"the bytes of a PNG", LD::bytes(png), true},
                 {"bytes of no image format", LD::bytes("not an image"), false}};
    for (const auto& c : cases) {
        // The image is the first group and the dictionary the second, so the image has to be
        // written even when it is null or nil.
        const LD fixture = LD::object({{"VXTarsinDocumentInfo", 1}}, {{c.image}, {dictionary}});
        // The case name becomes part of the file name, with its spaces turned into dashes. The
        // keyed form is included here; the version 0 test leaves it out because that form could
        // not say that it is version 0.
        for (const auto& [form, bytes] : oldDocumentForms(fixture, QStringLiteral("legacy-document-info-v1-%1").arg(c.name).replace(' ', '-'),
                                                          true)) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << form);
            auto info = readOldDocumentObject<VXTarsinDocumentInfo>(bytes);
            ASSERT_TRUE(info);
            EXPECT_EQ(info->variableWithIndex(19), "v19");
            EXPECT_EQ(info->comments(), "note");
            EXPECT_EQ(info->templateDescription(), "A letter");
            EXPECT_EQ(info->templateImage() != nullptr, c.hasImage);
            if (c.hasImage) {
                QString extension;
                // The stored bytes have to come back unchanged and not encoded again, and the kind
                // of image is returned through the extension argument.
                EXPECT_EQ(info->getBestImageData(&extension), png);
                EXPECT_EQ(extension, "png");
            }
        }
    }

    // A damaged dictionary (too few variables, one not a string) still
    // gives twenty readable variables.
    const LD damaged = LD::object({{"VXTarsinDocumentInfo", 1}},
                                  {{LD::null()}, {LD::dictionary({LD::string("diDocumentVariables"), LD::array({LD::string("only"), LD::number(3)})})}});
    // The repair works on single positions: "only" at 0 is kept, the number at 1 is replaced by
    // that position's default, and the missing 2 to 19 are filled with theirs.
    auto info = readOldDocumentObject<VXTarsinDocumentInfo>(writeTypedStreamFixture(damaged));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->variableWithIndex(0), "only");
    EXPECT_EQ(info->variableWithIndex(1), VXTarsinDocumentInfo::defaultDocumentVariableValues()[1]);
    EXPECT_EQ(info->variableWithIndex(19), VXTarsinDocumentInfo::defaultDocumentVariableValues()[19]);
}

TEST(OlderDocumentInfos, WrongClassesAndTruncationsFail)
{
    const struct {
        const char* name;
        LD fixture;
    } cases[] = {
        {"a dictionary that is an array", LD::object({{"VXTarsinDocumentInfo", 0}}, {{LD::array({})}})},
        {"an image that is a string", LD::object({{"VXTarsinDocumentInfo", 1}}, {{LD::string("image")}, {LD::dictionary({})}})},
    };
    // Damage inside the dictionary is repaired, but a dictionary or image of the wrong class is
    // refused, so no half-read info reaches the caller.
    for (const auto& c : cases)
        expectOldDocumentFailure(writeTypedStreamFixture(c.fixture), pf::ArchiveErrorCode::TypeMismatch, c.name);

    // Has both an image and a dictionary, so the cuts fall inside each of the two groups and
    // between them.
    const LD fixture = LD::object({{"VXTarsinDocumentInfo", 1}},
                                  {{LD::bytes(QByteArray::fromHex("89504e470d0a1a0a"))}, {LD::dictionary({LD::string("diKeywords"), LD::string("k")})}});
    for (const QByteArray& bytes : {writeTypedStreamFixture(fixture), writeKeyedArchiveFixture(fixture)})
        for (qsizetype length = 0; length < bytes.size(); ++length) {
            // A fresh error for each length again, so the check below is met only by the read just
            // made.
            pf::Ref<pf::Error> error;
            EXPECT_FALSE(readOldDocumentArchive(bytes.left(length), &error)) << length << " of " << bytes.size();
            EXPECT_TRUE(error);
        }
}

} // namespace
