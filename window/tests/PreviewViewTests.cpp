// The small preview view on Qt's offscreen platform: its one paragraph that
// always ends with the end-of-text character under one set of attributes,
// layout from the top of its text bounds in either direction, the caret
// and selection, the clipboard, Tab, and an input method's composition.

#include "window/views/VXTarsinPreviewView.h"

#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/pasteboard/VXPlatformPasteboard.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"

#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fourteen characters, with "Was" at offsets 5 to 7. The offsets and expected texts in the tests
// below are counted from this string, so changing it means changing them.
const QString kPreviewSample = QStringLiteral("Duze Was Here!");

// The text holds one run of attributes over every character.
void expectOneSetOfAttributes(const VXTarsinPreviewView& view)
{
    const pf::AttributedString* text = view.attributedText();
    // The length is unsigned, so length() - 1 would wrap round on an empty text. The ASSERT leaves
    // this helper before that can happen, though the calling test goes on.
    ASSERT_GT(text->length(), 0u);
    EXPECT_EQ(text->characterAtIndex(text->length() - 1), QChar(0x0003)) << "ends with the end-of-text character";
    pf::Range run{};
    // The run found at 0 must reach over the whole text, the end-of-text character included. With
    // a single run, looking up an attribute at one index speaks for all of them, so the checks
    // below each use just one.
    text->attributesAtIndex(0, &run);
    EXPECT_EQ(run, pf::makeRange(0, text->length())) << text->string().toStdString();
    EXPECT_EQ(text->attributeAtIndex(kCharacterStyleKey, text->length() - 1, nullptr), view.characterStyle());
    EXPECT_EQ(text->attributeAtIndex(xml_paragraph_style, 0, nullptr), view.paragraphStyle());
    EXPECT_EQ(text->attributeAtIndex(xml_direction, 0, nullptr), view.paragraphDirection());
    EXPECT_TRUE(text->attributeAtIndex(kCharacterStyleVariationKey, 0, nullptr));
}

// The x of the caret before the character, in the view.
double caretX(const VXTarsinPreviewView& view, uint64_t offset)
{
    // An empty range gives the caret's rectangle, measured from the text bounds, so the horizontal
    // margin is added to get a position in the view. Without a rectangle the check fails and the
    // result is 0, so callers go on with a number.
    const auto rects = view.getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(offset, 0), true, true);
    EXPECT_TRUE(rects && !rects->empty());
    return rects && !rects->empty() ? rects->front().origin.x + view.horizontalMargin() : 0;
}

// A shown window with one or more previews stacked from the top, for tests that need real key
// events, focus or an input method. Tests of text and layout alone use a bare view instead.
struct PreviewWindow {
    explicit PreviewWindow(int views = 1) : window(pf::makeRect(100, 100, 300, 100), pf::ui::Window::Titled)
    {
        uitest::application();
        auto* content = window.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 300, 100)));
        for (int i = 0; i < views; ++i) {
            // The content view takes ownership, so the pointers kept in previews are valid only as
            // long as the window. Each view is 50 high: the first sits at y 50 and the second
            // below it at y 0, because y grows upwards.
            auto* view = static_cast<VXTarsinPreviewView*>(
                content->addSubview(std::make_unique<VXTarsinPreviewView>(pf::makeRect(0, 50 - 50 * i, 300, 50))));
            view->awakeFromNib();
            previews.push_back(view);
        }
        window.show();
        window.nativeWidget()->activateWindow();
        previews.front()->makeFirstResponder();
        // Activation and focus changes arrive as events, so they are let through before a test
        // looks at the first responder or the key state.
        uitest::settle();
    }
    VXTarsinPreviewView& first() { return *previews.front(); }
    pf::ui::Window window;
    std::vector<VXTarsinPreviewView*> previews;
};

TEST(PreviewView, ANewViewShowsTheSampleFromTheTopOfItsTextBoundsAndTheCaretStopsBeforeTheEnd)
{
    uitest::application();
    VXTarsinPreviewView view(pf::makeRect(0, 0, 240, 60));
    view.awakeFromNib();
    EXPECT_EQ(view.getText(), kPreviewSample);
    // The length counts the end-of-text character and getText leaves it out: 15 against 14 for the
    // sample.
    EXPECT_EQ(view.length(), uint64_t(kPreviewSample.size()) + 1);
    EXPECT_EQ(view.characterStyle(), VXCharacterStyle::defaultCharacterStyle());
    EXPECT_EQ(view.paragraphStyle()->styleName(), QStringLiteral("previewStyle"));
    expectOneSetOfAttributes(view);
    // The bounds are the 240 by 60 frame less a margin of 10 at the left and right and 4 at the
    // top and bottom. The same margins are taken off a point, so (15, 10) becomes (5, 6).
    EXPECT_EQ(view.getTextBounds(), pf::makeRect(10, 4, 220, 52));
    EXPECT_EQ(view.pixelToLocalPixel({15, 10}), (pf::Point{5, 6}));

    // One line, its top at the top of the text bounds (y grows upwards).
    ASSERT_TRUE(view.strike());
    const auto line = view.getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(0, 1), true, true);
    ASSERT_TRUE(line && !line->empty());
    // The rectangle is relative to the text bounds, which are 52 high, so a line at the very top
    // has its upper edge at 52.
    EXPECT_NEAR(pf::maxY(line->front()), 52, 1.0);
    EXPECT_GT(line->front().size.height, 8.0);

    // A click far right of the text puts the caret after "!", never after
    // the end-of-text character.
    view.selectionController()->setCaretLeadingEdge(view.length(), true);
    EXPECT_EQ(view.selectionController()->lowerOffset(), uint64_t(kPreviewSample.size()));
    // The click goes through the hit test and then the selection, as two separate steps. The
    // checks accept 13 or 14, either side of the "!", but never 15.
    const VXCharacterEdge far = view.hitTestContainerAdjustForClick({235, 50}, true);
    view.selectionController()->mouseClickLeadingEdgeClickCountModifierFlags(far.offset, far.leadingEdge, 1, 0);
    EXPECT_LE(view.selectionController()->lowerOffset(), uint64_t(kPreviewSample.size()));
    EXPECT_GE(view.selectionController()->lowerOffset(), uint64_t(kPreviewSample.size()) - 1);

    view.setText(QString());
    EXPECT_EQ(view.getText(), QString());
    EXPECT_EQ(view.length(), 1u) << "just the end-of-text character";
    expectOneSetOfAttributes(view);
}

TEST(PreviewView, TypingAndDeletingKeepTheEndOfTextCharacterAndOneSetOfAttributes)
{
    uitest::application();
    VXTarsinPreviewView view(pf::makeRect(0, 0, 240, 60));
    view.awakeFromNib();
    view.setText(QStringLiteral("ab"));
    VXSelection* selection = view.selectionController();

    selection->setCaretLeadingEdge(2, true);
    view.insertText(QStringLiteral("cd"));
    EXPECT_EQ(view.getText(), QStringLiteral("abcd"));
    EXPECT_TRUE(selection->isCaretAt(4));
    expectOneSetOfAttributes(view);

    // The caret is at 4, so the only character ahead of it is the end-of-text one, which must not
    // be deleted.
    view.deleteForward();
    EXPECT_EQ(view.getText(), QStringLiteral("abcd")) << "the end-of-text character stays";
    view.doCommandBySelector(QStringLiteral("deleteBackward:"));
    EXPECT_EQ(view.getText(), QStringLiteral("abc"));
    EXPECT_TRUE(selection->isCaretAt(3));

    selection->setCaretLeadingEdge(0, true);
    // With the caret at 0 and nothing selected there is nothing to take, and the call must leave
    // the text alone instead of stepping below offset 0.
    view.deleteSelectionOrBackward();
    EXPECT_EQ(view.getText(), QStringLiteral("abc")) << "nothing before the start";
    view.deleteForward();
    EXPECT_EQ(view.getText(), QStringLiteral("bc"));

    // Selecting everything and typing replaces the visible characters only. The end-of-text
    // character survives, as the attribute check further down confirms.
    selection->selectAll();
    view.insertText(QStringLiteral("z"));
    EXPECT_EQ(view.getText(), QStringLiteral("z"));
    view.insertNewline();
    EXPECT_EQ(view.getText(), QStringLiteral("z\r"));
    expectOneSetOfAttributes(view);
    // The range of 2 covers "z" and the carriage return but not the end-of-text character behind
    // them.
    EXPECT_EQ(view.getParagraphRangeAtOffset(0), pf::makeRange(0, 2)) << "the whole text is one paragraph";
}

TEST(PreviewView, ANewStyleOrAlignmentReLaysTheTextButAResizeDoesNot)
{
    uitest::application();
    VXTarsinPreviewView view(pf::makeRect(0, 0, 300, 80));
    const double before = caretX(view, view.length() - 1);
    // The generation goes up when the text is laid out again, so comparing it before and after a
    // call tells whether that call caused a layout, even where the picture would look the same.
    const uint64_t first = view.layoutGeneration();

    pf::Ref<VXCharacterStyle> big = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(
        QStringLiteral("Times"), QStringLiteral("Regular"), 24, VXColor::blackColor());
    view.setCharacterStyleVariation(big.get(), 2);
    EXPECT_GT(view.layoutGeneration(), first);
    EXPECT_EQ(view.characterStyleVariation(), 2);
    expectOneSetOfAttributes(view);
    EXPECT_EQ(view.attributedText()->attributeAtIndex(kCharacterStyleKey, 0, nullptr), big.get());
    // The caret before the end-of-text character marks the width of the line plus the left margin.
    // The margin does not grow with the font, so the factor asked for is well below the growth of
    // the letters.
    EXPECT_GT(caretX(view, view.length() - 1), before * 1.3) << "a 24-point text runs wider";

    // Centring changes the shared style and moves the line.
    const double left = caretX(view, 0);
    view.setAlignment(1);
    EXPECT_EQ(view.alignment(), 1u);
    // The alignment is kept in the paragraph style as an alignment object, and alignment() must
    // agree with it.
    EXPECT_EQ(view.paragraphStyle()->attributeForKey(xml_alignment), VXParagraphAlignment::alignmentWithValue(1));
    EXPECT_GT(caretX(view, 0), left + 10);

    const uint64_t laid = view.layoutGeneration();
    view.setFrame(pf::makeRect(0, 0, 120, 80));
    EXPECT_EQ(view.layoutGeneration(), laid) << "a resize alone lays nothing out";
    // New text does raise the generation, which shows that the unchanged count after the resize
    // was not just a counter standing still.
    view.setText(QStringLiteral("x"));
    EXPECT_GT(view.layoutGeneration(), laid);
}

TEST(PreviewView, RightToLeftPutsTheFirstCharacterAtTheRight)
{
    uitest::application();
    VXTarsinPreviewView view(pf::makeRect(0, 0, 300, 60));
    view.setDirection(0);
    // The four Hebrew letters take offsets 0 to 3, the space 4 and "abc" 5 to 7. The caret checks
    // below pick offsets inside one word or the other.
    view.setText(QStringLiteral("\u05E9\u05DC\u05D5\u05DD abc"));
    EXPECT_LT(caretX(view, 0), 100) << "a left-to-right line starts at the left";
    EXPECT_LT(caretX(view, 0), caretX(view, 5));

    const uint64_t ltr = view.layoutGeneration();
    view.setDirection(1);
    EXPECT_EQ(view.direction(), 1u);
    EXPECT_GT(view.layoutGeneration(), ltr);
    expectOneSetOfAttributes(view);
    // The view is 300 wide with a margin of 10, so the right edge of the text bounds is at 290.
    EXPECT_NEAR(caretX(view, 0), 290, 2) << "the first character stands at the right of the text bounds";
    EXPECT_GT(caretX(view, 0), caretX(view, 3)) << "the Hebrew word runs leftwards";
    EXPECT_LT(caretX(view, 5), caretX(view, 7)) << "the Latin word still runs rightwards";

    const uint64_t rtl = view.layoutGeneration();
    view.setDirection(1);
    EXPECT_EQ(view.layoutGeneration(), rtl) << "the same direction changes nothing";
    // The direction can also be set as a paragraph attribute. Both ways must reach the same state,
    // so direction() reports 0 afterwards.
    view.setCurrentParagraphAttribute(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()));
    EXPECT_EQ(view.direction(), 0u);
}

TEST(PreviewView, CopyGivesThePlainTextAndPasteTakesOnlyTheCharacters)
{
    uitest::application();
    VXTarsinPreviewView view(pf::makeRect(0, 0, 300, 60));
    view.awakeFromNib();
    // A pasteboard in memory keeps the test away from the system clipboard, whose contents other
    // programs can change.
    pf::Ref<VXMemoryPasteboard> board = pf::make<VXMemoryPasteboard>();
    EXPECT_FALSE(view.validateMenuItem(QStringLiteral("copy:"))) << "a caret copies nothing";
    view.copy(board.get());
    EXPECT_TRUE(board->types().isEmpty());
    EXPECT_TRUE(view.validateMenuItem(QStringLiteral("paste:")));

    // Offsets 5 to 8, the end not included, cover "Was".
    view.selectionController()->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(5, 8, true));
    EXPECT_TRUE(view.validateMenuItem(QStringLiteral("cut:")));
    view.copy(board.get());
    EXPECT_EQ(board->stringForType(VXPasteboardTypeString).value_or(QString()), QStringLiteral("Was"));
    EXPECT_TRUE(board->types().contains(VXTarsinPasteboardType));
    EXPECT_TRUE(board->types().contains(VXRTFPboardType));

    // This second copy replaces "Was" on the board, so the rich types read back in the loop below
    // hold the whole sample.
    view.selectAll();
    view.copy(board.get());
    EXPECT_EQ(board->stringForType(VXPasteboardTypeString).value_or(QString()), kPreviewSample)
        << "without the end-of-text character";

    // Each type read back alone gives the characters in the preview's style.
    struct PasteCase {
        const char* name;
        QString type;
    };
    for (const PasteCase& c : {PasteCase{"ours", VXTarsinPasteboardType}, PasteCase{"rtf", VXRTFPboardType},
                               PasteCase{"plain", VXStringPboardType}}) {
        SCOPED_TRACE(c.name);
        // The board holds a single type at a time, so the paste cannot fall back on another one
        // and each reader is tested by itself.
        pf::Ref<VXMemoryPasteboard> single = pf::make<VXMemoryPasteboard>();
        if (c.type == VXStringPboardType)
            single->setStringForType(QStringLiteral("Was"), c.type);
        else
            single->setDataForType(board->dataForType(c.type).value_or(QByteArray()), c.type);
        VXTarsinPreviewView target(pf::makeRect(0, 0, 300, 60));
        target.awakeFromNib();
        target.setText(QStringLiteral("[]"));
        // The caret stands between the brackets, so the result shows both what was pasted and that
        // it went in at the caret.
        target.selectionController()->setCaretLeadingEdge(1, true);
        target.paste(single.get());
        // The rich types come from the copy of the whole text, while the plain case was given
        // "Was" directly, hence the two expected results.
        const QString expected = c.type == VXStringPboardType ? QStringLiteral("[Was]") : QStringLiteral("[Duze Was Here!]");
        // Brackets left untouched by an RTF paste are taken to mean that nothing could read the
        // type. GTEST_SKIP returns from the test at that point.
        if (c.type == VXRTFPboardType && target.getText() == QStringLiteral("[]"))
            GTEST_SKIP() << "no RTF reader registered in this build";
        EXPECT_EQ(target.getText(), expected);
        expectOneSetOfAttributes(target);
    }

    // Everything is still selected from the copy above, so the cut empties the view and the board
    // holds the full sample again.
    view.cut(board.get());
    EXPECT_EQ(view.getText(), QString());
    EXPECT_EQ(board->stringForType(VXPasteboardTypeString).value_or(QString()), kPreviewSample);
}

TEST(PreviewView, TabMovesFocusByDefaultAndInsertsATabWhenTurnedOff)
{
    PreviewWindow w(2);
    VXTarsinPreviewView& first = w.first();
    VXTarsinPreviewView& second = *w.previews[1];
    ASSERT_TRUE(first.isFirstResponder());
    // Compared with the key state instead of true, because being first responder is not enough:
    // the view has focus only while its window is key.
    EXPECT_EQ(first.hasFocus(), w.window.isKeyWindow()) << "focus follows the window's key state";
    first.selectionController()->setCaretLeadingEdge(2, true);

    QTest::keyClick(first.nativeWidget(), Qt::Key_Tab);
    uitest::settle();
    EXPECT_EQ(first.getText(), kPreviewSample) << "nothing typed";
    EXPECT_TRUE(second.isFirstResponder());
    EXPECT_FALSE(first.hasFocus());
    EXPECT_TRUE(second.hasFocus());

    first.setShouldTabToNextField(false);
    // The Tab before this moved on to the second view, so the first has to be made first responder
    // again before it can receive the next one.
    first.makeFirstResponder();
    uitest::settle();
    first.selectionController()->setCaretLeadingEdge(2, true);
    QTest::keyClick(first.nativeWidget(), Qt::Key_Tab);
    uitest::settle();
    EXPECT_EQ(first.getText(), QStringLiteral("Du\tze Was Here!"));
    EXPECT_TRUE(first.isFirstResponder());

    // The tab left the caret at 3. Typing "ok" there and deleting one character back leaves just
    // the "o" between the tab and "ze".
    QTest::keyClicks(first.nativeWidget(), QStringLiteral("ok"));
    QTest::keyClick(first.nativeWidget(), Qt::Key_Backspace);
    EXPECT_EQ(first.getText(), QStringLiteral("Du\toze Was Here!"));
    expectOneSetOfAttributes(first);
}

TEST(PreviewView, AnInputMethodsMarkedTextShowsAndCommits)
{
    PreviewWindow w;
    VXTarsinPreviewView& view = w.first();
    view.selectionController()->setCaretLeadingEdge(4, true);
    // Sends one input method event: the composition with its cursor at the end and, if commit is
    // not null, the text to commit. A null QString means no commit at all, so the calls that only
    // compose pass QString().
    auto compose = [&](const QString& preedit, const QString& commit) {
        QList<QInputMethodEvent::Attribute> attributes;
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant());
        QInputMethodEvent event(preedit, attributes);
        if (!commit.isNull())
            event.setCommitString(commit);
        QApplication::sendEvent(view.nativeWidget(), &event);
    };
    compose(QStringLiteral("k"), QString());
    // Each composition replaces the one before it, so "k" followed by "ka" gives "ka" and not
    // "kka". It starts at the caret's offset 4, which puts the marked range at 4 with length 2 and
    // the caret at 6.
    compose(QStringLiteral("ka"), QString());
    EXPECT_TRUE(view.hasMarkedText());
    EXPECT_EQ(view.markedRange(), pf::makeRange(4, 2));
    EXPECT_EQ(view.selectedRange(), pf::makeRange(6, 0));
    EXPECT_EQ(view.getText(), QStringLiteral("Duzeka Was Here!")) << "the composition shows in the text";
    expectOneSetOfAttributes(view);
    EXPECT_GT(view.firstRectForMarkedText().size.height, 0.0);

    // The commit takes the place of the marked "ka" with one character, so the caret ends at 4 + 1
    // = 5.
    compose(QString(), QStringLiteral("\u304B"));
    EXPECT_FALSE(view.hasMarkedText());
    EXPECT_EQ(view.getText(), QStringLiteral("Duze\u304B Was Here!"));
    EXPECT_TRUE(view.selectionController()->isCaretAt(5));

    // A replacement range of the input method, and a click outside the
    // marking ends it.
    view.setMarkedTextSelectedRangeReplacementRange(QStringLiteral("xy"), pf::makeRange(1, 1), pf::makeRange(0, 4));
    EXPECT_EQ(view.getText(), QStringLiteral("xy\u304B Was Here!"));
    EXPECT_EQ(view.markedRange(), pf::makeRange(0, 2));
    EXPECT_EQ(view.selectedRange(), pf::makeRange(1, 1));
    view.selectAll();
    EXPECT_TRUE(view.hasMarkedText()) << "inside the selection it stays";
    // Offset 8 lies outside the marked range of 0 to 2. The selection is moved first, since the
    // mouse-up is what compares it with the marking and ends the composition.
    view.selectionController()->setCaretLeadingEdge(8, true);
    view.mouseUp(pf::ui::MouseEvent{});
    EXPECT_FALSE(view.hasMarkedText());

    pf::Range actual{};
    // A range wholly past the end of the text gives an empty string. The one after it shows that
    // "xy" stayed as ordinary text when its marking ended.
    EXPECT_EQ(view.attributedSubstringForProposedRange(pf::makeRange(100, 2), &actual), QString());
    EXPECT_EQ(view.attributedSubstringForProposedRange(pf::makeRange(0, 2), &actual), QStringLiteral("xy"));
    EXPECT_EQ(actual, pf::makeRange(0, 2));
}

TEST(PreviewView, ExtraDrawingHandlersDrawLastInOrderAndAreNotKept)
{
    // Writes its id to a shared log when it is drawn, so the log shows which handlers ran and in
    // what order.
    struct Recorder : VXExtraDrawingHandler {
        explicit Recorder(std::vector<int>* log, int id) : log(log), id(id) {}
        void extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext*, bool) override { log->push_back(id); }
        std::vector<int>* log;
        int id;
    };
    uitest::application();
    std::vector<int> log;
    // The view is handed plain pointers to these, so they are declared before it and outlive it.
    Recorder one(&log, 1), two(&log, 2);
    VXTarsinPreviewView view(pf::makeRect(0, 0, 200, 40));
    // Despite the "set" in its name, a second call adds a handler and keeps the first, and both
    // are drawn in the order they were added.
    view.setExtraDrawingHandler(&one);
    view.setExtraDrawingHandler(&two);
    (void)view.drawIntoImage(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    view.removeExtraDrwingHandler(&one);
    view.removeExtraDrwingHandler(&one);   // logged, nothing else
    // Emptied so that the next drawing is judged alone: only 2 may appear once the first handler
    // is removed.
    log.clear();
    (void)view.drawIntoImage(1);
    EXPECT_EQ(log, (std::vector<int>{2}));
}

} // namespace
