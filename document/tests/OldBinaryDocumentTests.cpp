// Older binary documents: the root dictionary of a sequential archive turned
// into a document dictionary of today's keys, its text model finished, and
// the dictionary written as a package that a document model opens. The
// fixtures are written by the tests' archive writer.

#include "document/tests/DocumentModelTestSupport.h"
#include "document/testing/OldTextModelFixtures.h"

#include "foundation/testing/LogCapture.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/package/VXDocumentPackage.h"
#include "document/legacy/VXOldBinaryDocument.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXPrintSettings.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "document/settings/VXViewOptions.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

using namespace oldtextmodelfixture;

// Builds an archived document info whose variable list starts with the title. The tests read it
// back as variablesArray().value(0), so the title must stay the first entry.
LD oldDocumentInfoFixture(const QString& title)
{
    std::vector<LD> variables = {LD::string(title)};
    // The loop starts at 1 because the title already fills slot 0. Together they make twenty
    // entries, nineteen of them empty strings.
    for (int i = 1; i < 20; ++i)
        variables.push_back(LD::string(QString()));
    return LD::object({{"VXTarsinDocumentInfo", 1}},
                      {{LD::nil()}, {LD::dictionary({LD::string("diDocumentVariables"), LD::array(std::move(variables))})}});
}

// Runs the conversion under test and reports a failure with the error's description. It uses
// EXPECT because the fatal ASSERT macros need a function returning void, so it can return null and
// each caller has to check the result before using it.
pf::Ref<pf::MutableDictionary> convertedOldDocument(const QByteArray& bytes)
{
    pf::Ref<pf::Error> error;
    auto dictionary = VXDocumentDictionaryWithOldData(bytes, &error);
    // The error may be unset even when the conversion gives nothing, so it is tested before its
    // description is read.
    EXPECT_TRUE(dictionary) << (error ? error->localizedDescription().toStdString() : std::string());
    return dictionary;
}

// Returns a borrowed pointer into the dictionary. The caller keeps the dictionary's Ref alive
// while using the model and checks for null, which stands for a missing entry.
VXTextModel* convertedTextModel(const pf::Dictionary* dictionary)
{
    return pf::as<VXTextModel>(dictionary->objectForKey(kDocumentTextModelKey));
}

// What the registered old layout was asked, and the offsets it answers.
struct OldLayoutCall {
    // The layout is registered as a plain function and can carry no state of its own, so it
    // records its arguments in statics. These outlive a test: a test that wants to prove the
    // layout was not called has to set textModel to null first.
    static inline VXTextModel* textModel = nullptr;
    static inline VXTarsinDocumentInfo* documentInfo = nullptr;
    static std::optional<std::vector<uint64_t>> layout(VXTextModel* model, VXTarsinDocumentInfo* info)
    {
        textModel = model;
        documentInfo = info;
        // One offset, 0: a single page that begins at the first character. The converted text is
        // therefore expected to carry one page style from start to end.
        return std::vector<uint64_t>{0};
    }
};

class OldBinaryDocumentTest : public DocumentModelTest {
protected:
    void TearDown() override
    {
        // The registration is global to the process and would leak into the next test. The first
        // half of the page model test counts on no layout being registered, so it would fail if an
        // earlier test left one behind.
        VXSetOldPageLayoutFunction(nullptr);
        DocumentModelTest::TearDown();
    }
};

TEST_F(OldBinaryDocumentTest, TextModelsOfVersionFiveOnNeedNoLayout)
{
    // Registered although no call is expected: without it, the null check at the end of this test
    // would pass whatever the conversion did.
    VXSetOldPageLayoutFunction(&OldLayoutCall::layout);
    // Clears what an earlier test may have recorded, so that a non-null value at the end can only
    // come from the conversions below.
    OldLayoutCall::textModel = nullptr;
    for (int version : {5, 7}) {
        SCOPED_TRACE(version);
        auto dictionary = convertedOldDocument(oldDocumentBytes({}, version));
        ASSERT_TRUE(dictionary);
        VXTextModel* model = convertedTextModel(dictionary.get());
        ASSERT_TRUE(model);
        EXPECT_FALSE(model->needToConvertFrom19());
        EXPECT_FALSE(model->oldPageModels());
        EXPECT_EQ(model->text()->string(), QStringLiteral("Old text\u0003"));
        // No page style on the first character shows that the page model conversion was not
        // applied to these versions.
        EXPECT_FALSE(model->text()->attributeAtIndex(kPageStyleKey, 0, nullptr));
        // Version 5 stored no style set: it takes the application's.
        ASSERT_TRUE(model->styleSet());
        // For version 5 the set must be the very object the application supplies. For version 7 it
        // is enough that the model has one.
        if (version == 5) {
            EXPECT_EQ(model->styleSet(), delegate_.getDefaultStyleSet().get());
        }
    }
    // Checked once after the loop, so it covers both versions.
    EXPECT_FALSE(OldLayoutCall::textModel);
}

TEST_F(OldBinaryDocumentTest, PageModelsBecomePageAttributesWithOrWithoutTheOldLayout)
{
    // The same version 2 bytes are converted twice below, so any difference between the two runs
    // comes from the registered layout alone.
    const QByteArray bytes = oldDocumentBytes({LD::string("documentInfo"), oldDocumentInfoFixture(QStringLiteral("Atlas"))}, 2);
    // A failed ASSERT in here leaves the lambda, not the test. That is harmless because both
    // callers use it as the last step on that model.
    const auto expectConverted = [](VXTextModel* model) {
        ASSERT_TRUE(model);
        EXPECT_FALSE(model->needToConvertFrom19());
        EXPECT_FALSE(model->oldPageModels());
        // The characters stay; the first page's attributes cover them all.
        EXPECT_EQ(model->text()->string(), QStringLiteral("Old text\u0003"));
        pf::Range range;
        EXPECT_EQ(model->text()->attributeAtIndex(kPageStyleKey, 0, &range), VXPageStyle::defaultPageStyle());
        // Eight characters of "Old text" plus the closing U+0003 make nine, so one run starting at
        // 0 with length 9 covers the whole text.
        EXPECT_EQ(range, (pf::Range{0, 9}));
    };

    // Without the old layout nobody knows where later pages began: noted in
    // the log.
    {
        // The capture must exist before the conversion starts in order to see its message. The
        // enclosing block ends it before the second conversion.
        LogCapture log;
        OldLayoutCall::textModel = nullptr;
        auto dictionary = convertedOldDocument(bytes);
        ASSERT_TRUE(dictionary);
        expectConverted(convertedTextModel(dictionary.get()));
        EXPECT_FALSE(OldLayoutCall::textModel);
        EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("page models")))
            << log.lines().join(QLatin1Char('\n')).toStdString();
    }

    // Registered only now, after the run without a layout. TearDown removes it again.
    VXSetOldPageLayoutFunction(&OldLayoutCall::layout);
    auto dictionary = convertedOldDocument(bytes);
    ASSERT_TRUE(dictionary);
    VXTextModel* model = convertedTextModel(dictionary.get());
    // Compares addresses: the layout was handed the same model object that ends up in the
    // dictionary, not a copy. The local dictionary keeps that object alive for the checks that
    // follow.
    EXPECT_EQ(OldLayoutCall::textModel, model);
    ASSERT_TRUE(OldLayoutCall::documentInfo);
    // The document info was already converted when the layout ran, since the layout received the
    // object stored under the info key. This order matters because the layout takes the info as
    // its second argument.
    EXPECT_EQ(OldLayoutCall::documentInfo, dictionary->objectForKey(kDocumentInfoKey));
    EXPECT_EQ(OldLayoutCall::documentInfo->variablesArray().value(0), QStringLiteral("Atlas"));
    expectConverted(model);
}

TEST_F(OldBinaryDocumentTest, OldSettingsBecomeTodaysEntries)
{
    auto outlineState = LD::dictionary({LD::string("kDisplayTagsSeparately"), LD::boolean(true)});
    // Each row adds old entries to an otherwise plain document and names one place to look in the
    // result. For example, zoomPercent "125.5" stored as a string must turn up as the float 125.5
    // under the zoom key of the view options, and a pane width of 210.7 must be cut to 210, not
    // rounded to 211.
    const struct {
        const char* name;
        // Old keys and their values in turn, as the archived dictionary takes them. An empty list
        // tests the document without the optional entries.
        std::vector<LD> entries;
        QString key;
        QString subkey; // empty: the entry itself
        // For the view option bits and the outline state, the expected value is built by the
        // converting functions themselves, so those rows check that the old entry reaches its new
        // key in converted form. The bits 0xFF400000 do not fit a signed 32-bit number and must
        // arrive unchanged.
        pf::Ref<pf::Object> expected; // none: the entry is absent
    } cases[] = {
        {"compact view mode 1", {LD::string("documentViewMode"), LD::number(1)}, kDocumentViewOptionsKey,
         kViewCompactViewModeKey, pf::Ref<pf::Object>(VXBool::yes())},
        {"view mode 0", {LD::string("documentViewMode"), LD::number(0)}, kDocumentViewOptionsKey, kViewCompactViewModeKey,
         pf::Ref<pf::Object>(VXBool::no())},
        {"view mode 2", {LD::string("documentViewMode"), LD::number(2)}, kDocumentViewOptionsKey, kViewCompactViewModeKey,
         pf::Ref<pf::Object>(VXBool::no())},
        {"zoom as a string", {LD::string("zoomPercent"), LD::string("125.5")}, kDocumentViewOptionsKey, kViewZoomKey,
         pf::Number::withFloat(125.5f)},
        {"zoom as a number", {LD::string("zoomPercent"), LD::real32(80)}, kDocumentViewOptionsKey, kViewZoomKey,
         pf::Number::withFloat(80)},
        {"window frame", {LD::string("documentWindowFrame"), LD::string("10 20 800 600")}, kDocumentViewOptionsKey,
         kViewWindowPositionKey, pf::String::make(QStringLiteral("10 20 800 600"))},
        {"view option bits above 31 bits", {LD::string("DefaultDocumentViewOptions"), LD::number(0xFF400000)},
         kDocumentViewOptionsKey, kViewShowOptionsKey, dictionaryWithDocumentViewOptions(0xFF400000u)},
        {"outline pane open", {LD::string("auxViewOpen"), LD::boolean(true)}, kDocumentOutlineSettingsKey, kOutlineOpenKey,
         pf::Number::withBool(true)},
        {"outline pane width", {LD::string("auxViewWidth"), LD::real32(210.7)}, kDocumentOutlineSettingsKey,
         kOutlineViewWidthKey, pf::Number::withInt(210)},
        {"outline state", {LD::string("outlineViewState"), outlineState}, kDocumentOutlineSettingsKey, kOutlineStateKey,
         convertOldOutlineStateDictionary(pf::Dictionary::withStringKeys({{"kDisplayTagsSeparately", pf::Number::withBool(true)}}).get())},
        {"no outline keys: no outline settings", {}, kDocumentOutlineSettingsKey, QString(), nullptr},
        {"no view keys: no view options", {}, kDocumentViewOptionsKey, QString(), nullptr},
        {"sheet direction", {LD::string("autonumberingSheetRTL"), LD::number(1)}, kDocumentMiscSettingsKey,
         kMiscAutotitleSheetRTLKey, pf::Number::withInt(1)},
        {"no sheet direction: no misc settings", {}, kDocumentMiscSettingsKey, QString(), nullptr},
        {"ignored words", {LD::string("ignoredWords"), LD::array({LD::string("Tarsin")})}, kDocumentIgnoredWordsKey, QString(),
         pf::Array::withObjects({pf::String::make(QStringLiteral("Tarsin"))})},
        {"no ignored words", {LD::string("ignoredWords"), LD::array({})}, kDocumentIgnoredWordsKey, QString(), nullptr},
        {"an old selection is not carried over", {LD::string("selection"), LD::bytes("selection")}, kDocumentNewSelectionKey,
         QString(), nullptr},
        {"anything else is dropped", {LD::string("rulerVisible"), LD::boolean(true)}, QStringLiteral("rulerVisible"),
         QString(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dictionary = convertedOldDocument(oldDocumentBytes(c.entries));
        ASSERT_TRUE(dictionary);
        pf::Object* found = dictionary->objectForKey(c.key);
        // Rows with a subkey expect a settings dictionary to exist first. The rows that expect
        // absence all leave the subkey empty, so they demand that the whole entry is missing, not
        // merely empty.
        if (!c.subkey.isEmpty()) {
            auto* sub = pf::as<pf::Dictionary>(found);
            ASSERT_TRUE(sub);
            found = sub->objectForKey(c.subkey);
        }
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        // Compares by value, because the found and expected objects are created separately.
        EXPECT_TRUE(found->isEqual(c.expected.get())) << found->description().toStdString();
    }
}

TEST_F(OldBinaryDocumentTest, TheSetupTakesThePaperSizeOfThePrintSettings)
{
    // The setup stores a top margin and no paper size, so a size of 500 by 700 in the result can
    // only have come from the print settings.
    const LD setup = LD::object({{"VXTarsinDocumentSetup", 0}}, {{LD::dictionary({LD::string("dsTopMargin"), LD::real32(36)})}});
    auto dictionary = convertedOldDocument(oldDocumentBytes({LD::string("documentSetup"), setup}, 5, pf::Size{500, 700}));
    ASSERT_TRUE(dictionary);
    auto* converted = pf::as<VXTarsinDocumentSetup>(dictionary->objectForKey(kDocumentSetupKey));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->paperSize(), (pf::Size{500, 700}));
    auto* printSettings = pf::as<VXPrintSettings>(dictionary->objectForKey(kDocumentPrintInfoKey));
    ASSERT_TRUE(printSettings && printSettings->attributes());

    // Print settings that keep no paper size leave the setup's own.
    auto withoutPaper = convertedOldDocument(oldDocumentBytes({LD::string("documentSetup"), setup}, 5, std::nullopt));
    ASSERT_TRUE(withoutPaper);
    auto* kept = pf::as<VXTarsinDocumentSetup>(withoutPaper->objectForKey(kDocumentSetupKey));
    ASSERT_TRUE(kept);
    // The setup's own size is not pinned to a number: it must differ from the size used above and
    // have a positive width.
    EXPECT_NE(kept->paperSize(), (pf::Size{500, 700}));
    EXPECT_GT(kept->paperSize().width, 0);

    // Without a setup there is nothing to take the size.
    auto withoutSetup = convertedOldDocument(oldDocumentBytes({}));
    ASSERT_TRUE(withoutSetup);
    // The conversion does not make up a setup or a document info when the old dictionary had none.
    EXPECT_FALSE(withoutSetup->objectForKey(kDocumentSetupKey));
    EXPECT_FALSE(withoutSetup->objectForKey(kDocumentInfoKey));
}

TEST_F(OldBinaryDocumentTest, WhatIsNoOldDocumentFailsWithAClearError)
{
    // Valid print settings, shared by the rows with a bad text model, so that those rows fail for
    // the text model and nothing else. The rows about print settings in turn carry a readable text
    // model.
    const QByteArray printInfo = oldPrintInfoBytes(pf::Size{612, 792});
    const LD textModel = oldDocumentTextModel(5);
    const struct {
        const char* name;
        QByteArray bytes;
        VXOldBinaryDocumentError code;
    } cases[] = {
        {"no archive", QByteArray("PK\3\4 not a typed stream"), VXOldBinaryDocumentError::NotAnOldDocument},
        {"empty", QByteArray(), VXOldBinaryDocumentError::NotAnOldDocument},
        {"a root that is no dictionary", writeTypedStreamFixture(LD::array({textModel})),
         VXOldBinaryDocumentError::NotAnOldDocument},
        {"truncated", oldDocumentBytes({}).left(200), VXOldBinaryDocumentError::NotAnOldDocument},
        {"no text model", writeTypedStreamFixture(LD::dictionary({LD::string("printInfo"), LD::bytes(printInfo)})),
         VXOldBinaryDocumentError::UnreadableTextModel},
        {"a text model that is a string",
         writeTypedStreamFixture(LD::dictionary({LD::string("textModel"), LD::string("text"), LD::string("printInfo"),
                                                 LD::bytes(printInfo)})),
         VXOldBinaryDocumentError::UnreadableTextModel},
        {"a text model that does not read",
         writeTypedStreamFixture(LD::dictionary({LD::string("textModel"), LD::bytes("streamtyped garbage"),
                                                 LD::string("printInfo"), LD::bytes(printInfo)})),
         VXOldBinaryDocumentError::UnreadableTextModel},
        {"the archive of another class",
         writeTypedStreamFixture(LD::dictionary({LD::string("textModel"), LD::bytes(writeTypedStreamFixture(LD::string("x"))),
                                                 LD::string("printInfo"), LD::bytes(printInfo)})),
         VXOldBinaryDocumentError::UnreadableTextModel},
        {"no print settings", writeTypedStreamFixture(LD::dictionary({LD::string("textModel"), textModel})),
         VXOldBinaryDocumentError::UnreadablePrintInfo},
        {"print settings that do not read",
         writeTypedStreamFixture(LD::dictionary({LD::string("textModel"), textModel, LD::string("printInfo"),
                                                 LD::bytes(printInfo.left(printInfo.size() - 3))})),
         VXOldBinaryDocumentError::UnreadablePrintInfo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that an error left by the previous row cannot satisfy the
        // checks of this one.
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(VXDocumentDictionaryWithOldData(c.bytes, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), VXOldBinaryDocumentErrorDomain);
        EXPECT_EQ(error->code(), int64_t(c.code)) << error->localizedDescription().toStdString();
        EXPECT_FALSE(error->localizedDescription().isEmpty());
    }
}

// The style sets the opening knows: the application's default.
class OldDocumentStyleSets : public VXStyleSetResolver {
public:
    // The resolver holds its own reference, so the raw pointers it hands out stay valid as long as
    // it lives.
    explicit OldDocumentStyleSets(pf::Ref<VXStyleSet> set) : set_(std::move(set)) {}
    VXStyleSet* styleSetWithID(const QString& stylesetID) override
    {
        // An unknown identifier gives null instead of falling back to the default set, which has
        // its own method.
        return set_->stylesetID() == stylesetID ? set_.get() : nullptr;
    }
    VXStyleSet* defaultStyleSet() override { return set_.get(); }

private:
    pf::Ref<VXStyleSet> set_;
};

// The oldest text model as a document stored it: a text in a character
// style, one page model, and nothing of what later versions added.
LD oldestStyledTextModel()
{
    const LD style = LD::object({{"VXCharacterStyle", 3}},
                                oldDocumentGroups({LD::string("Body"), LD::string(""), LD::string("VXCS-body"),
                                                   LD::array({LD::dictionary({LD::string("characterMainFontSize"), LD::real32(14)})})}));
    // The pair {9, 0} gives all nine characters the attribute dictionary at index 0, the only one
    // in the list. The first number has to match the length of the string.
    const LD text = LD::attributed(QStringLiteral("Old text\u0003"), {LD::dictionary({LD::string("characterStyle"), style})}, {{9, 0}});
    return oldTextModel(1, text, LD::array({oldPageModel()}), 0);
}

TEST_F(OldBinaryDocumentTest, AConvertedDocumentOpensAsAPackage)
{
    const LD setup = LD::object({{"VXTarsinDocumentSetup", 0}}, {{LD::dictionary({LD::string("dsTopMargin"), LD::real32(36)})}});
    // Version 1 goes with the version 1 text model passed last. No layout is registered here, so
    // the single page model is converted without one.
    auto old = convertedOldDocument(oldDocumentBytes(
        {LD::string("documentSetup"), setup, LD::string("documentInfo"), oldDocumentInfoFixture(QStringLiteral("Atlas")),
         LD::string("documentViewMode"), LD::number(1), LD::string("ignoredWords"), LD::array({LD::string("Tarsin")})},
        1, pf::Size{500, 700}, oldestStyledTextModel()));
    ASSERT_TRUE(old);

    pf::Ref<pf::FileWrapper> package = VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(old.get());
    ASSERT_TRUE(package);
    // Passed below as a plain pointer, so it has to outlive the reading call.
    OldDocumentStyleSets sets(delegate_.getDefaultStyleSet());
    pf::Ref<pf::Error> error;
    auto read =
        documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
            VXPackageReadingParameters{.package = package.get(),
                                       .outError = &error,
                                       .styleSetResolver = &sets});
    ASSERT_TRUE(read) << (error ? error->localizedDescription().toStdString() : std::string());

    // The model starts with a different text, so finding the old text afterwards proves that
    // loading replaced it.
    auto model = newModel(QStringLiteral("x"));
    ASSERT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(read.get(), nullptr, nullptr));
    EXPECT_EQ(model->textModel()->text()->string(), QStringLiteral("Old text\u0003"));
    EXPECT_EQ(model->textModel()->text()->attributeAtIndex(kPageStyleKey, 0, nullptr), VXPageStyle::defaultPageStyle());
    // The size has passed from the old print settings into the setup, through the package and into
    // the model.
    EXPECT_EQ(model->documentSetup()->paperSize(), (pf::Size{500, 700}));
    EXPECT_EQ(model->documentInfo()->variablesArray().value(0), QStringLiteral("Atlas"));
    // Follows from documentViewMode 1 in the old dictionary; modes 0 and 2 would give false.
    EXPECT_TRUE(model->compactViewMode());
}

} // namespace
