// Page views across a keystroke's flow, on the offscreen platform: a page
// the flow kept shows and answers clicks exactly as a page view made afresh
// for the same page does, whether it kept its rendering (the edit came
// after it) or moved its rendering's offsets (the edit came before it).

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/views/VXTextDocumentView.h"

#include "text-editing/typing/VXTextEditor.h"

#include "text/locations/VXDocumentTextRange.h"
#include "rendering/page/VXTextShowingPage.h"
#include "strikes/base/VXStrikeContainer.h"

#include "platform-ui/testing/UiTestApplication.h"
#include "pf/ui/ScrollView.h"
#include "window/aspect/VXDocumentAspect.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

void keptPagesPaintAll()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void keptPagesTypeLetter(VXTextDocumentView& view, const QString& letter)
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, letter);
    QCoreApplication::sendEvent(view.nativeWidget(), &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, letter);
    QCoreApplication::sendEvent(view.nativeWidget(), &up);
}

void keptPagesPressKey(VXTextDocumentView& view, Qt::Key key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(view.nativeWidget(), &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(view.nativeWidget(), &up);
}

// The pixels of a view's drawing, rows from the top.
std::vector<uint32_t> keptPagesPixels(const pf::ui::View& view)
{
    std::unique_ptr<pf::GraphicsContext> image = view.drawIntoImage();
    cairo_surface_t* surface = cairo_get_target(image->cairoContext());
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
    return pixels;
}

// Six pages of plain paragraphs, no header or footer.
QByteArray keptPagesDocumentRTF()
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0\\fs24 ";
    for (int i = 0; i < 240; ++i)
        rtf += "Paragraph " + QByteArray::number(i) + " says a few words of plain text.\\par ";
    return rtf + "}";
}

class KeptPageView : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        ASSERT_TRUE(doctest::writeBytes(path("Pages.rtf"), keptPagesDocumentRTF()));
        pf::Ref<VXTarsinDocument> document = open(path("Pages.rtf"));
        ASSERT_TRUE(document);
        fixture = std::make_unique<PaneWindowFixture>(document);
        fixture->pane(0).focus();
        ASSERT_GE(view().pageCount(), 5u);
    }
    VXTextDocumentView& view() { return *fixture->pane(0).documentView(); }
    uint64_t offsetOf(const QString& words) const
    {
        const qsizetype at = fixture->model()->mainTextString()->string().indexOf(words);
        EXPECT_GE(at, 0) << words.toStdString();
        return uint64_t(std::max<qsizetype>(at, 0));
    }
    // The page, drawn afresh by a view of its own of the same size, and
    // drawn by its view in the window, pixel for pixel; and every tenth
    // point of it names the same text in both.
    void expectDrawsAndHitTestsAsAFreshView(uint64_t pageIndex)
    {
        VXPageView* kept = view().getPageViewWithIndex(pageIndex);
        ASSERT_TRUE(kept);
        // Beside it in the document view, where points name the same spots.
        auto* fresh = static_cast<VXPageView*>(
            view().addSubview(std::make_unique<VXPageView>(pf::Ref<VXPlannedPage>(kept->pagePlan()), kept->owner())));
        fresh->setIgnoresMouseEvents(true);
        fresh->setFrame(kept->frame());
        fresh->setPageIndex(pageIndex);
        EXPECT_TRUE(keptPagesPixels(*kept) == keptPagesPixels(*fresh)) << "page " << pageIndex << " draws otherwise";
        const pf::Rect frame = kept->frame();
        int named = 0;
        for (double y = 0; y < frame.size.height; y += 10)
            for (double x = 0; x < frame.size.width; x += 10) {
                pf::Ref<VXDocumentTextRange> inKept =
                    kept->documentLocationAtPoint({frame.origin.x + x, frame.origin.y + y});
                pf::Ref<VXDocumentTextRange> inFresh =
                    fresh->documentLocationAtPoint({frame.origin.x + x, frame.origin.y + y});
                ASSERT_EQ(bool(inKept), bool(inFresh)) << x << "," << y;
                if (!inKept)
                    continue;
                ++named;
                ASSERT_TRUE(inKept->isEqual(inFresh.get()))
                    << "page " << pageIndex << " at " << x << "," << y << ": "
                    << inKept->description().toStdString() << " against " << inFresh->description().toStdString();
            }
        EXPECT_GT(named, 100);
        expectFindsTextAsAFreshRendering(static_cast<const VXDocumentPage*>(kept)->documentPageRendering(),
                                         static_cast<const VXDocumentPage*>(fresh)->documentPageRendering());
        fresh->removeFromSuperview();
    }
    // Where the caret and the selection go: for every offset from before
    // the page to after it, the same box at the same place, the same glyph
    // origin and the same selection rectangles up to the next offset.
    static void expectFindsTextAsAFreshRendering(const VXTextShowingPage* kept, const VXTextShowingPage* fresh)
    {
        ASSERT_TRUE(kept && fresh);
        ASSERT_EQ(kept->textPageLogicalOffset(), fresh->textPageLogicalOffset());
        const uint64_t start = kept->textPageLogicalOffset();
        pf::Ref<pf::Array> keptRanges = kept->collectTextRanges();
        pf::Ref<pf::Array> freshRanges = fresh->collectTextRanges();
        ASSERT_EQ(bool(keptRanges), bool(freshRanges));
        if (keptRanges) {
            EXPECT_TRUE(keptRanges->isEqual(freshRanges.get()));
        }
        int found = 0;
        for (uint64_t offset = start > 2 ? start - 2 : 0; offset < start + 4000; ++offset) {
            pf::Ref<VXDocumentTextRange> caret = VXDocumentTextRange::plainRange(pf::makeRange(offset, 0));
            VXAffineTransform keptTransform, freshTransform;
            VXStrikeContainer* inKept = kept->strikeContainerForDocumentTextLocationTransform(caret.get(), &keptTransform);
            VXStrikeContainer* inFresh = fresh->strikeContainerForDocumentTextLocationTransform(caret.get(), &freshTransform);
            ASSERT_EQ(bool(inKept), bool(inFresh)) << "offset " << offset;
            if (!inKept)
                continue;
            ++found;
            ASSERT_EQ(inKept->logicalRange(), inFresh->logicalRange()) << "offset " << offset;
            ASSERT_EQ(keptTransform.tx, freshTransform.tx);
            ASSERT_EQ(keptTransform.ty, freshTransform.ty);
            ASSERT_EQ(inKept->getGlyphOriginAtOffset(offset), inFresh->getGlyphOriginAtOffset(offset)) << offset;
            const auto keptRects = inKept->getSelectionRectsForRangeLeadingEdgeUnifyHeight({offset, 1}, true, true);
            const auto freshRects = inFresh->getSelectionRectsForRangeLeadingEdgeUnifyHeight({offset, 1}, true, true);
            ASSERT_EQ(keptRects, freshRects) << "offset " << offset;
        }
        EXPECT_GT(found, 1000);
    }

    std::unique_ptr<PaneWindowFixture> fixture;
};

TEST_F(KeptPageView, AfterALetterTypedOnAnotherPageAKeptPageDrawsAndAnswersClicksAsAFreshOne)
{
    struct Case {
        const char* editedParagraph;   // where the letter goes
        uint64_t lookedAtPage;
        uint64_t editedPage;
    };
    // The first paragraph is on the first page, the two-hundredth on the
    // fifth or later: the flow takes up again after the pages before it
    // and keeps them.
    const Case cases[] = {
        {"Paragraph 0 says", 2, 0},
        {"Paragraph 200 says", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editedParagraph);
        if (!fixture)
            SetUp();
        VXPageView* page = view().getPageViewWithIndex(c.lookedAtPage);
        ASSERT_TRUE(page);
        VXRenderedPage* before = page->documentPageRendering();
        ASSERT_TRUE(before);
        VXPlannedPage* planBefore = page->pagePlan();
        const uint64_t textLength = fixture->model()->mainTextString()->length();

        const uint64_t at = offsetOf(QString::fromLatin1(c.editedParagraph)) + 4;
        fixture->pane(0).currentTextEditor()->setSelectedRange(pf::makeRange(at, 0));
        keptPagesTypeLetter(view(), QStringLiteral("q"));
        keptPagesPaintAll();
        ASSERT_EQ(fixture->model()->mainTextString()->length(), textLength + 1);

        page = view().getPageViewWithIndex(c.lookedAtPage);
        ASSERT_TRUE(page);
        // The flow kept the page (the same plan, its text where the edit
        // moved it), and the view its rendering.
        EXPECT_EQ(page->pagePlan(), planBefore);
        EXPECT_TRUE(page->hasRendering() && page->documentPageRendering() == before);
        expectDrawsAndHitTestsAsAFreshView(c.lookedAtPage);
        // And the edited page too.
        expectDrawsAndHitTestsAsAFreshView(c.editedPage);
        fixture.reset();
    }
}

// The pane's view holds none of the pages it shows, so each flow's array
// takes the kept pages over from the old one; the view reads only what the
// flows between its reloads told it changed, and every page view it made
// shows the model's page of its index, as after a reload from scratch.
TEST_F(KeptPageView, TheWindowHoldsNoOldPagesAndItsPageViewsFollowEveryFlow)
{
    const pf::Array* pages = fixture->model()->plannedPages();
    const uint64_t pagesBefore = pages->count();
    // (a Return near the start moves every later line: that flow keeps no page to hand over)
    auto expectViewsShowTheModelsPages = [&](const std::string& step, bool pagesKept = false) {
        SCOPED_TRACE(step);
        pages = fixture->model()->plannedPages();
        if (pagesKept)
            EXPECT_TRUE(fixture->model()->lastFlowTookOldPages()) << "something still holds the old pages";
        ASSERT_EQ(view().pageCount(), pages->count());
        uint64_t made = 0;
        for (uint64_t i = 0; i < pages->count(); ++i)
            if (VXPageView* page = view().pageViewIfMade(i)) {
                ++made;
                EXPECT_EQ(page->pagePlan(), pages->objectAtIndex(i)) << "page " << i;
                EXPECT_EQ(page->pageIndex(), i);
            }
        EXPECT_GT(made, 0u);
    };
    auto placeCaret = [&](uint64_t at) { fixture->pane(0).currentTextEditor()->setSelectedRange(pf::makeRange(at, 0)); };
    const uint64_t first = offsetOf(QStringLiteral("Paragraph 1 says")) + 4;
    const uint64_t early = offsetOf(QStringLiteral("Paragraph 3 says")) + 4;
    const uint64_t late = offsetOf(QStringLiteral("Paragraph 200 says")) + 4;
    view().getPageViewWithIndex(pagesBefore - 1);
    placeCaret(late);
    keptPagesTypeLetter(view(), QStringLiteral("q"));
    keptPagesPaintAll();
    expectViewsShowTheModelsPages("a letter on a late page", true);
    // Returns early push every later line down until a page is added.
    placeCaret(early);
    uint64_t returns = 0;
    while (pages->count() == pagesBefore && returns < 80) {
        keptPagesPressKey(view(), Qt::Key_Return, QStringLiteral("\r"));
        keptPagesPaintAll();
        expectViewsShowTheModelsPages("return " + std::to_string(++returns));
    }
    ASSERT_EQ(pages->count(), pagesBefore + 1) << "the returns added no page";
    view().getPageViewWithIndex(pages->count() - 1);
    placeCaret(late + returns);
    keptPagesTypeLetter(view(), QStringLiteral("r"));
    keptPagesPaintAll();
    expectViewsShowTheModelsPages("a letter on a late page, one page more", true);
    placeCaret(early + returns);
    for (uint64_t i = 0; i < returns; ++i) {
        keptPagesPressKey(view(), Qt::Key_Backspace, QString());
        keptPagesPaintAll();
        expectViewsShowTheModelsPages("backspace " + std::to_string(i + 1));
    }
    EXPECT_EQ(pages->count(), pagesBefore);
    placeCaret(first);
    keptPagesTypeLetter(view(), QStringLiteral("s"));
    keptPagesPaintAll();
    expectViewsShowTheModelsPages("a letter on the first page", true);
    expectDrawsAndHitTestsAsAFreshView(0);
    expectDrawsAndHitTestsAsAFreshView(4);
}

} // namespace
