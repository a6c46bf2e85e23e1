// The start-up of the preview and thumbnail programs: what it registers,
// class by class, and what a reader of the preview sees of it (a justified,
// hyphenated document comes out with lines ending in a hyphen).

#include "extensions/preview/tests/PreviewTestSupport.h"

#include "extensions/preview/startup/VXPreviewStartUp.h"
#include "extensions/sample/SampleDocument.h"

#include "document/flow/VXFlowLayout.h"
#include "foundation/testing/ScopedRegistrations.h"
#include "layout/engine/VXTarsinFlowLayout.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "model/attributes/enums/VXParagraphEnums.h"
#include "model/attributes/fonts/VXCharacterFont.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/attributes/language/VXTextLanguage.h"
#include "model/attributes/enums/VXCharacterEnums.h"
#include "model/structures/indexes/VXIndex.h"
#include "model/structures/notes/VXNote.h"
#include "model/structures/objects/VXImageRenderer.h"
#include "model/structures/soup/VXSoupModelClass.h"
#include "model/structures/story/VXStory.h"
#include "model/text/helpers/VXModelTextHelpers.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"

#include "pf/AttributedString.h"
#include "pf/String.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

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
        ASSERT_TRUE(sampleWriteDocument(hyphenatedMainText, nullptr, document, &error))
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

} // namespace
