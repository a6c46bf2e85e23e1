// The margin ruler of a pane, on Qt's offscreen platform: what it shows for
// the paragraph at the caret, and what presses, drags and typed values on
// it do to that paragraph at several zooms and in both directions.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/controls/VXMarginRulerView.h"
#include "window/controls/VXPopulateRulerDialog.h"
#include "window/controls/VXRulerValuePopupView.h"
#include "window/controls/VXTabWell.h"
#include "window/controls/VXTrackingGuideView.h"
#include "window/controls/VXValuePopupBox.h"

#include "text-editing/accessors/VXTextFrameAccessorImp.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"

#include "platform-ui/testing/UiTestApplication.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/ScrollView.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/views/VXTextDocumentView.h"
#include "multipart-editing/controller/VXEditorController.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

pf::ui::MouseEvent mouse(pf::ui::EventType type, pf::Point at, uint32_t modifiers = 0)
{
    pf::ui::MouseEvent event;
    event.type = type;
    event.location = at;
    event.modifiers = modifiers;
    return event;
}

class MarginRuler : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        QLocale::setDefault(QLocale::c());
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        ASSERT_TRUE(document);
        fixture_ = std::make_unique<PaneWindowFixture>(document);
        pane().setRulerVisible(true);
    }
    VXDocumentAspect& pane() { return fixture_->pane(0); }
    VXMarginRulerView& ruler() { return *pane().marginRuler(); }

    // The caret into the paragraph that holds the words.
    void putCaretIn(const char* words, double zoom = 100)
    {
        pane().setNominalZoomValue(zoom);
        const qsizetype at = fixture_->model()->mainTextString()->string().indexOf(QString::fromUtf8(words));
        ASSERT_GE(at, 0) << words;
        ASSERT_TRUE(pane().editorController()->selectDocumentTextRangeScrollMakeFirstResponder(
            VXDocumentTextRange::plainRange(pf::makeRange(uint64_t(at), 0)).get(), 1, false));
        settle();
        ASSERT_TRUE(ruler().isActive());
    }
    void settle()
    {
        QCoreApplication::processEvents();
        ruler().adjust();
    }
    // The paragraph at the caret as the typesetter resolves it.
    pf::Ref<VXEffectiveParagraphAttributes> paragraph()
    {
        VXParagraphAttributesUIClient* editor = pane().getParagraphAttributesEditor();
        pf::Ref<pf::Dictionary> attributes = editor ? editor->paragraphAttributes() : nullptr;
        return attributes ? VXEffectiveParagraphAttributes::initWithTextAttributesAutotitleConfiguration(
                                attributes.get(), editor->autotitleConfiguration())
                          : nullptr;
    }
    double frameWidthOfCaretParagraph()
    {
        pf::Ref<VXTextFrameAccessor> accessor = pane().getParagraphAttributesEditor()->getParagraphTextFrameAccessor();
        return accessor ? accessor->textFrameSize().width : 0;
    }
    // The margins, and no tab stops (the sample's style has a tab every
    // 30 points, which the start and indent markers could not pass).
    void setMargins(double start, double end, double indent)
    {
        VXParagraphAttributesUIClient* editor = pane().getParagraphAttributesEditor();
        editor->setCurrentParagraphAttribute(xml_tab_stops, VXTabGroup::emptyGroup());
        editor->setCurrentParagraphAttribute(xml_margins,
                                             VXParagraphMargins::marginsWithStartEndIndent(start, end, indent));
        settle();
    }
    void drag(pf::Point from, double dx, double dy = 0, uint32_t modifiers = 0)
    {
        ruler().mouseDown(mouse(pf::ui::EventType::MouseDown, from, modifiers));
        // In steps, as a hand moves it.
        for (int step = 1; step <= 4; ++step)
            ruler().mouseDragged(
                mouse(pf::ui::EventType::MouseDragged, {from.x + dx * step / 4, from.y + dy * step / 4}, modifiers));
        ruler().mouseUp(mouse(pf::ui::EventType::MouseUp, {from.x + dx, from.y + dy}, modifiers));
        settle();
    }
    pf::Point indentMarker()
    {
        double indent = 0;
        ruler().getLocationOfStartMarginEndIndentSymbolPosition(nullptr, nullptr, &indent, nullptr);
        return {indent, VXMarginRulerView::kRulerLine + 9};
    }
    pf::Point startMarker()
    {
        double start = 0;
        ruler().getLocationOfStartMarginEndIndentSymbolPosition(&start, nullptr, nullptr, nullptr);
        return {start, VXMarginRulerView::kRulerLine - 3};
    }

    std::unique_ptr<PaneWindowFixture> fixture_;
};

const char* const kEnglish = "This page is written in English.";
const char* const kArabic = "هذه الصفحة مكتوبة باللغة العربية";

TEST_F(MarginRuler, ShowsTheCaretParagraphsFrameAndMarginsAtTheZoom)
{
    for (double zoom : {50.0, 100.0, 200.0}) {
        putCaretIn(kEnglish, zoom);
        setMargins(18, 36, 27);
        EXPECT_DOUBLE_EQ(ruler().scaleFactor(), zoom / 100);
        // The pages are placed on whole pixels: within one of the view.
        EXPECT_NEAR(ruler().right() - ruler().left(), frameWidthOfCaretParagraph() * zoom / 100, 1) << zoom;
        EXPECT_EQ(ruler().startMargin(), 18);
        EXPECT_EQ(ruler().endMargin(), 36);
        EXPECT_EQ(ruler().indent(), 27);
        double start = 0, end = 0, indent = 0;
        ruler().getLocationOfStartMarginEndIndentSymbolPosition(&start, &end, &indent, nullptr);
        EXPECT_DOUBLE_EQ(start, ruler().left() + 18 * zoom / 100);
        EXPECT_DOUBLE_EQ(end, ruler().right() - 36 * zoom / 100);
        // The frame in the ruler stands over the frame on the page.
        pf::Ref<VXTextFrameAccessor> accessor = pane().getParagraphAttributesEditor()->getParagraphTextFrameAccessor();
        const pf::Point onScreen = ruler().convertPointToScreen({ruler().left(), 0});
        const pf::Point pageOrigin = pane().documentView()->convertPointToScreen(
            accessor->transRectToView(pf::makeRect(0, 0, 1, 1), pane().documentEditorView()).origin);
        EXPECT_NEAR(onScreen.x, pageOrigin.x, 0.5) << zoom;
    }
}

TEST_F(MarginRuler, ARightToLeftParagraphMirrorsEveryValueFromTheFramesRightEdge)
{
    putCaretIn(kArabic);
    ASSERT_TRUE(ruler().isRTL());
    setMargins(18, 36, 27);
    double start = 0, end = 0, indent = 0;
    ruler().getLocationOfStartMarginEndIndentSymbolPosition(&start, &end, &indent, nullptr);
    EXPECT_DOUBLE_EQ(start, ruler().right() - 18);
    EXPECT_DOUBLE_EQ(end, ruler().left() + 36);
    EXPECT_DOUBLE_EQ(indent, ruler().right() - 27);
    // Dragging the indent leftwards, into the paragraph, makes it larger.
    drag(indentMarker(), -18, 0, pf::ui::ModifierShift);
    EXPECT_NEAR(paragraph()->indent(), 45, 1e-6);
    EXPECT_NEAR(paragraph()->startMargin(), 18, 1e-6);
}

// Each drag by a number of pixels moves the element by that much over the
// zoom, snapped to 9 points unless Shift is held.
TEST_F(MarginRuler, DraggingTheIndentAndTheStartMarginSetsThemAtEachZoom)
{
    struct Case {
        const char* what;
        double zoom;
        bool indent;       // else the start margin
        double pixels;
        uint32_t modifiers;
        double expected;   // from 18
    } const cases[] = {
        {"indent, 100 %, exact", 100, true, 23, pf::ui::ModifierShift, 41},
        {"indent, 100 %, snapped", 100, true, 23, 0, 45},
        {"indent, 200 %, exact", 200, true, 30, pf::ui::ModifierShift, 33},
        {"indent, 50 %, snapped", 50, true, 20, 0, 54},
        {"start, 100 %, exact", 100, false, 10, pf::ui::ModifierShift, 28},
        {"start, 200 %, snapped", 200, false, 10, 0, 27},
        {"start, 50 %, back to the edge and beyond", 50, false, -100, 0, 0},
    };
    for (const Case& c : cases) {
        putCaretIn(kEnglish, c.zoom);
        setMargins(18, 0, 18);
        // Start and indent lie on one place: the indent above the line,
        // the margin below it.
        drag(c.indent ? indentMarker() : startMarker(), c.pixels, 0, c.modifiers);
        pf::Ref<VXEffectiveParagraphAttributes> after = paragraph();
        ASSERT_TRUE(after) << c.what;
        EXPECT_NEAR(c.indent ? after->indent() : after->startMargin(), c.expected, 1e-4) << c.what;
        EXPECT_NEAR(c.indent ? after->startMargin() : after->indent(), 18, 1e-4) << c.what;
        EXPECT_FALSE(ruler().isTracking());
    }
}

TEST_F(MarginRuler, WhileTheIndentIsDraggedAGuideLineOverThePagesFollowsIt)
{
    putCaretIn(kEnglish);
    setMargins(0, 0, 18);
    const pf::Point from = indentMarker();
    ruler().mouseDown(mouse(pf::ui::EventType::MouseDown, from));
    ruler().mouseDragged(mouse(pf::ui::EventType::MouseDragged, {from.x + 7, from.y}, pf::ui::ModifierShift));
    VXTrackingGuideView* guide = ruler().trackingGuide();
    ASSERT_TRUE(guide);
    // Over the pages, at the indent's new place on the screen.
    EXPECT_EQ(guide->frame(), pane().documentViewContainer()->frame());
    const double onScreen = guide->convertPointToScreen({guide->guidePosition(), 0}).x;
    EXPECT_NEAR(onScreen, ruler().convertPointToScreen({from.x + 7, 0}).x, 0.5);
    EXPECT_FALSE(guide->guideHidden());
    ruler().mouseUp(mouse(pf::ui::EventType::MouseUp, {from.x + 7, from.y}, pf::ui::ModifierShift));
    EXPECT_FALSE(ruler().trackingGuide());
    EXPECT_EQ(pane().rootView()->subviews().size(), 2u) << "the guide stayed";
}

TEST_F(MarginRuler, ThePointerShowsWhatAPressThereWouldDo)
{
    putCaretIn(kEnglish);
    setMargins(0, 36, 18);
    QWidget* widget = ruler().nativeWidget();
    auto shapeAt = [&](pf::Point at) {
        ruler().updateMouseForLocation(at);
        return widget->cursor().shape();
    };
    double end = 0;
    ruler().getLocationOfStartMarginEndIndentSymbolPosition(nullptr, &end, nullptr, nullptr);
    const double line = VXMarginRulerView::kRulerLine;
    // Over the indent and over a spot that takes a tab: pictures; before
    // the indent, past the end margin and below the band: the arrow.
    EXPECT_EQ(shapeAt(indentMarker()), Qt::BitmapCursor);
    const QImage moving = widget->cursor().pixmap().toImage();
    EXPECT_EQ(shapeAt({ruler().left() + 100, line + 3}), Qt::BitmapCursor);
    EXPECT_NE(widget->cursor().pixmap().toImage(), moving) << "a new tab's spot shows the move pointer";
    EXPECT_EQ(shapeAt({ruler().left() + 10, line + 3}), Qt::ArrowCursor);
    EXPECT_EQ(shapeAt({end + 10, line + 3}), Qt::ArrowCursor);
    EXPECT_EQ(shapeAt({ruler().left() + 100, line - 19}), Qt::ArrowCursor);
}

TEST_F(MarginRuler, MarkersStopAtTheirNeighbours)
{
    // The sample's paragraphs have a tab every 30 points: the indent stops
    // just before the first.
    putCaretIn(kEnglish);
    ASSERT_TRUE(paragraph()->tabs() && !paragraph()->tabs()->tabs().empty());
    const double firstTab = paragraph()->tabs()->tabs().front()->position();
    drag(indentMarker(), 400, 0, pf::ui::ModifierShift);
    EXPECT_NEAR(paragraph()->indent(), firstTab - 0.01, 1e-6);
    // The end margin stops at the larger of the start and the indent.
    putCaretIn(kEnglish);
    setMargins(36, 0, 72);
    double end = 0;
    ruler().getLocationOfStartMarginEndIndentSymbolPosition(nullptr, &end, nullptr, nullptr);
    drag({end, VXMarginRulerView::kRulerLine - 3}, -10000, 0, pf::ui::ModifierShift);
    EXPECT_NEAR(paragraph()->endMargin(), frameWidthOfCaretParagraph() - 72, 1e-4);
}

TEST_F(MarginRuler, AClickMakesATabThatADragMovesAndADragOffTheRulerRemoves)
{
    putCaretIn(kEnglish);
    setMargins(0, 0, 0);
    const double x = ruler().left() + 100;
    // A click on an empty spot: a regular tab on the 9-point grid, and a
    // value box to type into.
    ruler().mouseDown(mouse(pf::ui::EventType::MouseDown, {x, VXMarginRulerView::kRulerLine + 3}));
    ruler().mouseUp(mouse(pf::ui::EventType::MouseUp, {x, VXMarginRulerView::kRulerLine + 3}));
    settle();
    VXTabGroup* tabs = paragraph()->tabs();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->tabs().size(), 1u);
    EXPECT_EQ(tabs->tabs()[0]->position(), 99);
    EXPECT_EQ(tabs->tabs()[0]->type()->value(), 2);
    ASSERT_TRUE(ruler().valuePopup());
    EXPECT_TRUE(ruler().valuePopup()->inputEnabled());
    ruler().killValuePopup();

    // Moved along the ruler by 45 pixels.
    drag({ruler().left() + 99, VXMarginRulerView::kRulerLine + 4}, 45, 0, pf::ui::ModifierShift);
    ASSERT_EQ(paragraph()->tabs()->tabs().size(), 1u);
    EXPECT_EQ(paragraph()->tabs()->tabs()[0]->position(), 144);

    // Pulled down more than 20 points it hangs; brought back before the
    // release it stays, released off the ruler it is gone.
    const pf::Point onTab{ruler().left() + 144, VXMarginRulerView::kRulerLine + 4};
    const pf::Point below{onTab.x, -20};
    ruler().mouseDown(mouse(pf::ui::EventType::MouseDown, onTab));
    ruler().mouseDragged(mouse(pf::ui::EventType::MouseDragged, below));
    EXPECT_TRUE(ruler().tabIsHanging());
    ruler().mouseDragged(mouse(pf::ui::EventType::MouseDragged, onTab));
    EXPECT_FALSE(ruler().tabIsHanging());
    ruler().mouseUp(mouse(pf::ui::EventType::MouseUp, onTab));
    settle();
    ASSERT_EQ(paragraph()->tabs()->tabs().size(), 1u);
    EXPECT_EQ(paragraph()->tabs()->tabs()[0]->position(), 144);
    ruler().mouseDown(mouse(pf::ui::EventType::MouseDown, onTab));
    ruler().mouseDragged(mouse(pf::ui::EventType::MouseDragged, below));
    ruler().mouseUp(mouse(pf::ui::EventType::MouseUp, below));
    settle();
    EXPECT_TRUE(!paragraph()->tabs() || paragraph()->tabs()->tabs().empty());
}

// The dialog's answers, as a user confirmed them.
struct AnsweringDialog : VXPopulateRulerDialogRunner {
    VXPopulateRulerAnswers answers;
    bool confirm = true;
    int32_t askedType = -1;
    bool runDialogWithTabType(int32_t type, bool, VXPopulateRulerAnswers* out) override
    {
        askedType = type;
        *out = answers;
        return confirm;
    }
};

TEST_F(MarginRuler, AddTabStopsFillsTheParagraphUpToOneAndAHalfFrameWidths)
{
    putCaretIn(kEnglish);
    setMargins(40, 0, 0);
    AnsweringDialog dialog;
    ruler().setPopulateDialogRunner(&dialog);
    dialog.confirm = false;
    ruler().populateRulerWithTabOfType(2);
    settle();
    EXPECT_TRUE(!paragraph()->tabs() || paragraph()->tabs()->tabs().empty()) << "a cancel added tabs";
    dialog.confirm = true;
    dialog.answers = {5, true, 36, 100, 0, 1};
    ruler().populateRulerWithTabOfType(2);
    settle();
    EXPECT_EQ(dialog.askedType, 2);
    const double width = frameWidthOfCaretParagraph();
    std::vector<double> expected;
    for (double x = 136; x < 1.5 * width; x += 100)   // 36 is before the start
        expected.push_back(x);
    std::vector<double> positions;
    for (const pf::Ref<VXTab>& tab : paragraph()->tabs()->tabs()) {
        positions.push_back(tab->position());
        EXPECT_EQ(tab->type()->value(), 5);
        EXPECT_EQ(tab->leaderType()->value(), 1);
    }
    EXPECT_EQ(positions, expected);
    ruler().setPopulateDialogRunner(nullptr);
}

TEST_F(MarginRuler, ClicksLeftOfTheMarginsOrBetweenAComboPairMakeNoTab)
{
    putCaretIn(kEnglish);
    setMargins(72, 0, 36);
    const double y = VXMarginRulerView::kRulerLine + 3;
    ruler().mouseDown(mouse(pf::ui::EventType::MouseDown, {ruler().left() + 50, y}));
    ruler().mouseUp(mouse(pf::ui::EventType::MouseUp, {ruler().left() + 50, y}));
    settle();
    EXPECT_TRUE(!paragraph()->tabs() || paragraph()->tabs()->tabs().empty());
    double minimum = 0, maximum = 0;
    EXPECT_FALSE(ruler().isGoodValueForNewTab(71, &minimum, &maximum));
    EXPECT_FALSE(ruler().isGoodValueForNewTab(std::numeric_limits<double>::quiet_NaN(), &minimum, &maximum));
    EXPECT_FALSE(ruler().isGoodValueForNewTab(ruler().frameWidth(), &minimum, &maximum));
    ASSERT_TRUE(ruler().isGoodValueForNewTab(100, &minimum, &maximum));
    EXPECT_DOUBLE_EQ(minimum, 72.01);
}

// Return in the box writes the typed value as a drag would: clamped into
// the element's range; text that is no number changes nothing.
TEST_F(MarginRuler, ATypedValueIsWrittenClampedAndNonsenseIsRefused)
{
    struct Case {
        const char* what;
        double typed;
        double expected;   // the indent afterwards, from 18
    } const cases[] = {
        {"a value inside the frame", 40.5, 40.5},
        {"negative", -30, 0},
        {"ten million points", 1e7, -1},   // -1: the frame width
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 18},
    };
    for (const Case& c : cases) {
        putCaretIn(kEnglish);
        setMargins(18, 0, 18);
        const pf::Point at = indentMarker();
        ruler().mouseDown(mouse(pf::ui::EventType::MouseDown, at));
        ruler().mouseUp(mouse(pf::ui::EventType::MouseUp, at));
        ASSERT_TRUE(ruler().valuePopup()) << c.what;
        ASSERT_EQ(ruler().valuePopupPart(), VXRulerPart::Indent) << c.what;
        EXPECT_EQ(ruler().valuePopup()->value(), 18) << c.what;
        ruler().valuePopup()->setValue(c.typed);
        pf::ui::KeyEvent enter;
        enter.key = pf::ui::Key::Return;
        ruler().valuePopup()->popupView()->keyDown(enter);
        settle();
        EXPECT_FALSE(ruler().valuePopup()) << c.what;
        const double expected = c.expected == -1 ? frameWidthOfCaretParagraph() : c.expected;
        EXPECT_NEAR(paragraph()->indent(), expected, 1e-3) << c.what;
    }
}

TEST_F(MarginRuler, MarginsWiderThanTheFrameAreShownScaledToMeetButKeptInThePararaph)
{
    putCaretIn(kEnglish);
    const double width = ruler().frameWidth();
    setMargins(width, width, 0);
    EXPECT_NEAR(ruler().startMargin(), width / 2, 1e-6);
    EXPECT_NEAR(ruler().endMargin(), width / 2, 1e-6);
    EXPECT_NEAR(paragraph()->startMargin(), width, 1e-6);
    // A zoom of nearly nothing still gives a scale.
    ruler().setScaleFactor(0);
    EXPECT_EQ(ruler().scaleFactor(), 0.001);
}

TEST_F(MarginRuler, WithoutAnEditorTheRulerShowsABareScaleAcrossItself)
{
    pane().setRulerVisible(false);
    EXPECT_FALSE(pane().rulerVisible());
    VXMarginRulerView bare(pf::makeRect(0, 0, 300, VXDocumentAspect::kRulerHeight));
    bare.adjust();
    EXPECT_FALSE(bare.isActive());
    EXPECT_EQ(bare.left(), 0);
    EXPECT_EQ(bare.right(), 300);
    EXPECT_EQ(bare.scaleFactor(), 1);
    // A press on an inactive ruler does nothing (it beeps).
    bare.mouseDown(mouse(pf::ui::EventType::MouseDown, {100, 18}));
    bare.mouseUp(mouse(pf::ui::EventType::MouseUp, {100, 18}));
    EXPECT_FALSE(bare.valuePopup());
    // Shown again, the pages give the ruler its height and no more.
    pane().setRulerVisible(true);
    pane().setRulerVisible(true);
    EXPECT_EQ(pane().rootView()->subviews().size(), 2u);
    EXPECT_EQ(pane().documentViewContainer()->frame().size.height + VXDocumentAspect::kRulerHeight,
              pane().rootView()->bounds().size.height);
}

} // namespace

namespace {

// The keys go to the menu once it is open (it opens after the press has
// been held half a second).
void pressInOpenMenu(std::vector<int> keys)
{
    auto* poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [poll, keys] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        poll->stop();
        poll->deleteLater();
        for (int key : keys) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(popup, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(popup, &release);
        }
    });
    poll->start();
}

// A press held half a second on a tab opens the menu of tab types.
TEST_F(MarginRuler, AHeldPressOnATabRetypesItAndOnANewTabADismissedMenuTakesItAway)
{
    putCaretIn(kEnglish);
    setMargins(0, 0, 0);
    const pf::Point spot{ruler().left() + 99, VXMarginRulerView::kRulerLine + 4};
    // A new tab, the menu dismissed: no tab.
    pressInOpenMenu({Qt::Key_Escape});
    ruler().mouseDown(mouse(pf::ui::EventType::MouseDown, spot));
    uitest::settle(1.0);
    ruler().mouseUp(mouse(pf::ui::EventType::MouseUp, spot));
    settle();
    EXPECT_TRUE(!paragraph()->tabs() || paragraph()->tabs()->tabs().empty());

    // A tab made by a quick click; held on, the menu opens on its type
    // (regular, the third item): one down is the centre tab.
    ruler().mouseDown(mouse(pf::ui::EventType::MouseDown, spot));
    ruler().mouseUp(mouse(pf::ui::EventType::MouseUp, spot));
    ruler().killValuePopup();
    settle();
    ASSERT_EQ(paragraph()->tabs()->tabs().size(), 1u);
    pressInOpenMenu({Qt::Key_Down, Qt::Key_Return});
    ruler().mouseDown(mouse(pf::ui::EventType::MouseDown, spot));
    uitest::settle(1.0);
    ruler().mouseUp(mouse(pf::ui::EventType::MouseUp, spot));
    settle();
    ASSERT_EQ(paragraph()->tabs()->tabs().size(), 1u);
    EXPECT_EQ(paragraph()->tabs()->tabs()[0]->type()->value(), 5);
    EXPECT_EQ(paragraph()->tabs()->tabs()[0]->position(), 99);
}

} // namespace

namespace {

struct AnsweringRunner : VXPopulateRulerDialogRunner {
    bool runDialogWithTabType(int32_t typeValue, bool, VXPopulateRulerAnswers* answers) override
    {
        asked.push_back(typeValue);
        answers->tabType = typeValue;
        answers->firstTabPosition = 50;
        answers->distanceBetweenTabs = 100;
        return true;
    }
    std::vector<int32_t> asked;
};

std::vector<std::pair<double, int32_t>> tabsOf(const VXTabGroup* tabs)
{
    std::vector<std::pair<double, int32_t>> found;
    if (tabs) {
        for (const auto& tab : tabs->tabs())
            found.emplace_back(tab->position(), tab->type()->value());
    }
    return found;
}

} // namespace

TEST_F(MarginRuler, ThePanesTabWellPicksTheTypeAClickMakesAndTabsDroppedFromItAreOfTheirSlotsType)
{
    putCaretIn(kEnglish);
    setMargins(0, 0, 0);
    VXTabWell* well = pane().tabWell();
    ASSERT_TRUE(well);
    EXPECT_EQ(well->superview(), &ruler());
    EXPECT_EQ(well->selectedTabType(), 2);

    // The centre slot chosen, a click on the ruler makes a centre tab.
    well->setSelectedTabType(VXTabWell::tabTypeForTabWellTabType(4));
    const pf::Point onBand{ruler().left() + 100, VXMarginRulerView::kRulerLine + 3};
    ruler().mouseDown(mouse(pf::ui::EventType::MouseDown, onBand));
    ruler().mouseUp(mouse(pf::ui::EventType::MouseUp, onBand));
    ruler().killValuePopup();
    settle();
    EXPECT_EQ(tabsOf(paragraph()->tabs()), (std::vector<std::pair<double, int32_t>>{{99, 5}}));

    // Dropped from the well: the dragged slot's type where a click would
    // put it, whatever the well's selection.
    pf::ui::MemoryPasteboard decimal;
    decimal.setStringForType(VXTabWell::pasteboardStringForSlot(6), VXTabPasteboardType);
    const pf::Point at200{ruler().left() + 200, VXMarginRulerView::kRulerLine + 3};
    EXPECT_EQ(ruler().draggingEntered(decimal, at200), pf::ui::DragOperation::Copy);
    EXPECT_TRUE(ruler().performDragOperation(decimal, at200));
    settle();
    EXPECT_EQ(tabsOf(paragraph()->tabs()), (std::vector<std::pair<double, int32_t>>{{99, 5}, {198, 6}}));
    // A combo slot makes the pair around the drop.
    pf::ui::MemoryPasteboard combo;
    combo.setStringForType(VXTabWell::pasteboardStringForSlot(1), VXTabPasteboardType);
    EXPECT_TRUE(ruler().performDragOperation(combo, {ruler().left() + 300, VXMarginRulerView::kRulerLine + 3}));
    settle();
    EXPECT_EQ(tabsOf(paragraph()->tabs()),
              (std::vector<std::pair<double, int32_t>>{{99, 5}, {198, 6}, {294, 0}, {300, 1}}));

    // Refused, and nothing changed: another string, another type, a point
    // off the ruler's band, a spot left of the start margin.
    pf::ui::MemoryPasteboard foreign;
    foreign.setStringForType(QStringLiteral("VXRegularTab"), VXTabPasteboardType);
    pf::ui::MemoryPasteboard text;
    text.setStringForType(QStringLiteral("VXRegularTabDrag"), pf::ui::PasteboardTypeString);
    struct Refused {
        const pf::ui::Pasteboard* pasteboard;
        pf::Point point;
    };
    for (const Refused& r : {Refused{&foreign, at200}, Refused{&text, at200},
                             Refused{&decimal, {ruler().left() + 250, VXMarginRulerView::kRulerLine + 40}},
                             Refused{&decimal, {ruler().left() - 30, VXMarginRulerView::kRulerLine + 3}}}) {
        EXPECT_EQ(ruler().draggingEntered(*r.pasteboard, r.point), pf::ui::DragOperation::None);
        EXPECT_FALSE(ruler().performDragOperation(*r.pasteboard, r.point));
    }
    settle();
    EXPECT_EQ(paragraph()->tabs()->tabs().size(), 4u);

    // A double click on the well fills the ruler through the pane with the
    // slot's type.
    AnsweringRunner runner;
    ruler().setPopulateDialogRunner(&runner);
    pf::ui::MouseEvent twice;
    twice.location = well->getTabPosition(2);
    twice.clickCount = 2;
    well->mouseDown(twice);
    settle();
    EXPECT_EQ(runner.asked, (std::vector<int32_t>{3}));
    const auto filled = tabsOf(paragraph()->tabs());
    ASSERT_FALSE(filled.empty());
    EXPECT_EQ(filled.front(), (std::pair<double, int32_t>{50, 3}));
    ruler().setPopulateDialogRunner(nullptr);
}
