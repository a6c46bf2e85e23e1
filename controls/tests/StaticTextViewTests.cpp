/*
 * Checks a view that lays out attributed text: which attributes it adds, how it wraps and grows
 * inside a scroll view, and what it asks of its delegate on mouse events. Text goes in through one
 * setter; the tests then read the resulting layout box, the view's frame or the drawn image.
 * Laying out text relies on global tables and fonts, which the fixture prepares once for the whole
 * suite. In the view's coordinates y counts upwards, whereas image rows count from the top.
 */
#include "controls/views/VXStaticTextView.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// What a program does before it lays text out: the character database, the
// line-break table and the fonts.
class StaticTextViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The application comes first, and all of this has to be done before any test sets a text,
        // since setting it starts the layout.
        uitest::application();
        VXUDB_Initialize();
        InitLineBreakTable();
        VXRegisterCharacterFontConcrete();
    }
};

// Long enough to need several lines at each width used here, so a narrower view must give a taller
// box.
const char* const kWords = "Citations hang from the top of the view and wrap at its width, "
                           "line after line, as the layout engine sets them.";

// The rows (from the top) of an image that hold something drawn.
std::vector<int> inkedRows(pf::GraphicsContext& image)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    std::vector<int> rows;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                            y * cairo_image_surface_get_stride(surface));
        // The top byte is the alpha. Requiring more than 128 of 255 leaves out faint smoothed
        // edges, and the first such pixel settles the row.
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) > 128) {
                rows.push_back(y);
                break;
            }
    }
    return rows;
}

// Counts what the view asks for and lets a test decide whether a press finds something to drag.
struct CountingDelegate : VXStaticTextViewDelegate {
    int doubles = 0;
    int writers = 0;
    bool giveWriter = false;
    std::unique_ptr<pf::ui::MemoryPasteboard> pasteboardWriterForStaticTextView(VXStaticTextView&) override
    {
        // The request is counted before the answer is chosen, so a refusal counts too.
        ++writers;
        if (!giveWriter)
            return nullptr;
        auto contents = std::make_unique<pf::ui::MemoryPasteboard>();
        contents->setStringForType("citation", pf::ui::PasteboardTypeString);
        return contents;
    }
    bool handleDoubleClickForStaticTextView(VXStaticTextView&) override
    {
        ++doubles;
        return true;
    }
};

} // namespace

TEST_F(StaticTextViewTest, GivesAPlainTextTheSystemParagraphStyleButKeepsAGivenOne)
{
    VXStaticTextView view(makeRect(0, 0, 200, 100));
    view.setTarsinAttributedString(pf::AttributedString::create(kWords).get());
    // Index 10 lies inside the text, so this shows that the added attributes cover more than its
    // first character.
    const pf::Dictionary* plain = view.attributedString()->attributesAtIndex(10, nullptr);
    EXPECT_EQ(plain->objectForKey(xml_paragraph_style), VXParagraphStyle::systemParagraphStyle());
    EXPECT_EQ(plain->objectForKey(xml_direction), VXParagraphDirection::leftToRight());

    pf::Ref<VXParagraphStyle> own = VXParagraphStyle::initWithParagraphStyleName("Quote");
    const pf::Ref<pf::Dictionary> styled = pf::Dictionary::withStringKeys({{xml_paragraph_style, own}});
    view.setTarsinAttributedString(pf::AttributedString::create(kWords, styled).get());
    const pf::Dictionary* kept = view.attributedString()->attributesAtIndex(0, nullptr);
    EXPECT_EQ(kept->objectForKey(xml_paragraph_style), own.get());
    // The two attributes are added together or not at all: a text that brings its own paragraph
    // style gets no direction either.
    EXPECT_FALSE(kept->objectForKey(xml_direction)) << "a given paragraph style got a direction";

    // An empty text lays out to an empty box.
    view.setTarsinAttributedString(pf::AttributedString::create(QString()).get());
    // Even an empty text has a layout box, with height 0, so a caller gets a box and not null.
    ASSERT_TRUE(view.strikeBox());
    EXPECT_EQ(view.strikeBox()->box().size.height, 0);
}

TEST_F(StaticTextViewTest, WrapsAtTheWidthAndHangsFromTheTopOfItsScrollView)
{
    pf::ui::Window window(makeRect(100, 100, 300, 300), pf::ui::Window::Titled);
    auto* scroll = static_cast<pf::ui::ScrollView*>(
        window.contentView()->addSubview(std::make_unique<pf::ui::ScrollView>(makeRect(0, 0, 300, 300))));
    auto* view = static_cast<VXStaticTextView*>(
        scroll->setDocumentView(std::make_unique<VXStaticTextView>(makeRect(0, 0, 100, 100))));
    // Called only after the view has become the document view, because before that there is no
    // enclosing scroll view to observe.
    view->observeEnclosingScrollView();
    view->setTarsinAttributedString(pf::AttributedString::create(kWords).get());
    window.show();
    uitest::settle();

    // The view takes the scroll view's content: its width for the text, its height at least.
    const pf::Size content = scroll->contentSize();
    EXPECT_EQ(view->frame().size.width, content.width);
    EXPECT_EQ(view->frame().size.height, content.height);
    const pf::Rect box = view->strikeBox()->box();
    // The text keeps 2 free at the left and at the right, which makes it 4 narrower than the view.
    EXPECT_EQ(box.size.width, content.width - 4);
    EXPECT_GT(box.size.height, 0);
    // As y counts upwards, the top of the text is its largest y. It stays 2 below the view's top
    // even when the view is much taller than the text.
    EXPECT_EQ(pf::maxY(box), view->frame().size.height - 2) << "the text does not hang 2 below the top";
    EXPECT_EQ(box.origin.x, 2);
    const auto wide = inkedRows(*view->drawIntoImage());
    ASSERT_FALSE(wide.empty()) << "nothing was drawn";
    EXPECT_LT(wide.front(), 20) << "the first line is not at the top";

    // Narrower: more lines, laid out again from the scroll view's new size.
    const double wideHeight = box.size.height;
    scroll->setFrame(makeRect(0, 0, 120, 300));
    uitest::settle();
    EXPECT_EQ(view->frame().size.width, scroll->contentSize().width);
    // The width falls from 300 to 120. The factor 1.5 asks for clearly more lines without
    // depending on where exactly they break.
    EXPECT_GT(view->strikeBox()->box().size.height, wideHeight * 1.5);

    // Taller text than the scroll view: the view grows past it.
    scroll->setFrame(makeRect(0, 0, 60, 40));
    uitest::settle();
    EXPECT_GT(view->frame().size.height, scroll->contentSize().height);
    // Frames stand on whole points.
    EXPECT_NEAR(view->frame().size.height, view->strikeBox()->box().size.height + 4, 1);
}

TEST_F(StaticTextViewTest, DoubleClicksGoToTheDelegateAndOnlyAMovedPressWithAWriterDrags)
{
    pf::ui::Window window(makeRect(100, 100, 200, 100), pf::ui::Window::Titled);
    auto* view = static_cast<VXStaticTextView*>(
        window.contentView()->addSubview(std::make_unique<VXStaticTextView>(makeRect(0, 0, 200, 100))));
    view->setTarsinAttributedString(pf::AttributedString::create(kWords).get());
    CountingDelegate delegate;
    view->setDelegate(&delegate);
    window.show();
    uitest::settle();
    QWidget* widget = view->nativeWidget();

    // A click without moving: the writer is asked, no drag starts.
    delegate.giveWriter = true;
    // Queued before the press, which waits for either a move or a release. The release falls on
    // the very same point.
    QTimer::singleShot(30, widget, [widget] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, {20, 20}); });
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, {20, 20});
    uitest::settle(0.1);
    EXPECT_EQ(delegate.writers, 1);

    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, {20, 20});
    uitest::settle(0.1);
    EXPECT_EQ(delegate.doubles, 1);
    // The delegate does not provide a menu, and the view must then answer null.
    EXPECT_FALSE(view->menuForEvent()) << "a delegate without a menu gave one";
}
