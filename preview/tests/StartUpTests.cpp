// The start-up of the preview and thumbnail programs: what it registers,
// class by class, and what a reader of the preview sees of it (a justified,
// hyphenated document comes out with lines ending in a hyphen).

#include "preview/tests/PreviewTestSupport.h"

#include "preview/startup/VXPreviewStartUp.h"
#include "extensions/sample/SampleDocument.h"

#include "document/flow/VXFlowLayout.h"
#include "foundation/testing/ScopedRegistrations.h"
#include "layout/engine/VXTarsinFlowLayout.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/indexes/VXIndex.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXImageRenderer.h"
#include "structures/soup/VXSoupModelClass.h"
#include "structures/story/VXStory.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"

#include "pf/AttributedString.h"
#include "pf/String.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

bool startUpSoupModelRegistered(const VXSoupModelClass* modelClass)
{
    return VXSoupModelObject::soupModelClassWithName(modelClass->modelClassName()) == modelClass;
}

// The classes a program registers behind the core's abstract ones, and the
// layout that the programs bring, each with a check that the concrete class
// is the one the preview and thumbnail use.
struct RegisteredClass {
    const char* slot;   // as VXFilledProcessSlots names it
    std::function<bool()> isTheProgramsOwn;
};

const std::vector<RegisteredClass>& previewStartUpClasses()
{
    static const std::vector<RegisteredClass> classes{
        {"VXCharacterFont",
         [] { return dynamic_cast<VXCharacterFontConcrete*>(VXCharacterFont::systemFont().get()) != nullptr; }},
        {"VXNote",
         [] {
             pf::Ref<VXNote> note = VXNote::initWithTextStreamRuntimeID(pf::AttributedString::create().get(), nullptr, 1);
             // Layout's own notes: a preview edits none.
             return dynamic_cast<VXNoteLayoutImp*>(note.get()) && !dynamic_cast<VXNoteEditingImp*>(note.get());
         }},
        {"VXHyphenationDictionary",
         [] { return VXHyphenationDictionary::concreteSubclass() == VXHyphenationDictionaryConcrete::concreteClass(); }},
        {"VXImageRenderer",
         [] { return QByteArray(VXImageRenderer::initWithImage(nullptr)->className()) == "VXImageRendererImp"; }},
        {"VXFlowLayout", [] { return VXFlowLayout::shared() == VXTarsinFlowLayout::sharedInstance(); }},
    };
    return classes;
}

TEST(PreviewStartUp, RegistersEveryClassTheProgramsImplementTheirWay)
{
    testsupport::ScopedRegistrations registrations;
    registrations.emptyAll();
    VXPreviewStartUp();
    const QStringList filled = VXFilledProcessSlots();
    for (const RegisteredClass& registered : previewStartUpClasses()) {
        SCOPED_TRACE(registered.slot);
        ASSERT_TRUE(filled.contains(QString::fromLatin1(registered.slot))) << text(filled.join(QStringLiteral(", ")));
        EXPECT_TRUE(registered.isTheProgramsOwn());
    }
    // What the programs draw with and read by, and the engines that lay out
    // notes and tables inside the lines.
    for (const char* service : {"VXDocumentFormat", "VXImageCodec", "VXInlineGlypherMaker", "VXWrapRenderingMaker",
                                "VXRenderedPageMaking", "VXEditGlobalDelegate", "VXNoteChunkLayouter",
                                "VXTableRowGroupLayouter", "VXTableRowGroupRenderer"})
        EXPECT_TRUE(filled.contains(QString::fromLatin1(service))) << service << ": " << text(filled.join(QStringLiteral(", ")));
    for (const VXSoupModelClass* model : {VXIndex::soupModelClass(), VXIndexRecord::soupModelClass(),
                                          VXStory::soupModelClass(), VXStoryCharacter::soupModelClass(),
                                          VXStoryLocation::soupModelClass()})
        EXPECT_TRUE(startUpSoupModelRegistered(model)) << text(model->modelClassName());
}

TEST(PreviewStartUp, TheFixturePutsBackWhatATestRegistered)
{
    const VXHyphenationDictionaryClass* before = VXHyphenationDictionary::concreteSubclass();
    {
        testsupport::ScopedRegistrations registrations;
        registrations.emptyAll();
        EXPECT_EQ(VXHyphenationDictionary::concreteSubclass(), nullptr);
        EXPECT_TRUE(VXFilledProcessSlots().isEmpty()) << text(VXFilledProcessSlots().join(QStringLiteral(", ")));
    }
    EXPECT_EQ(VXHyphenationDictionary::concreteSubclass(), before);
    EXPECT_TRUE(VXFilledProcessSlots().contains(QStringLiteral("VXCharacterFont")));
}

// Long words in a justified paragraph, hyphenated by the English dictionary.
const QString kHyphenatedParagraph = QStringLiteral(
    "Characteristically, internationalization incomprehensibilities notwithstanding, the administrators "
    "reconsidered the institutionalization of uncharacteristically overcomplicated responsibilities. "
    "Telecommunications representatives recommended straightforward implementations, electroencephalographic "
    "instrumentation manufacturers disproportionately underestimated counterrevolutionary departmentalization, "
    "and extraordinarily conscientious environmentalists acknowledged indistinguishable interdisciplinary "
    "misunderstandings throughout the neighbourhoods.");

pf::Ref<pf::MutableAttributedString> hyphenatedMainText(const VXStyleSet* styleSet, VXNoteStream*,
                                                         const VXAutotitleConfiguration*)
{
    QString plain;
    for (int i = 0; i < 4; ++i)
        plain += kHyphenatedParagraph + QLatin1Char('\r');
    plain.chop(1);
    auto text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                    plain, styleSet, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
                    ->mutableCopy();
    const pf::Range whole = pf::makeRange(0, uint64_t(plain.size()));
    text->addAttributeValueRange(xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(3)), whole);
    text->addAttributeValueRange(xml_hyphenate, pf::Ref<pf::Object>(VXBool::yes()), whole);
    text->addAttributeValueRange(xml_hyphenation_dictionary_name, pf::Ref<pf::Object>(pf::str("English (US)")), whole);
    return text;
}

QString startUpProgramPath(const QString& name)
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QLatin1Char('/') + name;
}

TEST(PreviewStartUp, ThePreviewHyphenatesWhereTheDocumentSaysSo)
{
    PreviewTestFolder folder;
    const QString document = folder.path(QStringLiteral("Hyphenated.tarsin"));
    {
        // Made as the sample is made; what that registers ends with the scope.
        testsupport::ScopedRegistrations registrations;
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(sampleWriteDocument(samplePlainStyling(), hyphenatedMainText, nullptr, document, &error))
            << text(error ? error->localizedDescription() : QString());
    }
    const QString pdf = folder.path(QStringLiteral("Hyphenated.pdf"));
    QProcess preview;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path(QStringLiteral("home/config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.path(QStringLiteral("home/data")));
    environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("print_suppressions=0"));
    preview.setProcessEnvironment(environment);
    preview.start(startUpProgramPath(QStringLiteral("tarsin-preview")), {document, pdf});
    ASSERT_TRUE(preview.waitForFinished(60000));
    ASSERT_EQ(preview.exitCode(), 0) << preview.readAllStandardError().toStdString();

    QProcess toText;
    toText.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(toText.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(toText.readAllStandardOutput()).split(QLatin1Char('\n'));
    // A word cut at a line's end: the end of one line and the start of the
    // next make one word of the text, which the first part alone is not.
    // (Whether the hyphen drawn there reads back as "-" is the PDF font's
    // business; the cut is the hyphenation's.)
    const auto wordsOf = [](const QString& line) {
        QStringList words;
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            words.append(word.toLower().remove(QRegularExpression(QStringLiteral("[^a-z]"))));
        return words;
    };
    const QStringList textWords = wordsOf(kHyphenatedParagraph);
    int cutWords = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QStringList here = wordsOf(lines.at(i));
        const QStringList next = wordsOf(lines.at(i + 1));
        if (!here.isEmpty() && !next.isEmpty() && !textWords.contains(here.last())
            && textWords.contains(here.last() + next.first()))
            ++cutWords;
    }
    EXPECT_GE(cutWords, 4) << text(lines.join(QLatin1Char('\n')));
}

// The shared libraries a thumbnail run loads, as the dynamic loader reports
// them (one "file=<name>" line a library, in files named after the prefix).
QStringList librariesLoadedByThumbnailOf(const PreviewTestFolder& folder, const QString& document)
{
    const QString prefix = folder.path(QStringLiteral("loader"));
    QProcess thumbnail;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path(QStringLiteral("home/config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.path(QStringLiteral("home/data")));
    environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("print_suppressions=0"));
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), prefix);
    thumbnail.setProcessEnvironment(environment);
    thumbnail.start(startUpProgramPath(QStringLiteral("tarsin-thumbnail")),
                    {QStringLiteral("-s"), QStringLiteral("128"), document, folder.path(QStringLiteral("out.png"))});
    EXPECT_TRUE(thumbnail.waitForFinished(60000));
    EXPECT_EQ(thumbnail.exitCode(), 0) << thumbnail.readAllStandardError().toStdString();
    EXPECT_TRUE(fileContents(folder.path(QStringLiteral("out.png"))).startsWith("\x89PNG"));
    QStringList libraries;
    static const QRegularExpression loaded(QStringLiteral("file=(\\S+)\\s+\\[0\\];\\s+needed by|file=(\\S+)\\s+\\[0\\];\\s+dynamically loaded"));
    const QFileInfoList logs = QDir(folder.root()).entryInfoList({QStringLiteral("loader.*")}, QDir::Files);
    for (const QFileInfo& log : logs) {
        QRegularExpressionMatchIterator it = loaded.globalMatch(QString::fromLocal8Bit(fileContents(log.filePath())));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            libraries.append(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
        }
        QFile::remove(log.filePath());
    }
    QFile::remove(folder.path(QStringLiteral("out.png")));
    return libraries;
}

bool namesLibrary(const QStringList& libraries, const QString& stem)
{
    return std::any_of(libraries.begin(), libraries.end(),
                       [&](const QString& l) { return QFileInfo(l).fileName().startsWith(stem + QLatin1Char('.')); });
}

// Ghostscript and poppler (with the dozens of libraries they bring) serve
// only EPS and PDF pictures, and Qt's image format plugins only the formats
// Qt does not decode itself: the sample (whose one picture is a PNG) is
// drawn without any of them, and a document with a PDF picture loads
// poppler when the picture is read.
TEST(PreviewStartUp, PictureLibrariesAreLoadedOnlyForThePicturesThatNeedThem)
{
    PreviewTestFolder folder;
    const QStringList plain = librariesLoadedByThumbnailOf(folder, sampleDocumentPath());
    ASSERT_TRUE(namesLibrary(plain, QStringLiteral("libQt6Gui.so"))) << text(plain.join(QLatin1Char(' ')));
    EXPECT_FALSE(namesLibrary(plain, QStringLiteral("libgs.so"))) << text(plain.join(QLatin1Char(' ')));
    EXPECT_FALSE(namesLibrary(plain, QStringLiteral("libpoppler-glib.so"))) << text(plain.join(QLatin1Char(' ')));
    EXPECT_FALSE(namesLibrary(plain, QStringLiteral("libpoppler.so"))) << text(plain.join(QLatin1Char(' ')));
    // Nor does its PNG picture, decoded by Qt itself, need an image format plugin.
    EXPECT_FALSE(std::any_of(plain.begin(), plain.end(), [](const QString& l) { return l.contains(QStringLiteral("/imageformats/")); }))
        << text(plain.join(QLatin1Char(' ')));

    // The sample's picture made a one-page PDF.
    const QString document = folder.expandedSample();
    QFile::remove(document + QStringLiteral("/Images/IMG-0.png"));
    writeFile(document + QStringLiteral("/Images/IMG-0.pdf"),
              "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
              "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
              "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 40 30] >> endobj\n"
              "trailer << /Size 4 /Root 1 0 R >>\n%%EOF\n");
    QByteArray mainXML = fileContents(document + QStringLiteral("/main.xml"));
    mainXML.replace("<extension-hint>png</extension-hint>", "<extension-hint>pdf</extension-hint>");
    writeFile(document + QStringLiteral("/main.xml"), mainXML);
    const QStringList withPDF = librariesLoadedByThumbnailOf(folder, document);
    EXPECT_TRUE(namesLibrary(withPDF, QStringLiteral("libpoppler-glib.so"))) << text(withPDF.join(QLatin1Char(' ')));
    EXPECT_FALSE(namesLibrary(withPDF, QStringLiteral("libgs.so"))) << text(withPDF.join(QLatin1Char(' ')));
}

} // namespace
