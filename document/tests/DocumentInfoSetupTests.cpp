// The document's info and setup: their defaults and repairs, their stored
// names, and their round trip through a package, template side files
// included.

#include "document/tests/DocumentTestSupport.h"
#include "attributes/colors/VXPlatformColor.h"

#include "foundation/testing/LogCapture.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/colors/VXColor.h"
#include "document/setup/VXDefaultPaperSize.h"
#include "document/setup/VXDocumentSetupTables.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "foundation/records/VXValueBoxing.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {

// Builds the twenty variables a new info is expected to hold, so a test overwrites just the
// entries it changes and compares whole lists. The placeholder numbers are one-based while the
// list is zero-based: index 3 holds <variable#4> and index 19 holds <variable#20>.
QStringList expectedDefaultVariables()
{
    QStringList values = {"<title>", "<subject>", "<author>"};
    for (int n = 4; n <= 20; ++n)
        values << QStringLiteral("<variable#%1>").arg(n);
    return values;
}

// Writes the value into a package under the key "v" and reads it back with T's own builder. A
// failed read is recorded with its error text and gives null, so callers assert the result before
// using it. The package is handed out before the read, which lets a test inspect what was written.
template <class T> pf::Ref<T> roundTripThroughPackage(const pf::Ref<T>& value, pf::Ref<pf::FileWrapper>* packageOut = nullptr)
{
    auto package = documentPackage(pf::Dictionary::withStringKeys({{"v", value}}).get());
    if (packageOut)
        *packageOut = package;
    pf::Ref<pf::Error> error;
    // The builder is looked up by the same key the value was stored under, so both places must say
    // "v".
    auto read = documentRead(package.get(), {{"v", T::xmlBuilder()}}, &error);
    EXPECT_TRUE(read) << (error ? error->localizedDescription().toStdString() : std::string());
    return read ? pf::Ref<T>(pf::as<T>(read->objectForKey("v"))) : nullptr;
}

// Reads XML written by hand instead of by the writer, for content the writer would not produce.
// The text goes between the <v> tags as it stands, so it must be well-formed and already escaped;
// an empty string gives an empty element.
template <class T> pf::Ref<T> readHandWritten(const QString& content)
{
    pf::Ref<pf::Error> error;
    auto read = documentReadXML(documentArchiveXML(QStringLiteral("<v>%1</v>").arg(content)), {{"v", T::xmlBuilder()}}, &error);
    EXPECT_TRUE(read) << content.toStdString() << (error ? error->localizedDescription().toStdString() : std::string());
    return read ? pf::Ref<T>(pf::as<T>(read->objectForKey("v"))) : nullptr;
}

using DocumentSetupTest = DocumentTest;

TEST_F(DocumentSetupTest, StoredNamesAndEveryValueRoundTrip)
{
    // One setting: its key in the setup's dictionary, its element name in the stored XML, and a
    // sample value.
    struct Row {
        const char* key;
        const char* xml;
        pf::Ref<pf::Object> value;
    };
    // The sample values differ from the repaired defaults checked in the next test, so a setting
    // lost on the way shows up. The left and right keys are stored as inner and outer, while the
    // paper size has one name on both sides.
    const Row rows[] = {
        {"dsLeftMargin", "inner-margin", pf::num(72)},
        {"dsRightMargin", "outer-margin", pf::numDouble(54.5)},
        {"dsTopMargin", "top-margin", pf::num(90)},
        {"dsBottomMargin", "bottom-margin", pf::num(60)},
        {"dsFacingPages", "facing-pages", pf::Ref<pf::Object>(VXBool::yes())},
        {"dsBindingDirection", "binding-direction", pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())},
        {"dsBackgroundColorOn", "use-screen-background-color", pf::Ref<pf::Object>(VXBool::yes())},
        {"dsBackgroundColor", "screen-background-color", VXColor::colorWithRedGreenBlueAlpha(1, 0.5, 0, 1)},
        {"paper-size", "paper-size", vx_valueWithCGSize(pf::Size{612, 792})},
    };
    // Both name tables and the builder table must have exactly as many entries as there are rows.
    // A setting added to one of them without a row here, or without its counterparts, fails.
    EXPECT_EQ(document_setup_internalToXMLMaping()->count(), std::size(rows));
    EXPECT_EQ(document_setup_xmlToInternalMapping()->count(), std::size(rows));
    EXPECT_EQ(size_t(document_setup_attributeXMLBuilders().size()), std::size(rows));
    auto stored = pf::MutableDictionary::create();
    for (const Row& row : rows) {
        EXPECT_EQ(pf::stringValue(document_setup_internalToXMLMaping()->objectForKey(row.key)), QString::fromLatin1(row.xml));
        EXPECT_EQ(pf::stringValue(document_setup_xmlToInternalMapping()->objectForKey(row.xml)), QString::fromLatin1(row.key));
        EXPECT_TRUE(document_setup_attributeXMLBuilders().contains(QString::fromLatin1(row.xml))) << row.xml;
        stored->setObjectForKey(row.value, QString::fromLatin1(row.key));
    }
    auto setup = VXTarsinDocumentSetup::initWithStoredDictionary(stored.get());
    pf::Ref<pf::FileWrapper> package;
    auto back = roundTripThroughPackage(setup, &package);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isDeeplyEqualIgnoreStyleIDs(setup.get(), false)) << back->description().toStdString();
    EXPECT_FALSE(back->paperSizeWasSynthesized());
    // The searched text is one unbroken piece, so it also fixes the dictionary wrapper,
    // inner-margin as its first child and the quoting of the attribute.
    EXPECT_NE(documentMainXML(package.get()).indexOf(QStringLiteral("<v><dictionary><inner-margin value='72'/>")), -1);
    EXPECT_NE(documentMainXML(package.get()).indexOf(QStringLiteral("<paper-size width='612' height='792'/>")), -1);

    auto margins = back->producePost29MarginsAndOrientation();
    // The arguments run facing pages, landscape, top, bottom, outer, inner. The outer 54.5
    // therefore comes from dsRightMargin and the inner 72 from dsLeftMargin.
    EXPECT_TRUE(margins->isEqual(
        VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
            true, false, 90, 60, 54.5, 72)
            .get()))
        << margins->description().toStdString() << " " << back->description().toStdString();
    // A copy keeps the four values of today's setups, not the old margins.
    auto copied = pf::dynamicCast<VXTarsinDocumentSetup>(back->copy());
    // Of the nine stored values, the four margins and the facing-pages switch go, which leaves the
    // binding direction, the background switch, the background colour and the paper size.
    EXPECT_EQ(copied->dictionary()->count(), 4u);
    EXPECT_EQ(copied->bindingDirection(), VXParagraphDirection::rightToLeft());
    EXPECT_TRUE(copied->backgroundColorOn());
    EXPECT_EQ(copied->paperSize().width, 612);
}

TEST_F(DocumentSetupTest, MissingAndWronglyTypedValuesAreRepaired)
{
    struct Case {
        const char* content;
        bool synthesized;
    };
    // Content without a dictionary, an empty dictionary, and one with an element no table knows
    // must all read without failing. Only the last case brings its own paper size, so it alone is
    // not marked as synthesized.
    const Case cases[] = {
        {"", true},
        {"<dictionary/>", true},
        {"<dictionary><binding-direction value='rtl'/><unknown-setting value='1'/></dictionary>", true},
        {"<dictionary><paper-size width='420' height='595'/></dictionary>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        auto setup = readHandWritten<VXTarsinDocumentSetup>(QString::fromLatin1(c.content));
        ASSERT_TRUE(setup);
        EXPECT_EQ(setup->paperSizeWasSynthesized(), c.synthesized);
        // A missing size becomes 595 by 842. The given size is 420 by 595, so a mix-up of width
        // and height would be noticed in either case.
        EXPECT_EQ(setup->paperSize().width, c.synthesized ? 595 : 420);
        EXPECT_EQ(setup->paperSize().height, c.synthesized ? 842 : 595);
        EXPECT_EQ(setup->dictionary()->objectForKey("dsBackgroundColorOn"), VXBool::no());
        EXPECT_TRUE(setup->backgroundColor() && setup->backgroundColor()->isEqual(VXColor::whiteColor()));
        auto margins = setup->producePost29MarginsAndOrientation();
        EXPECT_TRUE(margins->isEqual(
            VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
                false, false, 0, 0, 0, 0)
                .get()));
    }
    // Checked outside the loop because one of the cases above sets the direction itself; with
    // nothing stored it is left to right.
    EXPECT_EQ(readHandWritten<VXTarsinDocumentSetup>(QStringLiteral("<dictionary/>"))->bindingDirection(),
              VXParagraphDirection::leftToRight());

    // Older documents stored plain numbers and colours of the toolkit.
    auto fromOlder = VXTarsinDocumentSetup::initWithStoredDictionary(
        pf::Dictionary::withStringKeys({{"dsBackgroundColorOn", pf::numBool(true)}, {"dsBackgroundColor", pf::num(3)}}).get());
    // The plain number is replaced in the dictionary itself by the VXBool value, not just
    // interpreted when the switch is asked for.
    EXPECT_EQ(fromOlder->dictionary()->objectForKey("dsBackgroundColorOn"), VXBool::yes());
    EXPECT_TRUE(fromOlder->backgroundColorOn());
    // A number is no colour, so the entry falls back to white as if it were missing.
    EXPECT_TRUE(fromOlder->backgroundColor()->isEqual(VXColor::whiteColor()));
    // A toolkit colour is converted, not discarded. Red is used because white would look the same
    // as the fallback.
    auto platformColour = VXTarsinDocumentSetup::initWithStoredDictionary(
        pf::Dictionary::withStringKeys({{"dsBackgroundColor", VXColor::redColor()->platformColor()}}).get());
    EXPECT_TRUE(platformColour->backgroundColor()->isEqual(VXColor::redColor()));
}

TEST_F(DocumentSetupTest, NewSetupsTakeTheUsersPaper)
{
    // LC_ALL takes precedence over LC_PAPER, so it has to be unset for the next line to have an
    // effect. Without both lines the expected size would depend on the machine running the test.
    pftest::ScopedEnvironment all("LC_ALL", std::nullopt);
    pftest::ScopedEnvironment paper("LC_PAPER", QStringLiteral("C"));
    EXPECT_EQ(VXDefaultPaperSize().width, 595);
    EXPECT_EQ(VXDefaultPaperSize().height, 842);
    auto setup = VXTarsinDocumentSetup::defaultDocumentSetup();
    EXPECT_EQ(setup->paperSize().height, 842);
    EXPECT_EQ(setup->bindingDirection(), VXParagraphDirection::leftToRight());
    EXPECT_FALSE(setup->backgroundColorOn());
    // The size comes from the user's paper setting when a setup is made new, so it does not count
    // as a repair, unlike a size filled in while reading.
    EXPECT_FALSE(setup->paperSizeWasSynthesized());
}

using DocumentInfoTest = DocumentTest;

TEST_F(DocumentInfoTest, OlderKeysMoveIntoTheVariables)
{
    // The subject is left out on purpose: title and author move to indexes 0 and 2, and index 1
    // must keep its placeholder.
    auto info = VXTarsinDocumentInfo::initWithDictionary(
        pf::Dictionary::withStringKeys({{"diTitle", pf::str("A Book")}, {"diAuthor", pf::str("Someone")}}).get());
    QStringList expected = expectedDefaultVariables();
    expected[0] = QStringLiteral("A Book");
    expected[2] = QStringLiteral("Someone");
    EXPECT_EQ(info->variablesArray(), expected);
    // The old keys must be gone after the move, or the same text would be held in two places.
    for (const char* gone : {"diTitle", "diSubject", "diAuthor"})
        EXPECT_FALSE(info->dictionary()->objectForKey(gone)) << gone;
    EXPECT_EQ(info->keywords(), QStringLiteral("<keywords>"));
    EXPECT_EQ(info->category(), QStringLiteral("<category>"));
    EXPECT_EQ(info->comments(), QStringLiteral("<comments>"));
    // Unlike the keywords, category and comments, the template description has no placeholder and
    // starts empty.
    EXPECT_EQ(info->templateDescription(), QString());
    EXPECT_EQ(VXTarsinDocumentInfo::create()->variablesArray(), expectedDefaultVariables());
}

TEST_F(DocumentInfoTest, VariablesByIndexCountChanges)
{
    // The capture has to exist before the calls with a bad index, and its lines are compared as a
    // whole at the end, so nothing else in this test may log.
    LogCapture log;
    auto info = VXTarsinDocumentInfo::create();
    const uint64_t start = info->changeCount();
    EXPECT_NE(start, VXTarsinDocumentInfo::create()->changeCount()) << "each info starts somewhere of its own";
    info->setVariableWithIndex(QStringLiteral("Chapter"), 19);
    info->setKeywords(QStringLiteral("k"));
    info->setCategory(QStringLiteral("c"));
    info->setComments(QStringLiteral("m"));
    info->setVariablesArray({QStringLiteral("one"), QStringLiteral("two")});
    // Five setters ran, each adding one. Replacing the whole list counts once, however many
    // entries it brings.
    EXPECT_EQ(info->changeCount(), start + 5);
    info->setTemplateDescription(QStringLiteral("not counted"));
    info->clearTemplateInfo();
    // Index 20 is one past the last variable: the call changes nothing, does not count and leaves
    // a line in the log.
    info->setVariableWithIndex(QStringLiteral("x"), 20);
    EXPECT_EQ(info->changeCount(), start + 5);
    // Reading past the end gives an empty string and logs too, which accounts for the second of
    // the two expected lines.
    EXPECT_EQ(info->variableWithIndex(20), QString());
    EXPECT_EQ(info->variableWithIndex(0), QStringLiteral("one"));
    EXPECT_EQ(info->variableWithIndex(2), QStringLiteral("<author>")) << "a shorter list keeps the defaults after it";
    // This index held "Chapter" before the list was set. Positions beyond a shorter list go back
    // to their placeholders and do not keep earlier values.
    EXPECT_EQ(info->variableWithIndex(19), QStringLiteral("<variable#20>"));
    EXPECT_EQ(info->variablesArray().size(), 20);
    EXPECT_EQ(log.lines(), QStringList({"(E) VXTarsinDocumentInfo:setVariable:withIndex:ilegal variable index",
                                        "(E) VXTarsinDocumentInfo:variableWithIndex:ilegal variable index"}));
}

TEST_F(DocumentInfoTest, ACopyHasNoImageAndVariablesOfItsOwn)
{
    auto info = VXTarsinDocumentInfo::create();
    info->setTemplateImage(pf::make<pf::ArchivedImage>(QByteArrayLiteral("\x89PNG image"), QStringLiteral("png")));
    info->setVariableWithIndex(QStringLiteral("Original"), 3);
    auto copied = pf::dynamicCast<VXTarsinDocumentInfo>(info->copy());
    ASSERT_TRUE(copied);
    EXPECT_FALSE(copied->templateImage());
    EXPECT_EQ(copied->variableWithIndex(3), QStringLiteral("Original"));
    // Editing the copy (as a settings sheet does before the copy replaces
    // the info, with undo) must leave the original as it was.
    copied->setVariableWithIndex(QStringLiteral("Edited"), 3);
    EXPECT_EQ(info->variableWithIndex(3), QStringLiteral("Original"));
    EXPECT_FALSE(copied->isDeeplyEqualIgnoreStyleIDs(info.get(), false));
}

TEST_F(DocumentInfoTest, TemplateImageAndDescriptionTravelAsSideFiles)
{
    struct Case {
        QByteArray bytes;
        const char* file;
    };
    // The leading bytes decide the format, and the format decides the extension of the side file.
    // What follows them need not be a real image, since the bytes are stored and compared
    // unchanged.
    const Case cases[] = {
        {QByteArrayLiteral("\x89PNG\r\n\x1a\n pixels"), "template-image.png"},
        {QByteArrayLiteral("%PDF-1.4 page"), "template-image.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto info = VXTarsinDocumentInfo::create();
        info->setTemplateImage(pf::make<pf::ArchivedImage>(c.bytes, pf::ArchivedImage::extensionForImageBytes(c.bytes)));
        // The text mixes an umlaut, Hebrew letters and a character outside the basic plane, which
        // takes two units in a QString and four bytes in UTF-8. A narrower encoding of the side
        // file would lose some of it.
        info->setTemplateDescription(QStringLiteral("Für Bücher \u05E1\u05E4\u05E8 \U0001F4D6"));
        // Markup characters in a variable must be escaped on writing and restored on reading.
        info->setVariableWithIndex(QStringLiteral("Title <&>"), 0);
        // Comments emptied by the user must come back empty and not turn into the <comments>
        // placeholder, so empty and missing have to stay distinct in the package.
        info->setComments(QString());
        pf::Ref<pf::FileWrapper> package;
        auto back = roundTripThroughPackage(info, &package);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->isDeeplyEqualIgnoreStyleIDs(info.get(), false));
        EXPECT_EQ(back->templateDescription(), info->templateDescription());
        EXPECT_EQ(back->comments(), QString());
        auto folder = package->fileWrappers().at(QStringLiteral("Template info"));
        EXPECT_EQ(folder->fileWrappers().at(QString::fromLatin1(c.file))->regularFileContents(), c.bytes);
        EXPECT_EQ(folder->fileWrappers().at(QStringLiteral("template-description.txt"))->regularFileContents(),
                  info->templateDescription().toUtf8());
    }

    // Without template data no folder is written, and reading one without it
    // is no damage.
    pf::Ref<pf::FileWrapper> plain;
    auto back = roundTripThroughPackage(VXTarsinDocumentInfo::create(), &plain);
    ASSERT_TRUE(back);
    EXPECT_EQ(plain->fileWrappers().count(QStringLiteral("Template info")), 0u);
    EXPECT_FALSE(back->templateImage());
}

TEST_F(DocumentInfoTest, HandWrittenInfosReadWhatTheyHold)
{
    // The second variable is present but empty, so it reads as an empty string. The eighteen
    // positions that are not listed take their placeholders, and the unknown element is skipped.
    auto shortList = readHandWritten<VXTarsinDocumentInfo>(
        QStringLiteral("<variables><variable>Only</variable><variable/></variables><keywords>k</keywords><unknown>x</unknown>"));
    ASSERT_TRUE(shortList);
    QStringList expected = expectedDefaultVariables();
    expected[0] = QStringLiteral("Only");
    expected[1] = QString();
    EXPECT_EQ(shortList->variablesArray(), expected);
    EXPECT_EQ(shortList->variableWithIndex(19), QStringLiteral("<variable#20>"));
    EXPECT_EQ(shortList->keywords(), QStringLiteral("k"));
    EXPECT_EQ(shortList->category(), QStringLiteral("<category>"));

    auto empty = readHandWritten<VXTarsinDocumentInfo>(QString());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->variablesArray(), expectedDefaultVariables());

    // Side-file bytes of no image format give no image; the rest reads.
    auto package = documentPackage(pf::Dictionary::withStringKeys({{"v", VXTarsinDocumentInfo::create()}}).get());
    // An info without template data writes no such folder, so the test builds one and adds it to
    // the finished package.
    auto folder = pf::FileWrapper::directoryWithFileWrappers({});
    folder->addRegularFileWithContents(QByteArrayLiteral("garbage"), QStringLiteral("template-image.png"));
    // The folder is found by this name on reading, so it is set before the folder joins the
    // package.
    folder->setPreferredFilename(QStringLiteral("Template info"));
    package->addFileWrapper(folder);
    auto read = documentRead(package.get(), {{"v", VXTarsinDocumentInfo::xmlBuilder()}});
    ASSERT_TRUE(read);
    // This is a plain pointer into the dictionary that was read, valid as long as that dictionary
    // is held.
    auto* info = pf::as<VXTarsinDocumentInfo>(read->objectForKey("v"));
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->templateImage());
}

} // namespace
