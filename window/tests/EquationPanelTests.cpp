// The equation panel over a typesetter that answers late: OK pressed while
// typesetting runs inserts the latest text's equation for the client it was
// pressed for and for no other, whatever happened to the panel meanwhile.

#include "window/fields/VXEquationPanel.h"

#include "attributes/values/VXImageData.h"
#include "structures/equations/VXEquationTypesetter.h"
#include "structures/objects/VXInlineImage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Answers each request 150 ms late with a small drawing, and "bad" with an
// error at once.
const char* const kLateTypesetter = R"t(
require('readline').createInterface({input: process.stdin}).on('line', (line) => {
  const r = JSON.parse(line);
  if (r.tex === 'bad') { console.log(JSON.stringify({id: r.id, error: 'Undefined control sequence'})); return; }
  const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="20pt" height="10pt"><rect width="20" height="10"/></svg>';
  setTimeout(() => console.log(JSON.stringify({id: r.id, svg, width: 20, height: 10, depth: 2})), 150);
});
)t";

struct RecordingClient : VXEquationPanelClient {
    std::vector<QString> inserted;
    std::vector<QString> set;
    void insertEquationForEquationPanel(VXInlineImage* equation) override { inserted.push_back(equation->equationString()); }
    void setEquationForEquationPanel(VXInlineImage* equation) override { set.push_back(equation->equationString()); }
};

class EquationPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString script = dir_.filePath(QStringLiteral("late.js"));
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kLateTypesetter);
        file.close();
        typesetter_ = std::make_unique<VXEquationTypesetter>(script);
        ASSERT_TRUE(typesetter_->isAvailable());
        panel().setTypesetter(typesetter_.get());
    }
    void TearDown() override
    {
        panel().resignFrontClient(&a_);
        panel().resignFrontClient(&b_);
        settle();
        panel().setTypesetter(nullptr);
    }
    static VXEquationPanel& panel() { return VXEquationPanel::sharedPanel(); }
    static bool waitUntil(const std::function<bool()>& condition)
    {
        QDeadlineTimer deadline(10000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return condition();
    }
    // Until no typesetting runs, and a little beyond for what it posts.
    static void settle()
    {
        waitUntil([] { return !panel().isRendering(); });
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QTemporaryDir dir_;
    std::unique_ptr<VXEquationTypesetter> typesetter_;
    RecordingClient a_;
    RecordingClient b_;
};

} // namespace

TEST_F(EquationPanelTest, OKWhileTypesettingInsertsTheLatestTextForItsClient)
{
    panel().showPanelForInsert(&a_, QString(), 12);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().expression(), QStringLiteral("x+y=z"));
    EXPECT_TRUE(panel().isRendering());
    panel().setExpression(QStringLiteral("\\frac12"));
    panel().okButtonAction();
    EXPECT_TRUE(a_.inserted.empty()) << "inserted before the typesetting ended";
    ASSERT_TRUE(waitUntil([&] { return !a_.inserted.empty(); }));
    settle();
    EXPECT_EQ(a_.inserted, std::vector<QString>{QStringLiteral("\\frac12")});
    EXPECT_TRUE(b_.inserted.empty());
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(EquationPanelTest, NothingReachesAClientThatLeftOrWasReplacedWhileTypesetting)
{
    // Another client takes the panel after OK was pressed for the first.
    panel().showPanelForInsert(&a_, QStringLiteral("a"), 12);
    panel().okButtonAction();
    panel().showPanelForInsert(&b_, QStringLiteral("b"), 12);
    EXPECT_TRUE(panel().isVisible());
    settle();
    EXPECT_TRUE(a_.inserted.empty());
    EXPECT_TRUE(b_.inserted.empty()) << "OK was never pressed for the second client";
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().frontClient(), &b_);

    // The client goes away, or moves its selection, after OK pressed while
    // the text typed last is typeset.
    panel().setExpression(QStringLiteral("b2"));
    ASSERT_TRUE(panel().isRendering());
    panel().okButtonAction();
    panel().resignFrontClient(&b_);
    settle();
    EXPECT_TRUE(b_.inserted.empty());
    EXPECT_FALSE(panel().isVisible());

    panel().showPanelForInsert(&a_, QStringLiteral("c"), 12);
    panel().okButtonAction();
    panel().clientSelectionChanged(&a_);
    settle();
    EXPECT_TRUE(a_.inserted.empty());
    EXPECT_FALSE(panel().isVisible());

    // Cancel: nothing either.
    panel().showPanelForInsert(&a_, QStringLiteral("d"), 12);
    settle();
    panel().cancelButtonAction();
    settle();
    EXPECT_TRUE(a_.inserted.empty());
}

TEST_F(EquationPanelTest, EditingKeepsItsOwnDrawingAgainstALateOneAndSetsTheEquation)
{
    const QByteArray pdf("%PDF-1.4\n%%EOF\n");
    pf::Ref<VXInlineImage> equation = VXInlineImage::initEquationWithPDFDataFormatVersionImageSizeEquationStringFontSizeBaseline(
        pdf, 1, {30, 12}, QStringLiteral("e^x"), 14, 3);
    // A typesetting for an insert is still running when the edit opens.
    panel().showPanelForInsert(&a_, QStringLiteral("slow"), 12);
    panel().showPanelForEditingEquation(&a_, equation.get());
    EXPECT_FALSE(panel().isInsert());
    EXPECT_EQ(panel().expression(), QStringLiteral("e^x"));
    EXPECT_EQ(panel().fontSize(), 14);
    EXPECT_EQ(panel().baseline(), 3);
    settle();
    EXPECT_EQ(panel().expression(), QStringLiteral("e^x"));
    EXPECT_TRUE(panel().pdfData().startsWith("%PDF-1.4")) << "the late drawing replaced the edited one";
    panel().okButtonAction();
    EXPECT_EQ(a_.set, std::vector<QString>{QStringLiteral("e^x")});
    EXPECT_TRUE(a_.inserted.empty());
}

TEST_F(EquationPanelTest, ATypesettingErrorIsShownAndOKGivesNothing)
{
    panel().showPanelForInsert(&a_, QStringLiteral("bad"), 0.5);
    EXPECT_EQ(panel().fontSize(), 1) << "a size below 1 becomes 1";
    settle();
    EXPECT_TRUE(panel().pdfData().isEmpty());
    EXPECT_EQ(panel().message(), QStringLiteral("Undefined control sequence"));
    panel().okButtonAction();
    settle();
    EXPECT_TRUE(a_.inserted.empty());
    EXPECT_TRUE(panel().isVisible());
    // Clearing the text starts nothing and keeps the panel as it was.
    panel().setExpression(QString());
    EXPECT_FALSE(panel().isRendering());
}
