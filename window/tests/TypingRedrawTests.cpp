// What a keystroke draws again in the window, on the offscreen platform:
// the paint events the page views and the document view receive after a key
// sent to the view's widget, against where the edited paragraph's lines
// stand; and the input method's candidate window at the caret.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/views/VXTextDocumentView.h"

#include "editing/text/typing/VXTextEditor.h"

#include "model/text/locations/VXDocumentTextRange.h"
#include "rendering/pages/page/VXTextShowingPage.h"

#include "platform/ui/testing/UiTestApplication.h"
#include "pf/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QWidget>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// The parts of the page views and of the document view painted, in the
// document view's space (flipped, as the widgets are).
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(VXTextDocumentView& view) : view_(view)
    {
        view.nativeWidget()->installEventFilter(this);
        for (VXPageView* page : view.pageViews())
            page->nativeWidget()->installEventFilter(this);
    }
    ~PaintRecorder() override
    {
        view_.nativeWidget()->removeEventFilter(this);
        for (VXPageView* page : view_.pageViews())
            page->nativeWidget()->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const QRegion region = static_cast<QPaintEvent*>(event)->region();
        if (watched == view_.nativeWidget()) {
            for (const QRect& r : region)
                documentView.push_back(pf::makeRect(r.x(), r.y(), r.width(), r.height()));
            return false;
        }
        for (size_t i = 0; i < view_.pageViews().size(); ++i) {
            VXPageView* page = view_.pageViews()[i];
            if (page->nativeWidget() != watched)
                continue;
            for (const QRect& r : region)
                pages.push_back({i, pf::offsetRect(pf::makeRect(r.x(), r.y(), r.width(), r.height()),
                                                   page->frame().origin.x, page->frame().origin.y)});
        }
        return false;
    }
    void clear()
    {
        pages.clear();
        documentView.clear();
    }

    struct PagePaint {
        size_t pageIndex;
        pf::Rect rect;
    };
    std::vector<PagePaint> pages;
    std::vector<pf::Rect> documentView;

private:
    VXTextDocumentView& view_;
};

// Every paint the window has asked for, done.
void paintEverythingAsked()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void pressKey(VXTextDocumentView& view, int key, const QString& text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(view.nativeWidget(), &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(view.nativeWidget(), &up);
}

class TypingRedraw : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        ASSERT_TRUE(document);
        fixture = std::make_unique<PaneWindowFixture>(document);
        pane().focus();
    }
    VXDocumentAspect& pane() { return fixture->pane(0); }
    VXTextDocumentView& view() { return *pane().documentView(); }
    uint64_t offsetOf(const QString& words) const
    {
        const qsizetype at = fixture->model()->mainTextString()->string().indexOf(words);
        EXPECT_GE(at, 0) << words.toStdString();
        return uint64_t(std::max<qsizetype>(at, 0));
    }
    // The caret at the offset, its page at the top of the pane, everything
    // drawn; then only what follows is recorded.
    void caretAt(uint64_t offset, PaintRecorder& recorder)
    {
        pane().currentTextEditor()->setSelectedRange(pf::makeRange(offset, 0));
        pf::Ref<VXDocumentTextRange> caret = VXDocumentTextRange::plainRange(pf::makeRange(offset, 0));
        VXTextShowingPage* shown = pane().renderedPageAtDocumentLocation(caret.get());
        ASSERT_TRUE(shown);
        view().scrollToPage(shown->textPageIndex());
        paintEverythingAsked();
        recorder.clear();
    }
    // The main-text range's rectangle in the document view.
    pf::Rect rectOfRange(pf::Range range)
    {
        pf::Ref<VXDocumentTextRange> location = VXDocumentTextRange::plainRange(range);
        return view().boundingRectForLocation(location.get(), nullptr, true);
    }

    std::unique_ptr<PaneWindowFixture> fixture;
};

const char* const kHebrewSentence = "בטבלה שבעמוד הקודם יש ברכה בכל אחת משלוש השפות.";
const char* const kArabicSentence = "يُكتب النص العربي من اليمين إلى اليسار، مثل العبرية.";

TEST_F(TypingRedraw, ALetterTypedInAParagraphRedrawsOnlyThatParagraphsLines)
{
    PaintRecorder recorder(view());
    const QString sentence = QString::fromUtf8(kHebrewSentence);
    const uint64_t start = offsetOf(sentence);
    caretAt(start + 10, recorder);
    pressKey(view(), Qt::Key_X, QStringLiteral("ש"));
    paintEverythingAsked();
    ASSERT_EQ(fixture->model()->mainTextString()->string().mid(int(start), 11), sentence.left(10) + QStringLiteral("ש"));

    const pf::Rect lines = view().currTypingParagraphRect(true);
    ASSERT_FALSE(pf::rectIsNull(lines));
    ASSERT_FALSE(recorder.pages.empty()) << "the keystroke drew nothing";
    // The caret's old and new places lie on the lines; each is redrawn with
    // a few pixels around it.
    const pf::Rect allowed = pf::insetRect(lines, -4, -4);
    for (const PaintRecorder::PagePaint& paint : recorder.pages)
        EXPECT_TRUE(pf::rectContainsRect(allowed, paint.rect))
            << "page " << paint.pageIndex << " painted " << pf::stringFromRect(paint.rect).toStdString()
            << " beyond the paragraph's lines " << pf::stringFromRect(lines).toStdString();
    EXPECT_TRUE(recorder.documentView.empty()) << "the background behind the pages was drawn again";
}

TEST_F(TypingRedraw, AReturnRedrawsItsPageFromTheParagraphDownAndLeavesTheLinesAbove)
{
    PaintRecorder recorder(view());
    const QString sentence = QString::fromUtf8(kArabicSentence);
    const uint64_t start = offsetOf(sentence);
    // A line above the paragraph on the same page.
    const QString text = fixture->model()->mainTextString()->string();
    const uint64_t title = uint64_t(text.lastIndexOf(QString::fromUtf8("العربية"), qsizetype(start)));
    const pf::Rect above = rectOfRange(pf::makeRange(title, 7));
    const pf::Rect paragraphBefore = rectOfRange(pf::makeRange(start, uint64_t(sentence.size())));
    ASSERT_GT(above.size.height, 4) << pf::stringFromRect(above).toStdString();
    ASSERT_LE(pf::maxY(above), pf::minY(paragraphBefore) + 0.5);
    ASSERT_EQ(view().pageViewAtLocalPoint({pf::midX(above), pf::midY(above)}, true),
              view().pageViewAtLocalPoint({pf::midX(paragraphBefore), pf::midY(paragraphBefore)}, true));
    caretAt(start + 10, recorder);
    pressKey(view(), Qt::Key_Return, QStringLiteral("\r"));
    paintEverythingAsked();
    ASSERT_EQ(fixture->model()->mainTextString()->string().mid(int(start) + 10, 1), QStringLiteral("\r"));

    ASSERT_FALSE(recorder.pages.empty()) << "the Return drew nothing";
    for (const PaintRecorder::PagePaint& paint : recorder.pages)
        // Antialiased edges reach a few pixels over the lines' own boxes.
        EXPECT_FALSE(pf::rectIntersectsRect(paint.rect, pf::insetRect(above, 0, 3)))
            << "the line above was drawn again: " << pf::stringFromRect(paint.rect).toStdString();
    // What moved is drawn: the paragraph's second half, now a paragraph of
    // its own below.
    const pf::Rect moved = rectOfRange(pf::makeRange(start + 11, uint64_t(sentence.size()) - 10));
    ASSERT_GT(moved.size.height, 4);
    bool covered = false;
    for (const PaintRecorder::PagePaint& paint : recorder.pages)
        covered = covered || pf::rectContainsRect(paint.rect, pf::insetRect(moved, 1, 1));
    EXPECT_TRUE(covered) << "the moved line " << pf::stringFromRect(moved).toStdString() << " was not drawn again";
}

TEST_F(TypingRedraw, TypingInAParagraphWithACommentRedrawsThePagesInSight)
{
    // A comment's bubble may move with the text: the whole page is drawn.
    PaintRecorder recorder(view());
    const uint64_t start = offsetOf(QStringLiteral("This page is written in English."));
    caretAt(start + 5, recorder);
    pressKey(view(), Qt::Key_X, QStringLiteral("x"));
    paintEverythingAsked();
    pf::Rect painted = pf::nullRect();
    for (const PaintRecorder::PagePaint& paint : recorder.pages)
        painted = pf::rectUnion(painted, paint.rect);
    VXPageView* page = view().pageViewAtLocalPoint({pf::midX(painted), pf::midY(painted)}, true);
    ASSERT_TRUE(page);
    EXPECT_TRUE(pf::rectContainsRect(painted, pf::rectIntersection(page->frame(), view().enclosingScrollView()->documentVisibleRect())));
}

TEST_F(TypingRedraw, TheCandidateWindowStandsAtTheCaret)
{
    const uint64_t start = offsetOf(QString::fromUtf8(kHebrewSentence));
    PaintRecorder recorder(view());
    caretAt(start + 10, recorder);
    QInputMethodQueryEvent query(Qt::ImCursorRectangle);
    QCoreApplication::sendEvent(view().nativeWidget(), &query);
    const QRectF onWidget = query.value(Qt::ImCursorRectangle).toRectF();
    // The caret's rectangle as the view finds it, in the widget's space.
    const pf::Rect caret = rectOfRange(pf::makeRange(start + 10, 0));
    ASSERT_GT(caret.size.height, 4);
    EXPECT_NEAR(onWidget.x(), caret.origin.x, 1.5);
    EXPECT_NEAR(onWidget.y(), caret.origin.y, 1.5);
    EXPECT_NEAR(onWidget.height(), caret.size.height, 1.5);
    // On the screen, as the input method places its window.
    const pf::Rect onScreen = view().firstRectForCharacterRange(pf::makeRange(start + 10, 0), nullptr);
    const QPoint global = view().nativeWidget()->mapToGlobal(onWidget.topLeft().toPoint());
    EXPECT_NEAR(onScreen.origin.x, global.x(), 1.5);
}

} // namespace
