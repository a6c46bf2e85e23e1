#include "strikes/tests/StrikeOracleSupport.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "unicode/database/VXUDB.h"

#include <QRegularExpression>

namespace {

struct TextRun {
    const char* font;
    const char* text;
    bool rtl;
};

struct PdfCase {
    const char* name;
    std::vector<TextRun> runs;   // in the order they stand on the line, left to right
    const char* logicalText;
};

// Draws the runs side by side on one line of a one-page PDF.
void drawLine(const std::vector<TextRun>& runs, const QString& path)
{
    auto pdf = pf::GraphicsContext::createPDF(path, 600, 100);
    ASSERT_TRUE(pdf);
    double x = 20;
    for (const TextRun& run : runs) {
        const OracleFont font = oracleFont(run.font);
        ASSERT_TRUE(font.font);
        const QString text = QString::fromUtf8(run.text);
        const ShapedRun shaped = shapeWithHarfBuzz(font, text, 18, run.rtl);
        auto strike = fontStrike(font, shaped, 18, run.rtl, text);
        strike->translateTo(x, 50);
        strike->drawStrike(pdf.get(), {}, VXRenderOptionStrikeMarkup, nullptr);
        x += strike->advance().width;
    }
    ASSERT_TRUE(pdf->finish());
}

class PdfText : public ::testing::TestWithParam<PdfCase> {};

// The runs of a line drawn into a PDF keep their text: poppler reads the
// logical text back, the fonts are embedded as subsets and qpdf finds the
// file sound.
TEST_P(PdfText, LineKeepsItsTextInThePdf)
{
    VXUDB_Initialize();
    const PdfCase& line = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("line.pdf");
    drawLine(line.runs, path);

    const QString extracted = QString::fromUtf8(runProgram("pdftotext", {path, "-"}));
    EXPECT_EQ(pdftotextNormalised(extracted).toStdString(), pdftotextNormalised(QString::fromUtf8(line.logicalText)).toStdString());

    const QStringList fonts = QString::fromUtf8(runProgram("pdffonts", {path})).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(fonts.size(), 3);
    for (const QString& row : fonts.mid(2)) {
        // name (with a subset tag "ABCDEF+"), type, encoding, emb, sub, uni, object, generation
        EXPECT_TRUE(row.contains(QRegularExpression("^[A-Z]{6}\\+"))) << row.toStdString();
        const QStringList columns = row.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6);
        EXPECT_EQ(columns[columns.size() - 5], "yes") << "embedded: " << row.toStdString();
        EXPECT_EQ(columns[columns.size() - 4], "yes") << "subset: " << row.toStdString();
        EXPECT_EQ(columns[columns.size() - 3], "yes") << "to-unicode: " << row.toStdString();
    }
    runProgram("qpdf", {"--check", path});
}

// A cluster of a base and its marks reaches the PDF as one piece of actual
// text. pdftotext places such pieces by their glyphs' positions, so the marks
// may come out before their letter and a word may be cut where a mark stands
// out; the letters in order and every mark must still be there.
TEST(PdfTextPointed, HebrewWithMarksKeepsEveryLetterAndMark)
{
    VXUDB_Initialize();
    QTemporaryDir dir;
    const QString path = dir.filePath("pointed.pdf");
    const QString text = QString::fromUtf8("בְּרֵאשִׁית בָּרָא אֱלֹהִים");
    drawLine({{"NotoSansHebrew-Regular", "בְּרֵאשִׁית בָּרָא אֱלֹהִים", true}}, path);
    const QString extracted = pdftotextNormalised(QString::fromUtf8(runProgram("pdftotext", {path, "-"})));
    const auto split = [](const QString& s, QString* letters, QString* marks) {
        for (QChar c : s) {
            if (c.isMark())
                marks->append(c);
            else if (!c.isSpace())
                letters->append(c);
        }
        std::sort(marks->begin(), marks->end());
    };
    QString expectedLetters, expectedMarks, letters, marks;
    split(text, &expectedLetters, &expectedMarks);
    split(extracted, &letters, &marks);
    EXPECT_EQ(letters.toStdString(), expectedLetters.toStdString());
    EXPECT_EQ(marks.toStdString(), expectedMarks.toStdString());
}

// The fonts' Unicode maps alone give each glyph of a right-to-left word of
// plain letters its character: pdfminer reads the maps (not the actual-text
// spans) and gives the line in the order it is drawn, from the left, with
// the presentation forms a map may hold. Every Syriac letter in its joined
// forms, and Naskh, come back with no U+FFFD.
TEST(PdfTextMaps, EveryGlyphOfAWordOfPlainLettersCarriesItsCharacter)
{
    VXUDB_Initialize();
    struct Case {
        const char* font;
        const char* text;
    };
    const Case cases[] = {
        {"NotoSansSyriac-Regular", "ܫܠܡܐ ܐܒܓܕ ܗܘܙܚ ܛܝܟܠ ܡܢܣܥ ܦܨܩܪ ܫܬܐ"},
        {"NotoSansSyriac-Regular", "ܒܒܒ ܓܓܓ ܟܟܟ ܠܠܠ ܢܢܢ ܥܥܥ ܦܦܦ ܨܨܨ ܩܩܩ ܫܫܫ"},
        {"NotoNaskhArabic-Regular", "مرحبا بالعالم سلام كتاب نحن هنا"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("line.pdf");
        drawLine({{c.font, c.text, true}}, path);
        const QString read = QString::fromUtf8(runProgram(
            "/usr/bin/python3", {"-c", "import sys; from pdfminer.high_level import extract_text; print(extract_text(sys.argv[1]))",
                                 path}));
        EXPECT_FALSE(read.contains(QChar(0xFFFD))) << c.font << ": " << read.toStdString();
        // pdfminer spaces the letters by its own measure: the letters are compared.
        QString letters = read.normalized(QString::NormalizationForm_KC);
        letters.remove(QRegularExpression(QStringLiteral("\\s")));
        QList<uint> drawn = letters.toUcs4();
        std::reverse(drawn.begin(), drawn.end());
        EXPECT_EQ(QString::fromUcs4(reinterpret_cast<const char32_t*>(drawn.constData()), drawn.size()).toStdString(),
                  QString::fromUtf8(c.text).remove(QLatin1Char(' ')).toStdString())
            << c.font;
        // pdftotext, which keeps to the actual text where there is one, reads the line as before.
        EXPECT_EQ(pdftotextNormalised(QString::fromUtf8(runProgram("pdftotext", {path, "-"}))).toStdString(), std::string(c.text))
            << c.font;
    }
}

const PdfCase kPdfCases[] = {
    {"Hebrew", {{"NotoSansHebrew-Regular", "שלום עולם", true}}, "שלום עולם"},
    {"Arabic", {{"NotoNaskhArabic-Regular", "مرحبا بالعالم", true}}, "مرحبا بالعالم"},
    {"Mixed",
     {{"NotoSans-Regular", "Tarsin says ", false}, {"NotoSansHebrew-Regular", "שלום", true},
      {"NotoSans-Regular", " and ", false}, {"NotoNaskhArabic-Regular", "مرحبا", true}},
     "Tarsin says שלום and مرحبا"},
};

INSTANTIATE_TEST_SUITE_P(Lines, PdfText, ::testing::ValuesIn(kPdfCases),
                         [](const ::testing::TestParamInfo<PdfCase>& info) { return std::string(info.param.name); });

} // namespace
