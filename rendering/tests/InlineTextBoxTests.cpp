// A text box set in its line: the glyph generation gives it its rendering,
// the line makes room for its frame on the baseline, and its text, laid out
// by the placed renderings' single-frame layout, is drawn inside the frame
// and kept in a PDF, between the words of the line around it.

#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "rendering/tests/PagePixels.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/lines/VXLineStrike.h"
#include "strikes/textboxes/VXTextBoxRendering.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <map>

namespace inline_text_box_tests {

using namespace page_pixels;

constexpr double kLineWidth = 300;
constexpr pf::Size kBoxFrame{120, 40};

class InlineTextBox : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override
    {
        VXPlacedRenderingMaker::installShared();
        VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    }
    void TearDown() override
    {
        VXInlineGlypherMaker::registerMaker(nullptr);
        VXPlacedRenderingMaker::uninstallShared();
    }

    // "ab ", the box holding "Inside", " cd" as one paragraph; its one line, laid out.
    static pf::Ref<VXLineStrike> lineWithBox()
    {
        auto plain = linetest::paragraphAttributes({});
        auto box = VXTextBox::initWithTextFrameSize(
            pf::AttributedString::create(QStringLiteral("Inside"), plain).get(), kBoxFrame);
        box->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(0));   // in the line, not wrapped
        auto withBox = pf::dynamicCast<pf::MutableDictionary>(plain->mutableCopy());
        withBox->setObjectForKey(pf::Ref<pf::Object>(box), kInlineElementObjectKey);
        auto text = pf::MutableAttributedString::create();
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral("ab "), plain).get());
        text->appendAttributedString(pf::AttributedString::create(QString(QChar(0xFFFC)), withBox).get());
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral(" cd\r"), plain).get());
        VXLineProviderParameters parameters;
        parameters.text = text.get();
        auto provider = VXLineProviderImp::initWithParameters(parameters);
        auto engine =
            VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(kLineWidth, provider.get(), nullptr);
        engine->runLayout(nullptr);
        pf::Ref<pf::MutableArray> lines = engine->detacheLines();
        if (!lines || lines->count() != 1)
            return nullptr;
        pf::Ref<VXLineStrike> line(dynamic_cast<VXLineStrike*>(lines->objectAtIndex(0)));
        if (line) {
            line->layout();
            line->translateTo(10, 10);
        }
        return line;
    }

    static VXCGStrike* boxRun(VXLineStrike* line)
    {
        for (const pf::Ref<VXStrike>& child : line->strikes())
            if (auto* run = dynamic_cast<VXCGStrike*>(child.get()); run && dynamic_cast<VXTextBoxRendering*>(run->glypher()))
                return run;
        return nullptr;
    }
};

struct BoxPdfWord {
    double xMin, yMin, xMax, yMax;
};

std::map<QString, BoxPdfWord> wordsOfPdf(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::map<QString, BoxPdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        words[m.captured(5)] = {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                m.captured(4).toDouble()};
    }
    return words;
}

TEST_F(InlineTextBox, TheBoxStandsOnTheBaselineWithItsTextInsideItsFrame)
{
    pf::Ref<VXLineStrike> line = lineWithBox();
    ASSERT_TRUE(line);
    VXCGStrike* run = boxRun(line.get());
    ASSERT_TRUE(run) << "the box is the glyph of its run";
    // The frame with its outline's bleed: half the 1-point outline on each side.
    const pf::Size outer = static_cast<VXTextBoxRendering*>(run->glypher())->boundsWithBleed();
    EXPECT_EQ(outer, (pf::Size{kBoxFrame.width + 1, kBoxFrame.height + 1}));
    EXPECT_DOUBLE_EQ(run->advance().width, outer.width);
    EXPECT_GE(line->lineHeight(), outer.height + line->baseline() - 0.01) << "the line holds the frame";
    // The frame in the image: from the baseline up, where the run stands.
    const pf::Rect frame{{10 + run->origin().x, 10 + line->baseline()}, outer};

    const int width = int(kLineWidth) + 20, height = int(line->lineHeight()) + 20;
    auto image = pf::GraphicsContext::createImage(width, height);
    image->setFillColor(1, 1, 1, 1);
    image->fillRect({{0, 0}, {double(width), double(height)}});
    line->drawStrike(image.get(), {{0, 0}, {double(width), double(height)}}, 0x5, nullptr);
    // The box's text is ink inside the frame, in its upper half where the lines hang.
    int inkInside = 0;
    for (int x = int(frame.origin.x) + 3; x < int(pf::maxX(frame)) - 3; ++x)
        for (int y = int(pf::midY(frame)); y < int(pf::maxY(frame)) - 2; ++y)
            inkInside += surfacePixel(*image, x, y)[0] < 128 ? 1 : 0;
    EXPECT_GT(inkInside, 20);
    // Nothing of the box above its frame.
    for (int x = int(frame.origin.x); x < int(pf::maxX(frame)); ++x)
        EXPECT_GT(surfacePixel(*image, x, int(std::ceil(pf::maxY(frame))) + 1)[0], 200) << x;

    // In a PDF the box's word stands in the frame, between the line's words.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("box.pdf"));
    {
        auto pdf = pf::GraphicsContext::createPDF(path, width, height);
        line->drawStrike(pdf.get(), {{0, 0}, {double(width), double(height)}}, 0x5, nullptr);
        pdf->endPage();
        ASSERT_TRUE(pdf->finish());
    }
    const auto words = wordsOfPdf(path);
    ASSERT_TRUE(words.count(QStringLiteral("Inside")) && words.count(QStringLiteral("ab")) && words.count(QStringLiteral("cd")));
    const BoxPdfWord inside = words.at(QStringLiteral("Inside"));
    const double frameTop = height - pf::maxY(frame), frameBottom = height - frame.origin.y;
    EXPECT_GT(inside.xMin, frame.origin.x);
    EXPECT_LT(inside.xMax, pf::maxX(frame));
    EXPECT_GT(inside.yMin, frameTop);
    EXPECT_LT(inside.yMax, frameBottom);
    EXPECT_LT(words.at(QStringLiteral("ab")).xMax, frame.origin.x);
    EXPECT_GT(words.at(QStringLiteral("cd")).xMin, pf::maxX(frame));
}

} // namespace inline_text_box_tests
