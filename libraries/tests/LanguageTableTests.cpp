// The program's own languages, one row each: the shaping tag, the spelling
// dictionary (Hunspell lists it wherever it is installed), the RTF code, the
// quote style its writers use. RTF written with these languages is read by
// the office suite with the same languages, and quotes typed through the
// text editor are the style's.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"
#include "text-editing/typing/VXTypographerQuoteStyles.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "text-editing/testing/HeadlessViews.h"
#include "text-editing/testing/ModelEditorOwner.h"
#include "text-editing/testing/PackageOpening.h"
#include "rtf/rtfexport/VXRTFExporter.h"
#include "rtf/rtfimport/VXRTFImport.h"
#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"
#include "foundation/undo/VXUndoManager.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/language/VXFourCharCode.h"
#include "structures/objects/VXImageCodecImp.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "platform/testing/TestSupport.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "strikes/images/VXImageRendererImp.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"

#include "pf/UserDefaults.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

using namespace librarytest;

namespace {

// Takes one table of languages through three checks: the language manager's answers for each row,
// a trip through our RTF reader and writer into the office suite, and quotes typed in a text
// editor. The sample text also serves as the key by which a language's paragraph is found again,
// so the samples must differ from one another. The fixture makes its manager the shared one,
// because the tests compare language objects by pointer with the manager's own. The tests run
// hunspell, soffice and unzip as separate programs, and the typing test finds its document through
// TARSIN_SOURCE_DIR.
struct LanguageRow {
    const char* identifier;
    const char* tag;
    const char* dictionary;   // the table's dictionary, spelling only where installed
    int32_t rtfCode;
    const char* quoteStyle;   // the style its writers use; none for Japanese
    const char* officeLanguage;
    const char* officeCountry;
    const char16_t* sample;
};

// A new row joins the manager and office checks by itself, but the typing test covers just the
// identifiers in its own list. Two rows may not share a tag or an RTF code, since both are looked
// up in reverse and must lead back to the same language.
const LanguageRow kRows[] = {
    {"en", "ENG ", "en_US", 1033, "englishUS_id", "en", "US", u"English words"},
    {"de", "DEU ", "de_DE", 1031, "germanStandard_id", "de", "DE", u"Deutsche W\u00F6rter"},
    {"fr", "FRA ", "fr_FR", 1036, "french_id", "fr", "FR", u"Des mots fran\u00E7ais"},
    {"he", "IWR ", "he_IL", 1037, "HebrewModern_id", "he", "IL", u"\u05DE\u05D9\u05DC\u05D9\u05DD \u05D1\u05E2\u05D1\u05E8\u05D9\u05EA"},
    {"ar", "ARA ", "ar", 1025, "persian_id", "ar", "SA", u"\u0643\u0644\u0645\u0627\u062A \u0639\u0631\u0628\u064A\u0629"},
    {"ru", "RUS ", "ru_RU", 1049, "russian_id", "ru", "RU", u"\u0420\u0443\u0441\u0441\u043A\u0438\u0435 \u0441\u043B\u043E\u0432\u0430"},
    {"es", "ESP ", "es_ES", 3082, "spanishStandard_id", "es", "ES", u"Palabras espa\u00F1olas"},
    {"el", "ELL ", "el_GR", 1032, "greek_id", "el", "GR", u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AD\u03C2 \u03BB\u03AD\u03BE\u03B5\u03B9\u03C2"},
    {"hu", "HUN ", "hu_HU", 1038, "hungarian_id", "hu", "HU", u"Magyar szavak"},
    {"pl", "PLK ", "pl_PL", 1045, "polish_id", "pl", "PL", u"Polskie s\u0142owa"},
    {"nl", "NLD ", "nl_NL", 1043, "dutchStandard_id", "nl", "NL", u"Nederlandse woorden"},
    {"cs", "CSY ", "cs_CZ", 1029, "czechStandard_id", "cs", "CZ", u"\u010Cesk\u00E1 slova"},
    {"sv", "SVE ", "sv_SE", 1053, "swedishStandard_id", "sv", "SE", u"Svenska ord"},
    {"ja", "JAN ", "", 1041, nullptr, "ja", "JP", u"\u65E5\u672C\u8A9E"},
};

QString sampleOf(const LanguageRow& row) { return QString::fromUtf16(row.sample); }

// The dictionaries `hunspell -D` finds, by name.
QStringList hunspellDictionaries()
{
    QProcess process;
    process.start(QStringLiteral("hunspell"), {QStringLiteral("-D")});
    // Closing the input gives hunspell an end of file, so it cannot sit waiting for text to check.
    process.closeWriteChannel();
    // ASSERT_TRUE cannot be used here, because it returns without a value and this function
    // returns a list.
    EXPECT_TRUE(process.waitForFinished(60000));
    QStringList names;
    // Both streams are read, since hunspell writes this listing to its error output.
    const QString listed = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    // Only lines that begin with a slash are taken as dictionary paths, and the part after the
    // last slash is the name: "/usr/share/hunspell/en_US" gives "en_US". Headings and other lines
    // fall away.
    for (const QString& line : listed.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1Char('/')))
            names << line.section(QLatin1Char('/'), -1);
    return names;
}

class LanguageTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        sampleDocumentPrepareProgram();
        pf::UserDefaults::standard()->removeObjectForKey(VXCloudSyncOnKey);
        manager_ = pf::make<VXTextLanguageManagerImp>();
        // Done after the manager is built and before a test body runs, so that code which asks for
        // the shared manager gets the same language objects as manager_ holds.
        VXTextLanguageManager::setSharedManager(manager_);
    }
    // The shared slot is static, so it is emptied here to keep one test's manager from reaching
    // the next.
    void TearDown() override { VXTextLanguageManager::setSharedManager(nullptr); }

    pftest::SandboxedHome home_;
    pf::Ref<VXTextLanguageManagerImp> manager_;
};

TEST_F(LanguageTableTest, EachLanguageHasItsTagDictionaryCodeAndQuoteStyle)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("hunspell")).isEmpty()) << "the test setup installs it";
    const QStringList installed = hunspellDictionaries();
    // With an empty list every row would expect no dictionary, and the spelling check below would
    // say nothing about installed ones.
    ASSERT_FALSE(installed.isEmpty());
    for (const LanguageRow& row : kRows) {
        SCOPED_TRACE(row.identifier);
        VXTextLanguage* language = manager_->languageWithID(QString::fromLatin1(row.identifier));
        ASSERT_TRUE(language);
        EXPECT_TRUE(manager_->isBuiltInLanguage(language));
        EXPECT_EQ(language->openTypeLanguage(), vxxml_FourCharCodeValue(QString::fromLatin1(row.tag)));
        // The lookup must return the very same object, not an equal one; the same holds for the
        // RTF code below.
        EXPECT_EQ(manager_->languageForOpenTypeLanguage(language->openTypeLanguage()), language);
        // Spelling where Hunspell has the dictionary, none where it has not.
        const QString dictionary = QString::fromLatin1(row.dictionary);
        // QString treats null and empty as equal, so the Japanese row, which names no dictionary,
        // expects an empty result either way.
        EXPECT_EQ(language->spellingLanguage(), installed.contains(dictionary) ? dictionary : QString());
        EXPECT_EQ(manager_->rtfLanguageCodeForLanguage(language), row.rtfCode);
        EXPECT_EQ(manager_->languageForRTFLanguageCode(row.rtfCode), language);
        // Japanese has a null style, and there is nothing to look up for it.
        if (row.quoteStyle)
            EXPECT_TRUE(VXTypographerQuotesTypePopupModel::optionsForOptionsID(QString::fromLatin1(row.quoteStyle)));
    }
    // Regional codes read as their language.
    EXPECT_EQ(manager_->languageForRTFLanguageCode(2057)->identifier(), "en");
    EXPECT_EQ(manager_->languageForRTFLanguageCode(3084)->identifier(), "fr");
    EXPECT_EQ(manager_->languageForRTFLanguageCode(2049)->identifier(), "ar");
    // Code 1 has the language bits of Arabic but no region, and it gives the none language:
    // matching the low bits alone is not enough.
    EXPECT_EQ(manager_->languageForRTFLanguageCode(1), VXTextLanguage::noneLanguage());
}

// Paragraph text to the language and country the office suite gave it: the
// language of its first span that has one, else of its paragraph style.
std::map<QString, QString> officeLanguagesOfParagraphs(const QByteArray& content)
{
    // One pass is enough because content.xml holds its automatic styles before the body, so a
    // style is already in this map when a paragraph or span names it.
    std::map<QString, QString> styleLanguage;
    std::map<QString, QString> paragraphs;
    QXmlStreamReader xml(content);
    // The name of the latest style:style element. The language sits on a text-properties element
    // nested inside it, which does not repeat the name.
    QString style;
    QString paragraphStyle;
    QString spanLanguage;
    QString text;
    // Used as a flag: 1 inside a text:p element and 0 outside, so that characters elsewhere are
    // not collected.
    int depth = 0;
    // atEnd is also true after a parse error, so broken or empty input ends the loop and returns
    // what was gathered. The caller then fails on the missing paragraph.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto attributes = xml.attributes();
            if (xml.qualifiedName() == u"style:style")
                style = attributes.value(QStringLiteral("style:name")).toString();
            else if (xml.qualifiedName() == u"style:text-properties" && attributes.hasAttribute(QStringLiteral("fo:language")))
                styleLanguage[style] = attributes.value(QStringLiteral("fo:language")).toString() + QLatin1Char('-') +
                                       attributes.value(QStringLiteral("fo:country")).toString();
            else if (xml.qualifiedName() == u"text:p") {
                paragraphStyle = attributes.value(QStringLiteral("text:style-name")).toString();
                spanLanguage.clear();
                text.clear();
                depth = 1;
            } else if (depth > 0 && xml.qualifiedName() == u"text:span" && spanLanguage.isEmpty()) {
                // A span whose style has no language leaves spanLanguage empty, so the next span
                // gets its turn; after the first hit later spans are passed over.
                const auto found = styleLanguage.find(attributes.value(QStringLiteral("text:style-name")).toString());
                if (found != styleLanguage.end())
                    spanLanguage = found->second;
            }
        } else if (xml.isCharacters() && depth > 0) {
            // Text is joined across spans, so a sample is found whole even if the office suite
            // splits its paragraph.
            text += xml.text();
        } else if (xml.isEndElement() && xml.qualifiedName() == u"text:p") {
            depth = 0;
            const auto found = styleLanguage.find(paragraphStyle);
            // The trimmed text is the key, so a later paragraph with the same text replaces the
            // earlier one. A paragraph without a language is kept with an empty value.
            paragraphs[text.trimmed()] = !spanLanguage.isEmpty() ? spanLanguage
                                         : found != styleLanguage.end() ? found->second
                                                                        : QString();
        }
    }
    return paragraphs;
}

TEST_F(LanguageTableTest, TheOfficeSuiteReadsOurRTFWithTheSameLanguages)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) << "the test setup installs it";
    // A text in every language, made through our reader from the codes.
    QByteArray input = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}";
    for (const LanguageRow& row : kRows) {
        // Each row gets its own group, so its \lang ends with the closing brace. The space only
        // ends the control word and is not part of the text.
        input += "{\\lang" + QByteArray::number(row.rtfCode) + ' ';
        for (QChar c : sampleOf(row))
            input += c.unicode() < 0x80 ? QByteArray(1, char(c.unicode())) : "\\u" + QByteArray::number(int16_t(c.unicode())) + '?';
        input += "\\par}";
    }
    input += '}';
    VXRTFImportedDocument document;
    ASSERT_TRUE(VXRTFImportDocument(input, &document, nullptr));
    const QString string = document.text->string();
    for (const LanguageRow& row : kRows) {
        const qsizetype at = string.indexOf(sampleOf(row));
        // A missing sample gives -1, which must not reach the unsigned index in the next call.
        ASSERT_GE(at, 0) << row.identifier;
        EXPECT_EQ(resolveTextLanguage(document.text->attributesAtIndex(uint64_t(at), nullptr)),
                  manager_->languageWithID(QString::fromLatin1(row.identifier)))
            << row.identifier;
    }

    pf::Ref<VXRTFExporter> exporter =
        VXRTFExporter::initWithDocumentString(document.text.get(), nullptr, nullptr, nullptr, false, true, false, false, 1);
    // Set before produceRTF, which writes the file that the office suite is asked about.
    exporter->setExportLanguages(true);
    const QString folder = home_.path() + "/office";
    ASSERT_TRUE(writeFile(folder + "/languages.rtf", exporter->produceRTF(nullptr, nullptr)));
    QProcess office;
    office.setWorkingDirectory(folder);
    // A profile folder of its own under the scratch home keeps the conversion apart from the
    // user's settings and from an office suite already running.
    office.start(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") + folder + "/profile",
                                             "--headless", "--convert-to", "odt", "--outdir", folder, folder + "/languages.rtf"});
    ASSERT_TRUE(office.waitForFinished(240000));
    ASSERT_EQ(office.exitCode(), 0) << office.readAllStandardError().toStdString();
    QProcess unzip;
    // An ODT file is a zip archive; -p sends content.xml to standard output, so nothing has to be
    // unpacked on disk.
    unzip.start(QStringLiteral("unzip"), {"-p", folder + "/languages.odt", "content.xml"});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    const std::map<QString, QString> read = officeLanguagesOfParagraphs(unzip.readAllStandardOutput());
    for (const LanguageRow& row : kRows) {
        const auto found = read.find(sampleOf(row));
        ASSERT_NE(found, read.end()) << row.identifier;
        // Language and country are joined as the reader function joins them, for example "de-DE".
        EXPECT_EQ(found->second, QString::fromLatin1(row.officeLanguage) + "-" + QString::fromLatin1(row.officeCountry))
            << row.identifier;
    }
}

class QuoteOwner : public editingtest::ModelEditorOwner {
public:
    using ModelEditorOwner::ModelEditorOwner;
};

TEST_F(LanguageTableTest, QuotesTypedThroughTheTypographerAreTheLanguagesStyle)
{
    // These set up process-wide services and come before the package is opened, because opening it
    // also flows the document.
    VXTarsinLayoutServices::install();
    VXImageCodecImp::registerShared();
    VXImageRendererImp::registerAsConcreteRenderer();
    VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    VXPlacedRenderingMaker::installShared();
    VXRenderedPageMaker::installShared();
    SampleDocumentOwner documentOwner;
    auto model = editingtest::openPackageAndFlow(qEnvironmentVariable("TARSIN_SOURCE_DIR") + "/extensions/sample/tests/PlainSample.tarsin",
                                                 &documentOwner);
    ASSERT_TRUE(model);
    editingtest::HeadlessDocumentView view(model.get());
    QuoteOwner owner(model.get(), &view);
    auto editor = VXTextEditor::initWithOwner(&owner);
    editor->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        model->textWrapper(), true, false, true, true);
    editor->startWorking();
    editor->setIsFocused(true);
    VXTextEditor::setTypographerQuotesEnabled(true);
    VXUndoManager* undo = model->undoManager();

    const QString before = model->mainTextString()->string();
    const uint64_t place = uint64_t(before.indexOf("page is written"));
    // indexOf returns -1 for missing text, which the cast turns into the largest uint64_t; the
    // comparison uses the same cast.
    ASSERT_NE(place, uint64_t(-1));
    // A quotation in each language, "word" 'word' as the keys give them,
    // and what the style's writers print.
    struct Typed {
        const char* identifier;
        const char16_t* expected;
    };
    // "en" has to stay last, because the check after the loop expects its style to be the stored
    // one. The French row mixes a straight opening single quote with a curly closing one, as its
    // style defines them.
    const Typed cases[] = {
        {"de", u"\u201EDeutsche\u201C \u201ADeutsche\u2018 "},
        {"fr", u"\u00AB\u202FDes\u202F\u00BB 'Des\u2019 "},
        {"he", u"\u201D\u05DE\u05D9\u05DC\u05D9\u05DD\u201C \u2019\u05DE\u05D9\u05DC\u05D9\u05DD\u2018 "},
        {"ar", u"\u00AB\u0643\u0644\u0645\u0627\u062A\u00BB \u2039\u0643\u0644\u0645\u0627\u062A\u203A "},
        {"en", u"\u201CEnglish\u201D \u2018English\u2019 "},
    };
    for (const Typed& c : cases) {
        const LanguageRow* row = nullptr;
        for (const LanguageRow& candidate : kRows)
            if (QLatin1String(candidate.identifier) == QLatin1String(c.identifier))
                row = &candidate;
        ASSERT_TRUE(row && row->quoteStyle);
        SCOPED_TRACE(c.identifier);
        ASSERT_TRUE(VXTypographerQuotesTypePopupModel::chooseOptionsID(QString::fromLatin1(row->quoteStyle)));
        EXPECT_EQ(VXTypographerQuotesTypePopupModel::storedOptionsID(), row->quoteStyle);
        // The choice has just been stored in the defaults, and the editor is told of it before
        // typing starts.
        editor->userDefaultsChanged();
        // Only the first word is typed, such as "Des" from "Des mots français", so a sample's
        // first word has to end at a plain space.
        const QString word = sampleOf(*row).section(QLatin1Char(' '), 0, 0);
        // Markers stand in for the quote keys, and it is the editor that turns each into an
        // opening or closing quote.
        const QString typed = QChar(VXDoubleQuoteMarker) + word + QChar(VXDoubleQuoteMarker) + QLatin1Char(' ') +
                              QChar(VXSingleQuoteMarker) + word + QChar(VXSingleQuoteMarker) + QLatin1Char(' ');
        editor->setSelectedRange(pf::makeRange(place, 0));
        // Characters go in one at a time, as from a keyboard, so the text before a quote is
        // already in the document when that quote is typed.
        for (QChar ch : typed) {
            editor->typeStringAtSelectionTextLanguage(QString(ch), manager_->languageWithID(QString::fromLatin1(c.identifier)));
            undo->idleBeat();
        }
        const QString expected = QString::fromUtf16(c.expected);
        const QString now = model->mainTextString()->string();
        EXPECT_EQ(now.mid(qsizetype(place), expected.size()), expected);
        // The growth is measured by the expected text, not the typed one: French types 12
        // characters but gains 14, as each double quote brings a narrow space. This also catches
        // stray characters outside the compared stretch.
        EXPECT_EQ(now.size(), before.size() + expected.size());
        // Typing may have left several undo steps, so they are taken back until the text matches
        // or none is left.
        while (model->mainTextString()->string() != before && undo->undoManager()->canUndo())
            undo->undo();
        // The next case types at the same place, which is right only if the document is exactly as
        // before.
        ASSERT_EQ(model->mainTextString()->string(), before);
    }
    // An unknown identifier is refused and leaves the stored choice alone, here the English style
    // of the last case.
    EXPECT_FALSE(VXTypographerQuotesTypePopupModel::chooseOptionsID("klingon_id"));
    EXPECT_EQ(VXTypographerQuotesTypePopupModel::storedOptionsID(), "englishUS_id");
    // The switch is static and would otherwise stay on for tests that run later in this process.
    VXTextEditor::setTypographerQuotesEnabled(false);
}

} // namespace
