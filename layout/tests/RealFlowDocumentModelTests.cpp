// Saved documents opened by the document model with layout's services and
// flowed on the real engine: their pages, flowing again, the page numbers
// of contents and index, edits of headers and notes, damaged packages.

#include "layout/testing/ProviderTestSupport.h"
#include "foundation/undo/VXUndoManager.h"

#include "document/adaptors/VXHooterAdaptor.h"
#include "document/flow/VXPlannedPage.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/values/VXFloat.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/indexes/VXIndexRecordReference.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXTextBox.h"
#include "structures/soup/VXSoupModelObject.h"
#include "structures/story/VXStory.h"
#include "structures/testing/StructuresTestSupport.h"
#include "structures/testing/TextModelTestSupport.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/FileWrapper.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The root comes from the environment variable TARSIN_SOURCE_DIR. When it is unset, the Qt call
// gives an empty string and the path starts at the file system root, so the files are not found
// unless the variable is set for the run.
QString realFlowSourcePath(const QString& relativePath)
{
    return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QLatin1Char('/') + relativePath;
}

// A file that can't be opened gives empty bytes, the same as an empty file. The damaged-package
// test therefore checks its inputs for emptiness first, while openSource passes the bytes on and
// lets the opening fail with a reason.
QByteArray realFlowFileBytes(const QString& relativePath)
{
    QFile file(realFlowSourcePath(relativePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A package as the fuzz corpus keeps it: zipped, or a bare main.xml.
pf::Ref<pf::FileWrapper> realFlowPackageFromBytes(const QByteArray& bytes, pf::Ref<pf::Error>* error)
{
    // The first two bytes choose the branch: zip data starts with PK and can set the error.
    // Anything else, empty bytes included, becomes a directory holding one main.xml and leaves the
    // error untouched, so bad XML only shows up when the package is read.
    if (bytes.startsWith("PK"))
        return VXDocumentPackageFileWrapperWithZippedData(bytes, error);
    return pf::FileWrapper::directoryWithFileWrappers(
        {{QStringLiteral("main.xml"), pf::FileWrapper::regularFileWithContents(bytes)}});
}

// Collects the columns in layout order, one flachta after another. The pointers are borrowed from
// the page, so the result must not outlive it or a reflow that replaces it.
std::vector<VXPlannedColumn*> realFlowColumnsOf(const VXPlannedPage* page)
{
    std::vector<VXPlannedColumn*> columns;
    // A page of another class, or one without flachtas, gives an empty list and not a failure. A
    // description of such a page then holds its page line alone.
    auto* real = dynamic_cast<const VXPlannedPageImp*>(page);
    if (const pf::Array* flachtas = real ? real->flachtas() : nullptr)
        for (const pf::Ref<pf::Object>& flachta : *flachtas)
            for (const pf::Ref<pf::Object>& column : *static_cast<VXPlannedFlachta*>(flachta.get())->columns())
                columns.push_back(static_cast<VXPlannedColumn*>(column.get()));
    return columns;
}

// Asks the page to generate its header (true) or footer (false) and returns the height that needs,
// before any adjustment. The model's last page count and autotitle map go in, so the model must
// have been flowed first.
double realFlowHooterHeight(VXTarsinDocumentModel* model, VXPlannedPage* page, bool header)
{
    return page->generateHooterUnadjustedHeight(header, model, model, model->lastFlowPageCount(), model->autotitleMap());
}

// Everything a flow decides about the pages: where each begins, its number,
// its columns, every line as set and its height, every note frame, the
// height its header and footer need.
QString realFlowDescription(VXTarsinDocumentModel* model)
{
    // The result is plain text so that two flows can be compared with one equality, and a failed
    // comparison prints which page, column or line differs. Heights are written with two decimals,
    // so smaller differences mostly don't show.
    QString out;
    const pf::Array* pages = model->plannedPages();
    for (size_t p = 0; p < pages->count(); ++p) {
        auto* page = static_cast<VXPlannedPage*>(pages->objectAtIndex(p));
        // The page's index counts from 0 while the string in brackets is the number shown on the
        // page. A document numbered from 7 starts with "page 0 (7)".
        out += QStringLiteral("page %1 (%2) %3+%4 header %5 footer %6\n")
                   .arg(p)
                   .arg(page->pageNumberString())
                   .arg(page->logicalOffset())
                   .arg(page->logicalLength())
                   .arg(realFlowHooterHeight(model, page, true), 0, 'f', 2)
                   .arg(realFlowHooterHeight(model, page, false), 0, 'f', 2);
        for (VXPlannedColumn* column : realFlowColumnsOf(page)) {
            out += QStringLiteral(" column %1+%2\n").arg(column->logicalOffset()).arg(column->logicalLength());
            // Lines and note frames may both be missing from a column. Such a column adds only its
            // own offset and length.
            if (pf::Array* lines = column->mainFrameLines())
                for (const pf::Ref<pf::Object>& object : *lines) {
                    auto* line = static_cast<VXLineStrike*>(object.get());
                    out += QStringLiteral("  line %1 %2\n")
                               .arg(line->lineHeight(), 0, 'f', 2)
                               .arg(providertest::summaryOf(line));
                }
            if (pf::Array* frames = column->plannedNoteFrames())
                for (const pf::Ref<pf::Object>& object : *frames) {
                    auto* frame = static_cast<VXPlannedNoteFrame*>(object.get());
                    out += QStringLiteral("  note frame %1 chunks %2 height %3\n")
                               .arg(frame->logicalOffset())
                               .arg(frame->chunkCount())
                               .arg(frame->totalHeight(), 0, 'f', 2);
                }
        }
    }
    return out;
}

// Offsets are positions in the main text, in page order. For a text with one page break at
// position 2, followed by more text, the result is 0 and 3.
std::vector<uint64_t> realFlowPageStarts(const pf::Array* pages)
{
    std::vector<uint64_t> starts;
    for (size_t p = 0; p < pages->count(); ++p)
        starts.push_back(static_cast<VXPlannedPage*>(pages->objectAtIndex(p))->logicalOffset());
    return starts;
}

// These are the numbers as shown, not the indexes, so a first page can read "7".
QStringList realFlowPageNumbers(const pf::Array* pages)
{
    QStringList numbers;
    for (size_t p = 0; p < pages->count(); ++p)
        numbers << static_cast<VXPlannedPage*>(pages->objectAtIndex(p))->pageNumberString();
    return numbers;
}

// The text as read: each live locator shows its text.
QString realFlowShownText(const pf::AttributedString* text, pf::Range range)
{
    // A run of placeholder characters that carry the same locator object shows its text once, on
    // the first of them. A plain character resets the memory, so the same locator met again after
    // it is shown again, and two different locators side by side each show theirs.
    QString shown;
    const VXLiveLocator* previous = nullptr;
    for (uint64_t i = range.location; i < range.location + range.length; ++i) {
        const QChar c = text->string()[qsizetype(i)];
        // Both the character and the attribute are needed. A placeholder with no locator on it is
        // copied as it stands, so a missing locator shows up in the compared text.
        auto* locator = c == QChar(VXLiveLocatorCharacter)
            ? pf::as<VXLiveLocator>(text->attributeAtIndex(xml_live_locator, i, nullptr))
            : nullptr;
        if (!locator)
            shown += c;
        else if (locator != previous)
            shown += locator->displayText();
        previous = locator;
    }
    return shown;
}

// Holds a model when the opening worked; otherwise the model is null and the failure says why. The
// failure can be empty when no error object was given, so test the model and not the string.
struct RealFlowOpened {
    pf::Ref<VXTarsinDocumentModel> model;
    QString failure;
};

// Sets up the shared state that opening and flowing need, and gives the tests one path from bytes
// or a source path to a loaded model. The open functions don't flow; each test does that itself
// before it looks at pages.
class RealFlowDocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the suite, before any model is made. The document format and the soup
        // models for stories and indexes are registered here because the tests read and archive
        // whole documents.
        linetest::startUp();
        VXTarsinDocumentFormat::registerShared();
        VXStory::registerSoupModels();
        VXIndex::registerSoupModels();
    }
    void SetUp() override
    {
        // The concrete note class is global to the process. It is remembered before layout's
        // editing class replaces it and put back in TearDown, so other tests in the same program
        // don't get this one's notes.
        previousNoteClass_ = VXNote::concreteSubclass();
        VXNoteEditingImp::registerAsConcreteNoteClass();
        // The global delegate points at a member of this fixture. TearDown must clear it, or it
        // would dangle once the fixture is destroyed.
        VXEditGlobalDelegateManager::setDelegate(&delegate_);
    }
    void TearDown() override
    {
        VXNote::setConcreteSubclass(previousNoteClass_);
        VXEditGlobalDelegateManager::setDelegate(nullptr);
    }

    // Layout's services are what put the real engine behind the model. A test that builds its own
    // text must come through here as well, or its pages could not be compared with those of a
    // reopened document.
    pf::Ref<VXTarsinDocumentModel> newModel(const pf::AttributedString* text)
    {
        return VXTarsinDocumentModel::initWithText(text, VXTarsinLayoutServices::documentServices());
    }

    // What loading needs from one package: the dictionary together with the style environment and
    // author list read beside it. A null dictionary means the reading failed, and then only the
    // failure is of use.
    struct Read {
        pf::Ref<pf::MutableDictionary> dictionary;
        pf::Ref<VXDocumentStyleEnvironment> environment;
        pf::Ref<VXChangeAuthorList> authors;
        QString failure;
    };
    static Read read(const pf::FileWrapper* package)
    {
        Read result;
        // The reader hands back a format version delta through this variable; the tests don't look
        // at it.
        int64_t delta = 0;
        pf::Ref<pf::Error> error;
        result.dictionary =
            documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
                VXPackageReadingParameters{.package = package,
                                           .styleEnvironment = &result.environment,
                                           .changeAuthorList = &result.authors,
                                           .formatVersionDelta = &delta,
                                           .outError = &error});
        // Success is judged by the dictionary alone, so an error object set beside a valid
        // dictionary would be ignored.
        if (!result.dictionary)
            result.failure = error ? error->localizedDescription() : QString();
        return result;
    }
    // The three parts must come from the same read. The result is false when the model doesn't
    // accept the dictionary, as with a document that has no text model.
    static bool load(VXTarsinDocumentModel* model, const Read& read)
    {
        return model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(read.dictionary.get(), read.environment.get(),
                                                                               read.authors.get());
    }

    // Opened as a program opens a document: the package read into a
    // dictionary, loaded by a model made with layout's services.
    RealFlowOpened open(const pf::FileWrapper* package, const pf::Error* packageError = nullptr)
    {
        // There are three ways to fail, tried in order: no package, a package that can't be read,
        // and a dictionary the model won't load. Each returns with the model still null, and the
        // first one reached gives the reason.
        RealFlowOpened opened;
        if (!package) {
            opened.failure = packageError ? packageError->localizedDescription() : QString();
            return opened;
        }
        const Read readPackage = read(package);
        if (!readPackage.dictionary) {
            opened.failure = readPackage.failure;
            return opened;
        }
        // The model starts out with an empty main text in the default style set; the load then
        // brings in the document's own text.
        pf::Ref<VXTarsinDocumentModel> model =
            newModel(structurestest::textModelMainText(QString(), delegate_.getDefaultStyleSet().get()).get());
        if (!load(model.get(), readPackage)) {
            // Loading answers only yes or no, so the reason is worded here. The damaged-package
            // test looks for these words, and the two must be changed together.
            opened.failure = QStringLiteral("the document holds no text");
            return opened;
        }
        opened.model = model;
        return opened;
    }
    RealFlowOpened openBytes(const QByteArray& bytes)
    {
        // The error and the package stay in local references while open works with plain pointers
        // to them.
        pf::Ref<pf::Error> error;
        pf::Ref<pf::FileWrapper> package = realFlowPackageFromBytes(bytes, &error);
        return open(package.get(), error.get());
    }
    RealFlowOpened openSource(const QString& relativePath)
    {
        // Corpus files are read as bytes and sorted into zip or bare XML by their first two bytes.
        // Other paths go to the package reader, which opens them from disk itself.
        if (!relativePath.startsWith(QStringLiteral("fuzz/"))) {
            pf::Ref<pf::Error> error;
            pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(realFlowSourcePath(relativePath), &error);
            return open(package.get(), error.get());
        }
        return openBytes(realFlowFileBytes(relativePath));
    }
    // The model's document saved and opened again by a model of its own.
    RealFlowOpened reopened(VXTarsinDocumentModel* model)
    {
        pf::Ref<pf::MutableDictionary> document = model->documentDictionaryClearTemplateInfo(nullptr, true);
        // The selections entry is taken out of the dictionary before archiving, so the saved
        // package holds the document without it.
        document->removeObjectForKey(kDocumentAspectSelectionsKey);
        pf::Ref<pf::FileWrapper> package = VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(document.get());
        // The new model shares nothing with the old one but the fixture's delegate and the global
        // registrations. What it shows after a flow comes from the saved package, which makes it a
        // fair measure for a model that was edited in place.
        return open(package.get());
    }

    // Also supplies the default style set for the texts the tests build, so built and opened
    // documents start from the same styles.
    structurestest::TextModelEditDelegate delegate_;
    VXNote::ConcreteSubclass previousNoteClass_ = nullptr;
};

// The page counts follow from the breaks alone: every page of these
// documents holds a few short paragraphs, far less than a page, so each
// page begins right after a page break, a page-style break or a column
// break of a one-column section, and nowhere else (a section break that
// starts its section on the same page does not). The sample has three
// page breaks; the document of every kind a page break, a column break, a
// continuous section break and a page-style break, and numbers its first
// page range from 7.
TEST_F(RealFlowDocumentTest, SavedPackagesFlowIntoThePagesTheirBreaksMakeAndFlowAgainToTheSame)
{
    struct Case {
        const char* path;
        QString pageBreaks;   // the characters after which a page begins
        QStringList numbers;
    };
    // The small documents also name the page break, yet expect one page. A page break before their
    // last character would make the test fail.
    const QString page = QString(QChar(VXPageBreakCharacter));
    const Case cases[] = {
        {"extensions/sample/tests/PlainSample.tarsin", page, {"1", "2", "3", "4"}},
        {"fuzz/corpus/document_package/every_kind_zipped",
         page + QChar(VXColumnBreakCharacter) + QChar(VXPageStyleBreakCharacter), {"7", "8", "9", "10"}},
        {"fuzz/corpus/document_package/small_zipped", page, {"1"}},
        {"fuzz/corpus/document_package/small_main_xml", page, {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RealFlowOpened opened = openSource(QString::fromUtf8(c.path));
        ASSERT_TRUE(opened.model) << opened.failure.toStdString();
        VXTarsinDocumentModel* model = opened.model.get();
        model->flowTextAndUpdateXrefs();

        const QString text = model->documentAttributedString()->string();
        // Page 0 begins at 0 and every later page right after one of the break characters. The
        // loop stops before the last character, since a break at the very end has no text after it
        // to start a page with.
        std::vector<uint64_t> expectedStarts{0};
        for (qsizetype i = 0; i + 1 < text.size(); ++i)
            if (c.pageBreaks.contains(text[i]))
                expectedStarts.push_back(uint64_t(i + 1));
        const pf::Array* pages = model->plannedPages();
        // The count, the starts and the numbers are checked separately: a page added or lost shows
        // in all three, while a wrong first number shows only in the last.
        EXPECT_EQ(model->lastFlowPageCount(), uint64_t(c.numbers.size()));
        EXPECT_EQ(realFlowPageStarts(pages), expectedStarts);
        EXPECT_EQ(realFlowPageNumbers(pages), c.numbers);
        // With no pages there is no last object, so this is asserted before its range is used. The
        // last page must end exactly at the length of the text.
        auto* last = static_cast<VXPlannedPage*>(pages->lastObject());
        ASSERT_TRUE(last);
        EXPECT_EQ(last->logicalOffset() + last->logicalLength(), uint64_t(text.size())) << "the whole text is laid out";

        // Serves as the reference for two comparisons: a second flow of the same model, and a flow
        // of the document after it was saved and opened.
        const QString first = realFlowDescription(model);
        model->flowText(nullptr);
        EXPECT_EQ(realFlowDescription(model), first) << "flowed again";
        RealFlowOpened again = reopened(model);
        ASSERT_TRUE(again.model) << again.failure.toStdString();
        again.model->flowTextAndUpdateXrefs();
        EXPECT_EQ(realFlowDescription(again.model.get()), first) << "saved, opened and flowed";
    }
}

// The contents inserted into the flowed sample take its own page and push
// every heading one page on: the English headings stand on page 3, the
// Hebrew ones on page 4 and the Arabic one on page 5. The index mark of
// the document of every kind stands on its third page, numbered 9.
TEST_F(RealFlowDocumentTest, TheContentsAndTheIndexShowThePagesTheFlowPutTheirTargetsOn)
{
    RealFlowOpened sample = openSource(QStringLiteral("extensions/sample/tests/PlainSample.tarsin"));
    ASSERT_TRUE(sample.model) << sample.failure.toStdString();
    sample.model->flowTextAndUpdateXrefs();
    // The contents goes in at the very start of the text. No flow is called before the entries are
    // read, so the insertion itself has to leave the page numbers and the page count up to date.
    ASSERT_TRUE(sample.model->insertTOCAtLocation(VXDocumentTextRange::plainRange(pf::makeRange(0, 0)).get()));
    const QString text = sample.model->documentAttributedString()->string();
    // Reads up to the first page break, which is the one that ends the contents page. Each entry
    // is then a paragraph made of the heading, a tab and the page number its locator shows.
    const QString contents = realFlowShownText(sample.model->documentAttributedString(),
                                               pf::makeRange(0, uint64_t(text.indexOf(QChar(VXPageBreakCharacter)))));
    EXPECT_EQ(contents.split(QChar(u'\r')),
              QStringList({QStringLiteral("1 English\t3"), QStringLiteral("1.1 A table\t3"), QStringLiteral("1.2 A picture\t3"),
                           QStringLiteral("2 עברית\t4"), QStringLiteral("2.1 טבלה\t4"), QStringLiteral("3 العربية\t5")}));
    // Four pages before the insertion and one for the contents.
    EXPECT_EQ(sample.model->lastFlowPageCount(), 5u);

    RealFlowOpened everyKind = openSource(QStringLiteral("fuzz/corpus/document_package/every_kind_zipped"));
    ASSERT_TRUE(everyKind.model) << everyKind.failure.toStdString();
    everyKind.model->flowTextAndUpdateXrefs();
    const pf::AttributedString* main = everyKind.model->documentAttributedString();
    const qsizetype markAt = main->string().indexOf(QChar(VXIndexMarkCharacter));
    ASSERT_GE(markAt, 0);
    // The mark is an attribute of its placeholder character. Its record ID is then used to ask the
    // model where the flow put that record.
    auto* mark = pf::as<VXIndexMark>(main->attributeAtIndex(kInlineIndexMarkKey, uint64_t(markAt), nullptr));
    ASSERT_TRUE(mark);
    pf::Ref<pf::Array> references = everyKind.model->indexRecordReferencesForIndexRecord(
        VXSoupModelObject::initWithSoupIDSoupKey(1, mark->recordID()).get());
    ASSERT_EQ(references->count(), 1u);
    auto* reference = pf::as<VXIndexRecordReference>(references->objectAtIndex(0));
    // The index counts from 0, so 2 is the third page. With the first page numbered 7, that page
    // shows 7 + 2 = 9.
    EXPECT_EQ(reference->pageIndex(), 2u);
    EXPECT_EQ(reference->pageNumberString(), QStringLiteral("9"));
}

// Eighty short paragraphs (more than a page) under odd-page headers of one
// line; a header edit through the model adds two lines to it on every page.
TEST_F(RealFlowDocumentTest, AHeaderEditReflowsAsAFreshFlowOfTheEditedDocument)
{
    QStringList paragraphs;
    for (int i = 1; i <= 80; ++i)
        paragraphs << QStringLiteral("Paragraph %1").arg(i);
    // The built text is copied so that attributes can be added to it. Visibility, text and height
    // of the header are set over the whole range, so that the overrides hold for each page and not
    // just the first.
    pf::Ref<pf::MutableAttributedString> text =
        structurestest::textModelMainText(paragraphs.join(QChar(u'\r')), delegate_.getDefaultStyleSet().get())->mutableCopy();
    const pf::Range whole = pf::makeRange(0, text->length());
    constexpr int kOddPages = 1;
    text->addAttributeValueRange(hooterVisibilityOverrideKeyForPageTypeHeader(kOddPages, true),
                                 pf::Ref<pf::Object>(VXBool::yes()), whole);
    text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(kOddPages, true),
                                 structurestest::paragraphText(QStringLiteral("Head")), whole);
    text->addAttributeValueRange(hooterHeightOverrideKeyForPageTypeHeader(kOddPages, true), VXFloat::floatWithNumber(20),
                                 whole);
    pf::Ref<VXTarsinDocumentModel> model = newModel(text.get());
    model->flowTextAndUpdateXrefs();
    const uint64_t pageCount = model->lastFlowPageCount();
    ASSERT_GE(pageCount, 2u);
    // The heights are kept page by page because the check after the edit compares each page with
    // its own earlier value.
    std::vector<double> headerHeights;
    for (const pf::Ref<pf::Object>& page : *model->plannedPages())
        headerHeights.push_back(realFlowHooterHeight(model.get(), static_cast<VXPlannedPage*>(page.get()), true));
    // Without this the later check could prove nothing: a page showing no header would have height
    // 0, and three times 0 is still 0.
    ASSERT_GT(*std::min_element(headerHeights.begin(), headerHeights.end()), 0) << "every page shows the header";

    pf::Ref<VXDocumentPart> header = VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, kOddPages, 0);
    // The stored string ends with U+0003 after the visible text. The insertion goes in at position
    // 0, so this ending must still be last afterwards.
    ASSERT_EQ(model->stringForDocumentPart(header.get())->string(), QStringLiteral("Head\u0003"));
    // The header is edited as a header editor does, in the wrapper of a
    // temporary adaptor that writes each change back at once.
    pf::Ref<VXString> wrapper = model->textWrapperForDocumentPartUnsafeTemp(header.get(), true);
    ASSERT_TRUE(wrapper);
    // Triggers are off while the wrapper is changed, and the modification is closed before they
    // come back on. Nothing below asks for a flow, so the pages must be up to date once this block
    // ends.
    model->disableTriggers();
    wrapper->startModification();
    // U+2028 breaks the line without ending the paragraph, so the header goes from one line to
    // three within one paragraph. The new text takes the attributes of the first character, which
    // gives its lines the same height as "Head".
    wrapper->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(
        pf::AttributedString::create(QStringLiteral("Top\u2028Middle\u2028"), wrapper->attributesAtIndex(0)).get(), 0, true,
        false);
    wrapper->endModification();
    model->enableTriggers();

    EXPECT_EQ(model->stringForDocumentPart(header.get())->string(), QStringLiteral("Top\u2028Middle\u2028Head\u0003"));
    ASSERT_EQ(model->lastFlowPageCount(), pageCount) << "the header's height is fixed";
    for (uint64_t p = 0; p < pageCount; ++p) {
        auto* page = static_cast<VXPlannedPage*>(model->plannedPages()->objectAtIndex(p));
        // One line became three of equal height, hence the factor 3, with half a unit allowed for
        // rounding. The page count stays put because the room kept for the header was set to 20,
        // whatever its text needs.
        EXPECT_NEAR(realFlowHooterHeight(model.get(), page, true), 3 * headerHeights[p], 0.5) << "page " << p;
    }
    RealFlowOpened fresh = reopened(model.get());
    ASSERT_TRUE(fresh.model) << fresh.failure.toStdString();
    fresh.model->flowTextAndUpdateXrefs();
    EXPECT_EQ(realFlowDescription(model.get()), realFlowDescription(fresh.model.get()));
}

// A header edited where it stands, on a page near the end: typing into it
// lays the pages out again from that page on, keeps the pages well before
// it as they were, and gives what a flow of the whole text gives. With a
// height of its own, the header and so the pages after it keep their
// room; with a height that follows its text, the text moves on.
TEST_F(RealFlowDocumentTest, AHeaderEditedOnItsPageKeepsThePagesBeforeItAndFlowsAsTheWholeText)
{
    for (const bool autoHeight : {false, true}) {
        SCOPED_TRACE(autoHeight ? "height follows the text" : "height of its own");
        QStringList paragraphs;
        for (int i = 1; i <= 400; ++i)
            paragraphs << QStringLiteral("Paragraph %1").arg(i);
        pf::Ref<pf::MutableAttributedString> text =
            structurestest::textModelMainText(paragraphs.join(QChar(u'\r')), delegate_.getDefaultStyleSet().get())->mutableCopy();
        const pf::Range whole = pf::makeRange(0, text->length());
        // Page types 1 and 2 both get the header, so pages with odd and even numbers show it
        // alike.
        for (const int pageType : {1, 2}) {
            text->addAttributeValueRange(hooterVisibilityOverrideKeyForPageTypeHeader(pageType, true),
                                         pf::Ref<pf::Object>(VXBool::yes()), whole);
            text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(pageType, true),
                                         structurestest::paragraphText(QStringLiteral("Head")), whole);
            text->addAttributeValueRange(hooterHeightOverrideKeyForPageTypeHeader(pageType, true),
                                         VXFloat::floatWithNumber(20), whole);
        }
        pf::Ref<VXTarsinDocumentModel> model = newModel(text.get());
        model->flowTextAndUpdateXrefs();
        const uint64_t pageCount = model->lastFlowPageCount();
        ASSERT_GE(pageCount, 8u);
        // The second page from the end: with 10 pages this is index 8. That leaves many pages
        // before it that should stay untouched and one after it that may move.
        const uint64_t edited = pageCount - 2;
        auto* editedPage = static_cast<VXPlannedPage*>(model->plannedPages()->objectAtIndex(edited));
        // The part needs the page type that fits the page. A page numbered 9 gives 9 % 2 = 1 and
        // so type 1; a page numbered 8 gives 0 and so type 2.
        pf::Ref<VXDocumentPart> header = VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(
            edited, editedPage->pageNumberString().toInt() % 2 ? 1 : 2, 0);
        model->setHooterOverrideCachedAdaptor(header.get(), nullptr);
        ASSERT_TRUE(model->hooterOverride());
        // The height mode is set and flowed before the pages are remembered, so that pages laid
        // out again for this step aren't mistaken for work done by the typing.
        model->setHooterOverrideHeightAutoHeight(20, autoHeight);
        model->flowTextAndUpdateXrefs();
        // The copy keeps the old page objects alive. A new page therefore can't take the address
        // of an old one, and comparing pointers tells truly whether a page was kept.
        const pf::Ref<pf::Array> before = pf::Array::withVector(model->plannedPages()->objects());

        // This is the wrapper of the model's own header adaptor, made current by the override
        // above, unlike the temporary one in the test before.
        VXString* wrapper = model->hooterAdaptor()->textWrapper();
        ASSERT_TRUE(wrapper);
        wrapper->startModification();
        wrapper->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(
            pf::AttributedString::create(QStringLiteral("Top\u2028Middle\u2028"), wrapper->attributesAtIndex(0)).get(), 0,
            true, false);
        wrapper->endModification();

        const pf::Array* after = model->plannedPages();
        // Only the first half of the pages before the edit must be the same objects. With the edit
        // at index 8 these are 0 to 3; the nearer ones may be laid out again without failing the
        // test.
        for (uint64_t p = 0; p < edited / 2; ++p)
            EXPECT_EQ(after->objectAtIndex(p), before->objectAtIndex(p)) << "page " << p << " was laid out again";
        auto* page = static_cast<VXPlannedPage*>(after->objectAtIndex(edited));
        const double shown = realFlowHooterHeight(model.get(), page, true);
        // The neighbour still shows one line where the edited page shows three. Asking for more
        // than twice its height tells the two apart and leaves room for rounding.
        auto* other = static_cast<VXPlannedPage*>(after->objectAtIndex(edited - 1));
        EXPECT_GT(shown, 2 * realFlowHooterHeight(model.get(), other, true))
            << "the edited page shows the typed lines";
        // Taken before the full flow below, which replaces the result of typing. Both descriptions
        // come from the same model with the override still in place, so any difference is due to
        // where the flow started.
        const QString incremental = realFlowDescription(model.get());
        model->textModel()->flowAllText(false);
        model->flowTextAndUpdateXrefs();
        EXPECT_EQ(incremental, realFlowDescription(model.get()));
    }
}

// A text box floats on page 4 of some ten pages of short paragraphs. A
// letter typed into it through the model lays out that page again and
// keeps the pages well before and after it; the pages equal those of the edited
// document saved, opened and flowed, and undo takes the letter back.
TEST_F(RealFlowDocumentTest, ALetterInAFloatingTextBoxLaysOutItsPageAloneAndUndoes)
{
    QStringList paragraphs;
    for (int i = 1; i <= 400; ++i)
        paragraphs << QStringLiteral("Paragraph %1").arg(i);
    pf::Ref<VXTarsinDocumentModel> model = newModel(
        structurestest::textModelMainText(paragraphs.join(QChar(u'\r')), delegate_.getDefaultStyleSet().get()).get());
    model->flowTextAndUpdateXrefs();
    // Counts from 0, so this is the fourth page.
    constexpr uint64_t kBoxPage = 3;
    const QString box = QStringLiteral("FE-letter-in-a-box");
    model->addFloatingElementPageRangeStart(
        VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            VXTextBox::initWithTextFrameSize(structurestest::paragraphText(QStringLiteral("Box")).get(), {200, 60}), box,
            kBoxPage, {72, 200}),
        0);
    model->undoManager()->closeAllOpenGroups();   // the box goes in as an undo step of its own
    const uint64_t pageCount = model->lastFlowPageCount();
    ASSERT_GE(pageCount, 8u);
    // Makes sure that the box landed on the page the later checks treat as the one to be laid out
    // again.
    ASSERT_EQ(model->pageIndexForFloatingElementWithIDPageRangeStart(box, 0), kBoxPage);
    // The description is for the undo check, which compares content. The page objects beside it
    // are for the check of which pages were kept, where equal content isn't enough.
    const QString before = realFlowDescription(model.get());
    const pf::Ref<pf::Array> pagesBefore = pf::Array::withVector(model->plannedPages()->objects());

    // The part names the box by its ID and the start of its page range; the location is then made
    // inline, so that it leads to the text box object as well as to its text.
    pf::Ref<VXDocumentTextRange> inBox =
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
            VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, box), pf::makeRange(0, 0))
            ->locationByMakingInline(kILT_TextBox);
    auto* boxObject = pf::as<VXTextBox>(model->inlineAtLocation(inBox.get()).get());
    ASSERT_TRUE(boxObject);
    model->disableTriggers();
    // An empty range at position 1 inserts after the "B", turning "Box" into "Bxox". The letter
    // copies the attributes of the box's first character, so it brings in no style of its own.
    model->replaceTextInRangeWithAttributedString(
        inBox->documentTextRangeBySettingFineRange(pf::makeRange(1, 0)).get(),
        pf::AttributedString::create(QStringLiteral("x"), boxObject->text()->attributesAtIndex(0, nullptr)).get());
    model->enableTriggers();

    EXPECT_TRUE(boxObject->text()->string().startsWith(QStringLiteral("Bxox")));
    const pf::Array* after = model->plannedPages();
    ASSERT_EQ(after->count(), pageCount);
    // The box's page, index 3, must be a new object. The loop below then asks for the old objects
    // at 0 and 1 and from 5 on, leaving 2 and 4 free to be either.
    EXPECT_NE(after->objectAtIndex(kBoxPage), pagesBefore->objectAtIndex(kBoxPage)) << "the box's page is laid out again";
    // The page before is read again (its end depends on the next page's
    // first lines), and so is the page after, where the flow settles.
    for (uint64_t p = 0; p < pageCount; ++p)
        if (p + 1 < kBoxPage || p > kBoxPage + 1)
            EXPECT_EQ(after->objectAtIndex(p), pagesBefore->objectAtIndex(p)) << "page " << p << " was laid out again";
    RealFlowOpened fresh = reopened(model.get());
    ASSERT_TRUE(fresh.model) << fresh.failure.toStdString();
    fresh.model->flowTextAndUpdateXrefs();
    EXPECT_EQ(realFlowDescription(model.get()), realFlowDescription(fresh.model.get()));

    model->disableTriggers();
    // Closing the open groups completes the step that holds the letter. As the box was closed off
    // as a step of its own earlier, one undo takes back the letter and leaves the box standing.
    model->undoManager()->closeAllOpenGroups();
    model->undoManager()->undo();
    model->enableTriggers();
    EXPECT_TRUE(boxObject->text()->string().startsWith(QStringLiteral("Box")));
    EXPECT_EQ(realFlowDescription(model.get()), before);
}

// The sample's English footnote is one short line; five lines typed into it
// through the model make its frame five lines longer, the flow equals that
// of the edited document saved and opened again, and undo brings back the
// pages as they were.
TEST_F(RealFlowDocumentTest, ANoteEditReflowsAsAFreshFlowOfTheEditedDocumentAndUndoes)
{
    RealFlowOpened opened = openSource(QStringLiteral("extensions/sample/tests/PlainSample.tarsin"));
    ASSERT_TRUE(opened.model) << opened.failure.toStdString();
    VXTarsinDocumentModel* model = opened.model.get();
    model->flowTextAndUpdateXrefs();
    const QString before = realFlowDescription(model);

    const pf::AttributedString* main = model->documentAttributedString();
    // The first note character in the text belongs to the English footnote.
    const qsizetype noteAt = main->string().indexOf(QChar(VXNoteCharacter));
    ASSERT_GE(noteAt, 0);
    auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, uint64_t(noteAt), nullptr));
    ASSERT_TRUE(note);
    // The note was made while reading the package, so its class shows that the registration in
    // SetUp was in force by then.
    ASSERT_TRUE(dynamic_cast<VXNoteEditingImp*>(note));
    // Adds up the chunks of all note frames on a page. It asks the model for its pages at each
    // call, so it counts the current layout both before and after the edit.
    auto framesOnPage = [&](uint64_t pageIndex) {
        uint64_t chunks = 0;
        for (VXPlannedColumn* column : realFlowColumnsOf(static_cast<VXPlannedPage*>(model->plannedPages()->objectAtIndex(pageIndex))))
            if (pf::Array* frames = column->plannedNoteFrames())
                for (const pf::Ref<pf::Object>& frame : *frames)
                    chunks += static_cast<VXPlannedNoteFrame*>(frame.get())->chunkCount();
        return chunks;
    };
    // Index 1 is the second page of the sample, where the English text stands.
    const uint64_t chunksBefore = framesOnPage(1);
    ASSERT_GT(chunksBefore, 0u) << "the footnote stands on the English page";

    // A note is addressed by its runtime ID together with the position of its character in the
    // main text, so the position must be found before the part is made.
    pf::Ref<VXDocumentPart> part =
        VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(uint64_t(noteAt))));
    // Five words, each closed by a line separator, make five full lines. The old text follows on
    // its own line, so the frame grows by exactly five chunks, one for each line.
    pf::Ref<pf::AttributedString> lines = pf::AttributedString::create(
        QStringLiteral("One\u2028Two\u2028Three\u2028Four\u2028Five\u2028"), note->text()->attributesAtIndex(0, nullptr));
    model->disableTriggers();
    // The range is empty and at the start of the note, so nothing is replaced and the note's own
    // text stays behind the new lines.
    model->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(part, VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0)).get(),
        lines.get());
    model->enableTriggers();

    EXPECT_TRUE(note->text()->string().startsWith(QStringLiteral("One\u2028Two")));
    EXPECT_EQ(framesOnPage(1), chunksBefore + 5);
    RealFlowOpened fresh = reopened(model);
    ASSERT_TRUE(fresh.model) << fresh.failure.toStdString();
    fresh.model->flowTextAndUpdateXrefs();
    EXPECT_EQ(realFlowDescription(model), realFlowDescription(fresh.model.get()));

    // As in the text box test, the open groups are closed first so that the undo covers the whole
    // insertion. The description must then match the one taken before the edit, on all pages.
    model->disableTriggers();
    model->undoManager()->closeAllOpenGroups();
    model->undoManager()->undo();
    model->enableTriggers();
    EXPECT_EQ(realFlowDescription(model), before);
}

// Damaged packages give a reason and no document; a document without a
// text model, loaded into an open model, leaves that model's document as it
// was, still flowing to its page.
TEST_F(RealFlowDocumentTest, DamagedPackagesFailWithAReasonAndLeaveAnOpenDocumentAsItWas)
{
    const QByteArray zipped = realFlowFileBytes(QStringLiteral("fuzz/corpus/document_package/every_kind_zipped"));
    const QByteArray mainXML = realFlowFileBytes(QStringLiteral("fuzz/corpus/document_package/small_main_xml"));
    const QByteArray noTextModel = realFlowFileBytes(QStringLiteral("fuzz/corpus/document_package/no_text_model"));
    // A file that couldn't be read would come back as empty bytes and turn its case into the one
    // for an empty main.xml. These checks stop the test before that can mislead.
    ASSERT_FALSE(zipped.isEmpty());
    ASSERT_FALSE(mainXML.isEmpty());
    ASSERT_FALSE(noTextModel.isEmpty());
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // The second case starts with PK and so goes to the zip reader, though nothing after its
    // four-byte header is an archive. Empty bytes lack the PK and so count as a main.xml without
    // content.
    const Case cases[] = {
        {"zip cut in half", zipped.left(zipped.size() / 2), "is damaged or is not a document"},
        {"zip header only", QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x'), "is damaged or is not a document"},
        {"main.xml cut in half", mainXML.left(mainXML.size() / 2), "Unexpected end of file"},
        {"empty main.xml", QByteArray(), "Bad document structure"},
        {"no text model", noTextModel, "the document holds no text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RealFlowOpened opened = openBytes(c.bytes);
        EXPECT_FALSE(opened.model);
        // Looks for the words within the message, so that a reason may say more, such as a file
        // name or a position.
        EXPECT_TRUE(opened.failure.contains(QString::fromUtf8(c.reason))) << opened.failure.toStdString();
    }

    RealFlowOpened open = openSource(QStringLiteral("fuzz/corpus/document_package/small_zipped"));
    ASSERT_TRUE(open.model) << open.failure.toStdString();
    open.model->flowTextAndUpdateXrefs();
    // Text and pages are both kept, since the failed load below must change neither.
    const QString text = open.model->documentAttributedString()->string();
    const QString pages = realFlowDescription(open.model.get());
    pf::Ref<pf::Error> error;
    // The package is a temporary that lives until the end of this statement, long enough for the
    // read. What the read returns holds its own references.
    const Read withoutText = read(realFlowPackageFromBytes(noTextModel, &error).get());
    // The dictionary itself must be readable. Otherwise the load below would fail for want of a
    // dictionary and not for want of a text model.
    ASSERT_TRUE(withoutText.dictionary) << withoutText.failure.toStdString();
    EXPECT_FALSE(load(open.model.get(), withoutText));
    EXPECT_EQ(open.model->documentAttributedString()->string(), text);
    // The model is flowed once more before the pages are compared, so the check covers what a flow
    // needs from the document and not just pages left over from before.
    open.model->flowTextAndUpdateXrefs();
    EXPECT_EQ(realFlowDescription(open.model.get()), pages);
}

} // namespace
