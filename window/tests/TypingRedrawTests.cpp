// What a keystroke draws again in the window, on the offscreen platform:
// the paint events the page views and the document view receive after a key
// sent to the view's widget, against where the edited paragraph's lines
// stand; that a page drawn in parts, and the window after a keystroke or a
// selection change, show the pixels of the page drawn whole; and the input
// method's candidate window at the caret.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/views/VXTextDocumentView.h"

#include "text-editing/typing/VXTextEditor.h"

#include "foundation/strings/VXStringAdditions.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "rendering/page/VXTextShowingPage.h"

#include "platform-ui/testing/UiTestApplication.h"
#include "pf/ui/ScrollView.h"
#include "window/aspect/VXDocumentAspect.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodQueryEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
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
        // The page views come and go as the view scrolls: every paint is
        // heard, and those of the page views made now are kept.
        qApp->installEventFilter(this);
    }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }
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
        for (VXPageView* page : view_.madePageViews()) {
            if (page->nativeWidget() != watched)
                continue;
            const size_t i = page->pageIndex();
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

// A widget drawn whole, as a fresh paint of all of it draws it.
QImage wholeDrawing(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The same widget drawn in bands of the given size, each band a paint of
// its own, put together.
QImage drawingInBands(QWidget* widget, int bandWidth, int bandHeight)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int y = 0; y < widget->height(); y += bandHeight)
        for (int x = 0; x < widget->width(); x += bandWidth)
            painter.drawPixmap(x, y, widget->grab(QRect(x, y, bandWidth, bandHeight)));
    painter.end();
    return image;
}

// The first pixel where two drawings differ, or "" when they are the same.
std::string firstDifference(const QImage& a, const QImage& b, const QRect& area)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16).toStdString();
    return {};
}

// Pixels clearly darker than paper: a page with text on it.
int inkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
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
// The Arabic page's paragraph that ends with its footnote.
const char* const kArabicNoteSentence = "هذه الصفحة مكتوبة باللغة العربية، ولها حاشية في أسفلها.";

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

TEST_F(TypingRedraw, ReturnsBeforeAFootnoteLeaveTheBackgroundAndEveryPageInSightShowsItsWholeDrawing)
{
    // The Arabic page's first paragraph ends with its footnote: each Return
    // pushes the reference, and the note with it, a line down and at last
    // onto the next page. The background behind the pages stays (the page count and
    // the view's place do not change), yet every page in sight, the note's
    // old page and its new one, shows what a fresh drawing of it shows.
    PaintRecorder recorder(view());
    const uint64_t start = offsetOf(QString::fromUtf8(kArabicNoteSentence));
    const QString text = fixture->model()->mainTextString()->string();
    const qsizetype note = text.indexOf(QChar(VXNoteCharacter), qsizetype(start));
    ASSERT_GT(note, 0);
    ASSERT_FALSE(text.mid(qsizetype(start), note - qsizetype(start)).contains(QLatin1Char('\r')))
        << "the footnote is not in the sentence's paragraph";
    const uint64_t reference = uint64_t(note);
    caretAt(start + 10, recorder);
    const auto pageOf = [this](uint64_t offset) {
        VXTextShowingPage* shown =
            pane().renderedPageAtDocumentLocation(VXDocumentTextRange::plainRange(pf::makeRange(offset, 0)).get());
        return shown ? shown->textPageIndex() : ~size_t(0);
    };
    const size_t firstPage = pageOf(reference);
    QWidget* window = view().nativeWidget()->window();
    bool noteMoved = false;
    int backgroundChecked = 0;
    for (int returns = 1; returns <= 80 && !noteMoved; ++returns) {
        const uint64_t pagesBefore = view().pageCount();
        const pf::Rect sightBefore = view().enclosingScrollView()->documentVisibleRect();
        pressKey(view(), Qt::Key_Return, QStringLiteral("\r"));
        paintEverythingAsked();
        ASSERT_EQ(fixture->model()->mainTextString()->string().at(qsizetype(reference) + returns), QChar(VXNoteCharacter));
        noteMoved = pageOf(reference + returns) != firstPage;
        if (view().pageCount() == pagesBefore && view().enclosingScrollView()->documentVisibleRect() == sightBefore) {
            EXPECT_TRUE(recorder.documentView.empty()) << "the background was drawn again after Return " << returns;
            ++backgroundChecked;
        }
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        for (VXPageView* page : view().madePageViews()) {
            QWidget* widget = page->nativeWidget();
            const QRect shown = widget->visibleRegion().boundingRect();
            if (shown.isEmpty())
                continue;
            const QImage onScreen = screen.copy(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
            ASSERT_EQ(firstDifference(onScreen, wholeDrawing(widget), shown), "")
                << "page " << page->pageIndex() << " after Return " << returns;
        }
        recorder.clear();
    }
    EXPECT_TRUE(noteMoved) << "the footnote's reference never left its page";
    EXPECT_GT(backgroundChecked, 0);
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

TEST_F(TypingRedraw, EveryPageDrawnInBandsIsPixelForPixelThePageDrawnWhole)
{
    // A selection over several lines of Hebrew and Arabic: its tint is drawn
    // behind the text of each band too.
    const uint64_t from = offsetOf(QString::fromUtf8(kHebrewSentence)) + 5;
    const uint64_t to = offsetOf(QString::fromUtf8(kArabicSentence)) + 12;
    ASSERT_LT(from, to);
    pane().currentTextEditor()->setSelectedRange(pf::makeRange(from, to - from));
    paintEverythingAsked();
    ASSERT_GT(view().pageCount(), 0u);
    // Bands narrower than a line and shorter than one, and whole rows.
    const struct {
        int width;
        int height;
    } bands[] = {{10000, 7}, {10000, 45}, {61, 10000}, {37, 29}};
    for (size_t i = 0; i < view().pageCount(); ++i) {
        view().scrollToPage(i);
        VXPageView* page = view().getPageViewWithIndex(i);
        paintEverythingAsked();
        QWidget* widget = page->nativeWidget();
        const QImage whole = wholeDrawing(widget);
        ASSERT_GT(inkPixels(whole), 500) << "page " << i << " shows no text";
        for (const auto& band : bands)
            EXPECT_EQ(firstDifference(drawingInBands(widget, band.width, band.height), whole, whole.rect()), "")
                << "page " << i << " in bands of " << band.width << "x" << band.height;
    }
}

TEST_F(TypingRedraw, AfterALetterAndAReturnTheWindowShowsThePageAsDrawnWhole)
{
    // What the window shows is made of the paints since the page was drawn
    // whole; it must be what a fresh drawing of the whole page shows.
    PaintRecorder recorder(view());
    const uint64_t start = offsetOf(QString::fromUtf8(kArabicSentence));
    caretAt(start + 10, recorder);
    const struct {
        int key;
        const char* text;
    } keys[] = {{Qt::Key_X, "ع"}, {Qt::Key_X, "ب"}, {Qt::Key_Return, "\r"}, {Qt::Key_X, "x"}};
    QWidget* window = view().nativeWidget()->window();
    for (const auto& key : keys) {
        pressKey(view(), key.key, QString::fromUtf8(key.text));
        paintEverythingAsked();
        ASSERT_FALSE(recorder.pages.empty()) << "the key drew nothing: " << key.text;
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        // The drawings below are paints too: the pages the key drew, first.
        std::vector<size_t> drawn;
        for (const PaintRecorder::PagePaint& paint : recorder.pages)
            if (std::find(drawn.begin(), drawn.end(), paint.pageIndex) == drawn.end())
                drawn.push_back(paint.pageIndex);
        for (const size_t pageIndex : drawn) {
            QWidget* widget = view().getPageViewWithIndex(pageIndex)->nativeWidget();
            const QRect shown = widget->visibleRegion().boundingRect();
            ASSERT_FALSE(shown.isEmpty());
            const QImage whole = wholeDrawing(widget);
            const QImage onScreen = screen.copy(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
            EXPECT_EQ(firstDifference(onScreen, whole, shown), "")
                << "page " << pageIndex << " after the key " << key.text;
        }
        recorder.clear();
    }
}

TEST_F(TypingRedraw, AfterEachSelectionChangeTheWindowShowsThePagesAsDrawnWhole)
{
    // A range changed into another redraws only around the ends that moved;
    // whatever it leaves undrawn must look as a fresh drawing does. The ends
    // move inside lines, onto a paragraph's end, onto the start of the next
    // paragraph and from the end of a wrapped line into the next line, where
    // the line above gains or loses the tint to its edge.
    PaintRecorder recorder(view());
    const QString text = fixture->model()->mainTextString()->string();
    const uint64_t from = offsetOf(QString::fromUtf8(kHebrewSentence)) + 5;
    const uint64_t to = offsetOf(QString::fromUtf8(kArabicSentence)) + 12;
    const qsizetype paragraphEnd = text.indexOf(QChar(VXParagraphSeparatorCharacter), qsizetype(from));
    ASSERT_GT(paragraphEnd, 0);
    const uint64_t nextParagraph = uint64_t(paragraphEnd) + 1;
    ASSERT_LT(nextParagraph + 3, to);
    // Where a line ends inside a paragraph: the first character from the
    // range's start on that stands lower than the one before it.
    uint64_t lineEnd = 0;
    for (uint64_t at = from + 3; at + 3 < uint64_t(text.size()) && at < from + 4000 && !lineEnd; ++at)
        if (text[qsizetype(at) - 1] != QChar(VXParagraphSeparatorCharacter) &&
            pf::minY(rectOfRange(pf::makeRange(at, 1))) > pf::maxY(rectOfRange(pf::makeRange(at - 1, 1))) - 1)
            lineEnd = at;
    ASSERT_GT(lineEnd, 0u) << "no paragraph of two lines";
    caretAt(from, recorder);
    const pf::Range ranges[] = {
        pf::makeRange(from, to - from),
        pf::makeRange(from, lineEnd - from),
        pf::makeRange(from, lineEnd + 3 - from),
        pf::makeRange(lineEnd, 5),
        pf::makeRange(lineEnd - 2, 7),
        pf::makeRange(from, nextParagraph - from),
        pf::makeRange(from, nextParagraph - 1 - from),
        pf::makeRange(from - 3, nextParagraph + 3 - (from - 3)),
        pf::makeRange(from + 2, to - (from + 2)),
        pf::makeRange(nextParagraph, to - nextParagraph),
        pf::makeRange(to, 0),
        pf::makeRange(from, to - from),
    };
    QWidget* window = view().nativeWidget()->window();
    for (const pf::Range& range : ranges) {
        pane().currentTextEditor()->setSelectedRange(range);
        paintEverythingAsked();
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        int compared = 0;
        for (VXPageView* page : view().madePageViews()) {
            QWidget* widget = page->nativeWidget();
            const QRect shown = widget->visibleRegion().boundingRect();
            if (shown.isEmpty())
                continue;
            ++compared;
            const QImage whole = wholeDrawing(widget);
            const QImage onScreen = screen.copy(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
            EXPECT_EQ(firstDifference(onScreen, whole, shown), "")
                << "page " << page->pageIndex() << " after selecting " << pf::stringFromRange(range).toStdString();
        }
        EXPECT_GT(compared, 0) << "no page in sight";
    }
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
