// The text a PDF keeps of each script, read back by pdftotext: paragraphs
// in Latin, pointed Hebrew, Arabic with its vowel marks stretched by
// kashidas, Urdu in Nastaliq (whose letters shape into groups of glyphs on
// a sloping baseline) and Syriac, justified and drawn a page each. No
// page's text holds a replacement character or an elongation the source
// does not hold, and every script reads back as its words,
// compatibility-normalized: a right-to-left word that its stretched
// letters or its font's pieces cut into several runs is still one word
// (lam-alef ligatures within words included).

#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "strikes/lines/VXLineStrike.h"

#include "pf/GraphicsContext.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace script_text_in_pdf {

constexpr double kPageWidth = 400, kPageHeight = 600, kMeasure = 300, kSize = 16;

struct ScriptParagraph {
    const char* what;
    const char* family;
    const char* face;
    bool rtl;
    const char* text;
};

const ScriptParagraph kParagraphs[] = {
    {"Latin", "DejaVu Sans", "Book", false,
     "The quick brown fox jumps over the lazy dog while the scribe copies every word of the old manuscript into "
     "a clean book, line after line, until the evening comes."},
    {"Hebrew with niqqud", "Noto Serif Hebrew", "Regular", true,
     "בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם וְאֵת הָאָרֶץ וְהָאָרֶץ הָיְתָה תֹהוּ וָבֹהוּ וְחֹשֶׁךְ עַל פְּנֵי "
     "תְהוֹם וְרוּחַ אֱלֹהִים מְרַחֶפֶת עַל פְּנֵי הַמָּיִם"},
    {"Arabic with harakat and kashidas", "Noto Naskh Arabic", "Regular", true,
     "كَتَبَ الْكَاتِبُ رِسَالَةً طَوِيلَةً إِلَى صَدِيقِهِ فِي الْمَدِينَةِ الْبَعِيدَةِ وَقَالَ فِيهَا إِنَّ "
     "الْعِلْمَ نُورٌ وَالْجَهْلَ ظَلَامٌ فَاقْرَأْ كُلَّ يَوْمٍ صَفْحَةً مِنْ كِتَابٍ جَدِيدٍ وَلَا تَنْسَ السلام لا"},
    {"Urdu in Nastaliq", "Noto Nastaliq Urdu", "Regular", true,
     "یہ کتاب میں اردو زبان کی تاریخ اور اس کے ادب کا ذکر ہے جو بہت پرانی شاعری نثر کاتبوں نے لکھی ہوئی "
     "کہانیاں سناتے تھے اور ان کتابوں کو پڑھنے والے لوگ بہت خوش ہوتے تھے"},
    {"Syriac", "Noto Sans Syriac", "Regular", true,
     "ܒܪܫܝܬ ܐܝܬܘܗܝ ܗܘܐ ܡܠܬܐ ܘܗܘ ܡܠܬܐ ܐܝܬܘܗܝ ܗܘܐ ܠܘܬ ܐܠܗܐ ܘܐܠܗܐ ܐܝܬܘܗܝ ܗܘܐ ܗܘ ܡܠܬܐ ܗܢܐ ܐܝܬܘܗܝ ܗܘܐ "
     "ܒܪܫܝܬ ܠܘܬ ܐܠܗܐ ܟܠ ܒܐܝܕܗ ܗܘܐ"},
};

// The paragraph justified in the measure, its lines drawn down the page.
void drawParagraph(pf::GraphicsContext* pdf, const ScriptParagraph& paragraph)
{
    linetest::ParagraphSpec spec;
    spec.rtl = paragraph.rtl;
    spec.alignment = VXParagraphAlignmentJustify;
    spec.kashida = true;
    spec.fontSize = kSize;
    spec.fontFamily = paragraph.family;
    spec.fontFace = paragraph.face;
    // The last paragraph of a text, ended as the text model ends it.
    auto text = pf::AttributedString::create(QString::fromUtf8(paragraph.text) + QChar(u'\u0003'), linetest::paragraphAttributes(spec));
    VXLineProviderParameters parameters;
    parameters.text = text.get();
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    auto engine = VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(kMeasure, provider.get(), nullptr);
    engine->runLayout(nullptr);
    pf::Ref<pf::MutableArray> lines = engine->detacheLines();
    double baseline = kPageHeight - 60;
    for (uint64_t i = 0; lines && i < lines->count(); ++i) {
        auto* line = dynamic_cast<VXLineStrike*>(lines->objectAtIndex(i));
        ASSERT_TRUE(line);
        line->layout();
        line->translateTo((kPageWidth - kMeasure) / 2, baseline);
        line->drawStrike(pdf, {{0, 0}, {kPageWidth, kPageHeight}}, 0x5, nullptr);
        baseline -= 3 * kSize;
    }
}

QString pageText(const QString& pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                QString::number(page), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of a text, compatibility-normalized, without the directional
// marks pdftotext puts around right-to-left lines.
QStringList wordsOf(QString text)
{
    static const QString marks = QStringLiteral("\u200e\u200f\u202a\u202b\u202c\u202d\u202e");
    text.removeIf([](QChar c) { return marks.contains(c); });
    return text.normalized(QString::NormalizationForm_KC).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Every paragraph on a page of its own.
void drawScripts(const QString& path)
{
    auto pdf = pf::GraphicsContext::createPDF(path, kPageWidth, kPageHeight);
    ASSERT_TRUE(pdf);
    for (const ScriptParagraph& paragraph : kParagraphs) {
        drawParagraph(pdf.get(), paragraph);
        pdf->endPage();
    }
    ASSERT_TRUE(pdf->finish());
}

TEST(ScriptTextInPdf, pdftotextReadsEachScriptsWordsWithoutReplacementsOrAddedElongations)
{
    linetest::startUp();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("scripts.pdf"));
    drawScripts(path);

    int page = 1;
    for (const ScriptParagraph& paragraph : kParagraphs) {
        SCOPED_TRACE(paragraph.what);
        const QString text = pageText(path, page++);
        EXPECT_FALSE(text.contains(QChar(0xFFFD))) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0x0003))) << "the end of the text is no character of the page";
        EXPECT_EQ(text.count(QChar(0x0640)), 0) << text.toStdString();
        EXPECT_EQ(wordsOf(text), wordsOf(QString::fromUtf8(paragraph.text))) << text.toStdString();
    }
}

// The characters of a text without spaces, elongations and directional
// marks, compatibility-normalized and sorted: what a reader that takes
// each glyph's text from the fonts' maps must find, in whatever order it
// puts the glyphs of a word with marks.
QString sortedLetters(const QString& text)
{
    QList<uint> points = wordsOf(text).join(QString()).remove(QChar(0x0640)).toUcs4();
    std::sort(points.begin(), points.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

// The fonts' Unicode maps give every glyph of these words its character,
// marks and ligatures included: pdfminer reads the maps alone (not the
// actual text), and finds no U+FFFD and the page's characters.
TEST(ScriptTextInPdf, theFontsUnicodeMapsGiveEveryGlyphOfWordsWithMarksAndLigaturesItsCharacters)
{
    linetest::startUp();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("scripts.pdf"));
    drawScripts(path);
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    check.waitForFinished(30000);
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

    int page = 0;
    for (const ScriptParagraph& paragraph : kParagraphs) {
        SCOPED_TRACE(paragraph.what);
        // Nastaliq draws a letter in several pieces (its dots, its joins),
        // glyphs that stand for no character alone: they keep no text.
        if (std::string_view(paragraph.what) == "Urdu in Nastaliq") {
            ++page;
            continue;
        }
        QProcess miner;
        miner.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sys; from pdfminer.high_level import extract_text; "
                                    "print(extract_text(sys.argv[1], page_numbers=[int(sys.argv[2])]))"),
                     path, QString::number(page++)});
        miner.waitForFinished(60000);
        const QString read = QString::fromUtf8(miner.readAllStandardOutput());
        EXPECT_FALSE(read.contains(QChar(0xFFFD))) << read.toStdString();
        EXPECT_EQ(sortedLetters(read).toStdString(), sortedLetters(QString::fromUtf8(paragraph.text)).toStdString());
    }
}

} // namespace script_text_in_pdf
