// The overlay over a header or footer being edited in place, on the
// offscreen platform: the height its grip gives (snapping, Shift, below
// zero), the overflow mark, and in a document's window: entering the first
// page's header shows it there only, a drag of the grip sets the header's
// height, a double click fits it, accept leaves the header and reject
// hides it.

#include "foundation/undo/VXIdleBeatManager.h"
#include "foundation/undo/VXUndoManager.h"
#include "window/fields/VXHooterEditingOverlay.h"

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"
#include "window/views/VXTextDocumentView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/editing/VXString.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "window/pages/VXPageView.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "controls/buttons/VXBlockBasedButton.h"

#include "pf/ui/PopUpButton.h"
#include "pf/ui/View.h"
#include "window/aspect/VXDocumentAspect.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

struct RecordingOwner : VXHooterEditingOverlayOwner {
    void setHooterOverrideHeightAutoHeight(double h, bool a) override
    {
        height = h;
        autoHeight = a;
        ++heights;
    }
    double fittingHooterHeight() override { return fitting; }
    void acceptHooter() override { ++accepted; }
    void rejectHooter() override { ++rejected; }
    void performHooterInsertAction(const QString& action, const QString& argument) override
    {
        insertions << action + argument;
    }
    QStringList insertions;
    double fitting = 40;
    double height = -1;
    bool autoHeight = false;
    int heights = 0, accepted = 0, rejected = 0;
};

struct DragCase {
    const char* name;
    bool header;
    double lineMovesBy;   // view points, upwards
    bool maySnap;
    double height;
    bool autoHeight;
};

class HooterOverlayHeight : public ::testing::TestWithParam<DragCase> {};

// A box of 60 page points at 200 %, 100 view points up from the bottom:
// moving the line away from the box makes it taller, through it shorter.
TEST_P(HooterOverlayHeight, TheLineAtAPointGivesTheHeightInWholePagePoints)
{
    uitest::application();
    const DragCase c = GetParam();
    pf::ui::View view(pf::makeRect(0, 0, 600, 800));
    RecordingOwner owner;
    VXHooterEditingOverlay overlay(&view, &owner);
    const pf::Rect box = pf::makeRect(50, 100, 400, 120);
    overlay.setIsHeaderHooterRectScale(c.header, box, 2);
    const pf::Point line = overlay.border().referencePoint();
    EXPECT_DOUBLE_EQ(line.y, c.header ? 99.5 : 220.5) << "the line lies on the edge facing the page's text";
    overlay.sendHooterBorderChangeWithReferencePointMaySnap({line.x, line.y + c.lineMovesBy}, c.maySnap);
    EXPECT_EQ(owner.height, c.height);
    EXPECT_EQ(owner.autoHeight, c.autoHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HooterOverlayHeight,
    ::testing::Values(DragCase{"HeaderDownGrows", true, -20, true, 70, false},
                      DragCase{"FooterUpGrows", false, 20, true, 70, false},
                      DragCase{"HeaderUpShrinks", true, 30, true, 45, false},
                      DragCase{"WithinThreePointsSnapsToTheText", true, 34, true, 40, true},
                      DragCase{"ShiftPlacesItExactly", true, 34, false, 43, false},
                      DragCase{"FourPointsAwayDoesNotSnap", true, 32, true, 44, false},
                      DragCase{"HalfPointsRoundAwayFromZero", false, 1, true, 61, false},
                      DragCase{"PastTheBoxIsZero", true, 400, true, 0, false}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

TEST(HooterOverlay, TheStripScalesWithThePageAndItsButtonsCallTheOwner)
{
    uitest::application();
    pf::ui::View view(pf::makeRect(0, 0, 1200, 1600));
    RecordingOwner owner;
    VXHooterEditingOverlay overlay(&view, &owner);
    overlay.setIsHeaderHooterRectScale(true, pf::makeRect(50, 1400, 800, 100), 2);
    const pf::Rect strip = overlay.controlSurfaceRectInView();
    EXPECT_EQ(strip, pf::makeRect(50, 1400 - 42 - 2, 574, 42)) << "under a header's line, twice as large";
    EXPECT_EQ(overlay.acceptButton()->frame(), pf::makeRect(42, 8, 26, 26));
    overlay.setIsHeaderHooterRectScale(false, pf::makeRect(50, 100, 800, 100), 1);
    EXPECT_EQ(overlay.controlSurfaceRectInView(), pf::makeRect(50, 202, 287, 21)) << "over a footer's line";

    const pf::Rect reject = overlay.rejectButton()->frame();
    EXPECT_TRUE(overlay.pressControlAtPoint({50 + pf::midX(reject), 202 + pf::midY(reject)}));
    EXPECT_TRUE(overlay.pressControlAtPoint({300, 210})) << "the strip itself takes a press";
    EXPECT_FALSE(overlay.pressControlAtPoint({500, 500}));
    EXPECT_EQ(owner.rejected, 0) << "the press is handled after the event";
    uitest::settle(0.05);
    EXPECT_EQ(owner.rejected, 1);
    EXPECT_EQ(owner.accepted, 0);
}

// The element pop-up's choices reach the owner after the pop-up has
// closed, as the commands the Insert menu sends.
TEST(HooterOverlay, TheElementPopupSitsInTheStripAndSendsItsInsertCommandsToTheOwner)
{
    uitest::application();
    pf::ui::View view(pf::makeRect(0, 0, 1200, 1600));
    RecordingOwner owner;
    VXHooterEditingOverlay overlay(&view, &owner);
    overlay.setIsHeaderHooterRectScale(true, pf::makeRect(50, 1400, 800, 100), 2);
    pf::ui::PopUpButton* elements = overlay.insertElementPopup();
    EXPECT_EQ(elements->frame(), pf::makeRect(78, 4, 240, 32)) << "scaled with the strip";
    EXPECT_EQ(overlay.insertMentionPopup()->frame(), pf::makeRect(326, 4, 240, 32));
    ASSERT_EQ(elements->numberOfItems(), 5);
    const char* titles[] = {"Insert element", "Page Number", "Total Number of Pages", "Table...", "Date..."};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(elements->itemAtIndex(i)->title, QString::fromLatin1(titles[i]));
    EXPECT_FALSE(elements->itemAtIndex(VXHooterEditingOverlay::InsertTableItem)->enabled);
    EXPECT_EQ(overlay.insertMentionPopup()->itemAtIndex(0)->title, QStringLiteral("Insert Mention"));

    for (int item : {1, 2, 4}) {
        elements->selectItemAtIndex(item);
        elements->action(*elements);
        EXPECT_EQ(elements->indexOfSelectedItem(), 0) << "the pop-up shows its title again";
    }
    EXPECT_TRUE(owner.insertions.isEmpty()) << "nothing before the pop-up has closed";
    uitest::settle(0.05);
    EXPECT_EQ(owner.insertions, QStringList({QStringLiteral("tarsinInsertSpacialCharacter:\uF800"),
                                             QStringLiteral("tarsinInsertSpacialCharacter:\uF6FF"),
                                             QStringLiteral("tarsinInsertDate:")}));
}

// The overflow mark: a square with a plus at the line's right end.
TEST(HooterOverlay, TextTallerThanTheBoxShowsTheOverflowMarkAtTheLinesEnd)
{
    uitest::application();
    pf::ui::View view(pf::makeRect(0, 0, 400, 300));
    RecordingOwner owner;
    VXHooterEditingOverlay overlay(&view, &owner);
    overlay.setIsHeaderHooterRectScale(true, pf::makeRect(20, 200, 300, 60), 1);
    auto inkNearTheEnd = [&](double fitting) {
        owner.fitting = fitting;
        std::unique_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(400, 300);
        overlay.drawInContextDarkMode(image.get(), false);
        cairo_surface_t* surface = cairo_get_target(image->cairoContext());
        cairo_surface_flush(surface);
        int inked = 0;
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Around (315.5, 199.5), y counted from the top in the image.
        for (int y = 300 - 206; y < 300 - 193; ++y)
            for (int x = 309; x < 322; ++x)
                inked += (reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24) != 0;
        return inked;
    };
    const int fits = inkNearTheEnd(50);
    const int overflows = inkNearTheEnd(80);
    EXPECT_GT(overflows, fits + 10);
}

void overlaySend(QWidget* w, QEvent::Type type, QPoint at, int clicks = 1)
{
    (void)clicks;
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

QPoint widgetPoint(pf::Point p) { return QPoint(int(std::lround(p.x)), int(std::lround(p.y))); }

class HooterOverlayInWindow : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        document = open(doctest::sourcePath(QStringLiteral("exchange-programs/tests/fixtures/structures.rtf")));
        ASSERT_TRUE(document);
        fixture = std::make_unique<PaneWindowFixture>(document);
        fixture->pane(0).focus();
        view().scrollToPage(0);
        uitest::settle(0.05);
    }
    VXTextDocumentView& view() { return *fixture->pane(0).documentView(); }
    VXMultipartEditor* editor() { return fixture->pane(0).multipartEditor(); }
    bool editingHeader()
    {
        pf::Ref<VXDocumentTextRange> current = editor() ? editor()->currentDocumentTextRange() : nullptr;
        return current && current->documentPart() && current->documentPart()->isHooterType();
    }
    // A press and release on the first page's header text.
    void enterFirstHeader()
    {
        VXPageView* first = view().getPageViewWithIndex(0);
        ASSERT_TRUE(first);
        const pf::Rect frame = first->frame();
        for (double y = frame.origin.y + 2; y < frame.origin.y + frame.size.height / 6; y += 1) {
            const pf::Point at{frame.origin.x + frame.size.width / 5, y};
            pf::Ref<VXDocumentTextRange> hit = view().documentLocationAtPointLimitingLocation(at, nullptr);
            if (hit && hit->documentPart() && hit->documentPart()->isHooterType()) {
                press(at, 0.02);
                return;
            }
        }
        FAIL() << "no header text at the first page's top";
    }
    // A press at the point of the document view, moves to the points, the
    // release at the last; the view's press handler waits for them.
    void press(pf::Point at, double holdSeconds, std::vector<pf::Point> moves = {})
    {
        QWidget* w = view().nativeWidget();
        int delay = 10;
        for (pf::Point move : moves) {
            QTimer::singleShot(delay, w, [w, move] { overlaySend(w, QEvent::MouseMove, widgetPoint(move)); });
            delay += 30;
        }
        const pf::Point last = moves.empty() ? at : moves.back();
        QTimer::singleShot(delay + int(holdSeconds * 1000), w,
                           [w, last] { overlaySend(w, QEvent::MouseButtonRelease, widgetPoint(last)); });
        overlaySend(w, QEvent::MouseButtonPress, widgetPoint(at));
        uitest::settle(0.15);
    }
    VXHooterEditingOverlay* firstOverlay()
    {
        VXPageView* first = view().getPageViewWithIndex(0);
        return first ? first->hooterOverlay() : nullptr;
    }
    pf::Point gripInView()
    {
        VXPageView* first = view().getPageViewWithIndex(0);
        return first->convertPointToView(firstOverlay()->border().referencePoint(), &view());
    }
    pf::Ref<VXTarsinDocument> document;
    std::unique_ptr<PaneWindowFixture> fixture;
};

TEST_F(HooterOverlayInWindow, EnteringTheFirstHeaderShowsItsOverlayThereAndAcceptLeavesIt)
{
    EXPECT_FALSE(firstOverlay()) << "no overlay before a header is edited";
    enterFirstHeader();
    ASSERT_TRUE(editingHeader());
    ASSERT_TRUE(firstOverlay());
    EXPECT_TRUE(firstOverlay()->isHeader());
    for (VXPageView* page : view().madePageViews())
        if (page->pageIndex() != 0)
            EXPECT_FALSE(page->hooterOverlay()) << "page " << page->pageIndex();

    // The accept button, pressed where it shows on the page.
    VXPageView* first = view().getPageViewWithIndex(0);
    const pf::Rect strip = firstOverlay()->controlSurfaceRectInView();
    const pf::Rect accept = firstOverlay()->acceptButton()->frame();
    press(first->convertPointToView({strip.origin.x + pf::midX(accept), strip.origin.y + pf::midY(accept)}, &view()),
          0.02);
    uitest::settle(0.1);
    EXPECT_FALSE(editingHeader()) << "accept goes back to the page's text";
    EXPECT_FALSE(firstOverlay());
}

TEST_F(HooterOverlayInWindow, EscapeLeavesTheHeaderForThePagesText)
{
    enterFirstHeader();
    ASSERT_TRUE(editingHeader());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view().nativeWidget(), &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view().nativeWidget(), &up);
    uitest::settle(0.1);
    EXPECT_FALSE(editingHeader());
    EXPECT_FALSE(firstOverlay());
}

TEST_F(HooterOverlayInWindow, DraggingTheGripSetsTheHeadersHeightAndADoubleClickFitsIt)
{
    enterFirstHeader();
    ASSERT_TRUE(firstOverlay());
    VXTarsinDocumentModel* model = document->documentModel();
    const double before = model->hooterOverrideHeight();
    const double scale = view().getPageViewWithIndex(0)->measurements().pageScale;
    ASSERT_GT(scale, 0);
    // Down the page by 40 page points: the header grows by as much.
    const pf::Point grip = gripInView();
    view().invalidateCursorMap();
    EXPECT_EQ(view().cursorTypeAtPoint(grip), 4) << "the vertical resize pointer over the grip";
    press(grip, 0.05, {{grip.x, grip.y + 20 * scale}, {grip.x, grip.y + 40 * scale}});
    EXPECT_NEAR(model->hooterOverrideHeight(), before + 40, 1.01);
    ASSERT_TRUE(firstOverlay()) << "the header is still edited";
    EXPECT_GT(firstOverlay()->hooterRect().size.height, (before + 30) * scale) << "the page shows the new height";

    // A double click on the grip gives the height the text needs; its
    // first press, without a drag, changes nothing.
    const pf::Point moved = gripInView();
    press(moved, 0.01);
    EXPECT_NEAR(model->hooterOverrideHeight(), before + 40, 1.01);
    press(moved, 0.01);
    EXPECT_LT(model->hooterOverrideHeight(), before + 40 - 5);
}

// A header of 2,000 paragraphs, far taller than the page: the page keeps
// its height for the header, the overlay marks the overflow, and the
// header is still edited.
TEST_F(HooterOverlayInWindow, AHeaderFarTallerThanThePageIsCutAndMarkedAsOverflowing)
{
    enterFirstHeader();
    ASSERT_TRUE(firstOverlay());
    VXTextEditor* header = editor()->currentEditor();
    ASSERT_TRUE(header);
    QString lines;
    for (int i = 0; i < 2000; ++i)
        lines += QStringLiteral("Line %1\n").arg(i);
    header->insertStringAtSelection(lines);
    uitest::settle(0.1);
    ASSERT_TRUE(editingHeader());
    VXHooterEditingOverlay* overlay = firstOverlay();
    ASSERT_TRUE(overlay);
    VXPageView* first = view().getPageViewWithIndex(0);
    const double scale = first->measurements().pageScale;
    EXPECT_LE(overlay->hooterRect().size.height, first->frame().size.height);
    EXPECT_GT(first->fittingHooterHeight(), overlay->hooterRect().size.height / scale) << "the overflow is marked";
}

// The strip's Page Number goes into the header being edited, stays edited
// there, is drawn as the page's number, and one undo takes it back.
// The page view drawn, and the pixels of the rectangle (page view's space,
// y upwards) read back.
std::vector<uint32_t> hooterPixelsIn(VXPageView& page, const pf::Rect& rect)
{
    const pf::Size size = page.bounds().size;
    std::unique_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(int(size.width), int(size.height));
    page.drawRect(*image, page.bounds());
    cairo_surface_t* surface = cairo_get_target(image->cairoContext());
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint32_t> pixels;
    for (int y = int(size.height - pf::maxY(rect)); y < int(size.height - pf::minY(rect)); ++y)
        for (int x = int(pf::minX(rect)); x < int(pf::maxX(rect)); ++x)
            pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
    return pixels;
}

// The strip's Page Number goes into the header being edited, which stays
// edited; the page draws it as the number "1" typed there would be, and
// one undo takes it back.
TEST_F(HooterOverlayInWindow, TheStripsPageNumberGoesIntoTheEditedHeaderAndThePageShowsIt)
{
    VXIdleBeatManager::sharedManager()->applicationDidFinishLaunching();
    enterFirstHeader();
    ASSERT_TRUE(firstOverlay());
    VXTextEditor* header = editor()->currentEditor();
    ASSERT_TRUE(header);
    const QString before = header->stringModel()->attributedString()->string();
    const uint64_t caret = header->selectedRange().location;
    const pf::Rect box = firstOverlay()->hooterRect();
    const std::vector<uint32_t> plain = hooterPixelsIn(*view().getPageViewWithIndex(0), box);

    pf::ui::PopUpButton* elements = firstOverlay()->insertElementPopup();
    elements->selectItemAtIndex(VXHooterEditingOverlay::InsertPageNumberItem);
    elements->action(*elements);
    uitest::settle(0.1);
    ASSERT_TRUE(editingHeader()) << "the header is still being edited";
    EXPECT_EQ(editor()->currentEditor()->stringModel()->attributedString()->string(),
              QString(before).insert(int(caret), QChar(VXPageNumberVariableCharacter)));
    const std::vector<uint32_t> numbered = hooterPixelsIn(*view().getPageViewWithIndex(0), box);
    EXPECT_NE(numbered, plain) << "the number is drawn in the header";

    // With the idle beat running, as in the program, the pop-up's step
    // closes before the undo: the header's write-back to the main text is
    // part of that step, so one undo takes the number back and one redo
    // brings it again.
    auto headerString = [this] { return editor()->currentEditor()->stringModel()->attributedString()->string(); };
    const QString numberedText = headerString();
    fixture->document()->undo();
    uitest::settle(0.05);
    ASSERT_TRUE(editingHeader());
    EXPECT_EQ(headerString(), before) << "one undo takes the pop-up's number back";
    fixture->document()->redo();
    uitest::settle(0.05);
    EXPECT_EQ(headerString(), numberedText) << "one redo brings it again";
    fixture->document()->undo();
    uitest::settle(0.05);
    ASSERT_EQ(headerString(), before);
    fixture->pane(0).performHooterInsertAction(QStringLiteral("tarsinInsertSpacialCharacter:"),
                                               QString(QChar(VXPageNumberVariableCharacter)));
    uitest::settle(0.1);
    fixture->document()->undo();
    uitest::settle(0.05);
    header = editor()->currentEditor();
    EXPECT_EQ(header->stringModel()->attributedString()->string(), before) << "one undo takes it back";
    header->setSelectedRange(pf::makeRange(caret, 0));
    header->insertStringAtSelection(QStringLiteral("1"));
    uitest::settle(0.1);
    EXPECT_EQ(hooterPixelsIn(*view().getPageViewWithIndex(0), box), numbered) << "drawn as the first page's number";
}

TEST_F(HooterOverlayInWindow, RejectLeavesTheHeaderAndHidesItOnItsPages)
{
    enterFirstHeader();
    ASSERT_TRUE(firstOverlay());
    VXPageView* first = view().getPageViewWithIndex(0);
    const pf::Rect strip = firstOverlay()->controlSurfaceRectInView();
    const pf::Rect reject = firstOverlay()->rejectButton()->frame();
    press(first->convertPointToView({strip.origin.x + pf::midX(reject), strip.origin.y + pf::midY(reject)}, &view()),
          0.02);
    uitest::settle(0.1);
    EXPECT_FALSE(editingHeader());
    EXPECT_FALSE(firstOverlay());
    // Where the header stood there is no header text now.
    first = view().getPageViewWithIndex(0);
    const pf::Rect frame = first->frame();
    for (double y = frame.origin.y + 2; y < frame.origin.y + frame.size.height / 6; y += 1) {
        pf::Ref<VXDocumentTextRange> hit =
            view().documentLocationAtPointLimitingLocation({frame.origin.x + frame.size.width / 5, y}, nullptr);
        EXPECT_FALSE(hit && hit->documentPart() && hit->documentPart()->isHooterType()) << "header text at y " << y;
    }
}

} // namespace
