/*
 * Opens real documents in a window and checks that the bottom bar, toolbar, tab wells, full-screen
 * column and statistics follow pages, carets, edits and blocks. A test gets its window from
 * openSample or openText, acts on the window or a pane, lets the event loop settle where the
 * effect is not immediate, and reads the controls back. Tests that depend on the age of a count
 * replace the statistics clock with a shared variable they move by hand, and TearDown puts the
 * former clock back. Word counts are also compared with those of ICU and wc, run as child
 * processes on plain text exports of the document and its selection.
 */
#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "plain-formats/plaintext/VXPlainTextExporter.h"
#include "text-editing/navigation/VXNavigationHistory.h"
#include "text-editing/typing/VXTextEditor.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "palettes/framework/VXTPaletteHeapGroup.h"
#include "palettes/framework/VXTPaletteManager.h"
#include "palettes/statistics/VXStatisticsPalette.h"
#include "controls/buttons/VXDirectionButton.h"
#include "controls/buttons/VXParagraphAlignmentButton.h"
#include "attributes/enums/VXEnum.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/editing/VXString.h"
#include "text-editing/attributes/VXEditUIProvider.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"
#include "pf/ui/ScrollView.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXDocumentBottomBar.h"
#include "window/views/VXTextDocumentView.h"
#include "controls/buttons/VXNormalToolbar.h"
#include "window/controls/VXParagraphToolbarController.h"

#include <QFile>
#include <QLocale>
#include <QProcess>

#include <gtest/gtest.h>

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

namespace {

// A window owner that counts what the window tells it and says how wide
// the palettes' column in full screen is.
class StatusWindowFixture : public PaneWindowFixture {
public:
    using PaneWindowFixture::PaneWindowFixture;
    // The window asks for this on entering full screen and on palette notices, so a test sets
    // spacerWidth before causing either.
    double paletteSpacerWidthForFullScreen() override { return spacerWidth; }
    // As a reader of the counts does, it may ask again when told.
    void adjustStatisticsForWindow(VXDocumentAspect& aspect) override
    {
        // Counted before the aspect is asked again, so a nested notice would show up as a higher
        // number.
        ++statisticsAdjusts;
        // This asks from inside the notice itself, which is where a count that announced itself
        // again would start an endless round.
        if (asksAgain)
            aspect.collectDocumentStatistics(&lastCounts, 0);
    }
    double spacerWidth = 0;
    int statisticsAdjusts = 0;
    bool asksAgain = false;
    VXDocumentStatistics lastCounts;
};

// Tests share this value and do not reset it. They add to it, since the age of a count depends on
// the difference between two readings and not on where the clock stands.
double statusTestNow = 1000;
// The hook is a plain function pointer and cannot hold a lambda with captures, hence a free
// function over a variable at namespace scope.
double statusTestClock() { return statusTestNow; }

// Owns at most one window at a time. The pointers handed out by openSample and openText belong to
// fixture_ and are dead after the next open or reset, so none may be kept across either.
class WindowStatus : public DocumentTest {
protected:
    void SetUp() override { uitest::application(); }
    void TearDown() override
    {
        // The hook is static and outlives the test, so a frozen clock left here would reach the
        // tests that run next.
        VXDocumentAspect::statisticsClock = previousClock_;
        // An assertion that fails halfway can leave the window in full screen. The switch is a
        // toggle, hence the check first, and the window gets 0.3 seconds to come back before it is
        // destroyed.
        if (fixture_ && fixture_->window().inFullScreenMode()) {
            fixture_->window().switchToFullScreen();
            uitest::settle(0.3);
        }
        fixture_.reset();
    }
    StatusWindowFixture* openSample()
    {
        // When the document does not open, fixture_ keeps what it had, which is null for the first
        // open of a test; callers assert on the pointer.
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        if (document)
            fixture_ = std::make_unique<StatusWindowFixture>(document);
        uitest::settle();
        return fixture_.get();
    }
    StatusWindowFixture* openText(const QString& text)
    {
        const QString at = path(QStringLiteral("Counted.txt"));
        // Marked as little-endian UTF-16, so that the reader takes it as such.
        QByteArray bytes("\xFF\xFE", 2);
        // Low byte first, to match the mark: U+05E9 is written as E9 05. A character outside the
        // basic plane needs no extra care, as its two surrogate units simply follow each other.
        for (QChar unit : text)
            bytes.append(char(unit.unicode() & 0xFF)).append(char(unit.unicode() >> 8));
        if (!doctest::writeBytes(at, bytes))
            return nullptr;
        pf::Ref<VXTarsinDocument> document = open(at);
        if (document)
            fixture_ = std::make_unique<StatusWindowFixture>(document);
        uitest::settle();
        return fixture_.get();
    }
    // Called after the window is open. From then on a count grows old only when the test adds to
    // the variable.
    void freezeStatisticsClock() { VXDocumentAspect::statisticsClock = statusTestClock; }

    std::unique_ptr<StatusWindowFixture> fixture_;
    // Read when the fixture object is built, before the test body can replace the hook. The test
    // framework builds a new object for each test, so this is the clock from before this test.
    double (*previousClock_)() = VXDocumentAspect::statisticsClock;
};

// Words of a UTF-8 file as another program counts them, -1 when it fails.
int64_t outsideWordCount(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that is missing, runs past 30 seconds or exits with an error gives -1. No word
    // count equals that, so the comparison fails instead of passing unnoticed.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    bool ok = false;
    // The count is the first field: wc prints it before the file's path, as in "12 document.txt",
    // while the script prints it alone. Trimming drops the line end and any padding in front,
    // which would otherwise make the first field empty.
    const int64_t count = QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' ')).first().toLongLong(&ok);
    return ok ? count : -1;
}

// The word segments of ICU's word breaker that hold letters, digits or
// ideographs (a rule status from 100 up).
int64_t icuWordCount(const QString& path)
{
    // Iterating yields boundaries, and the rule status describes the segment that ends at each
    // one. Blanks and punctuation have a status below 100, so "a, b" gives 2.
    static const char* const script = "import icu, sys\n"
                                      "text = open(sys.argv[1], encoding='utf-8').read()\n"
                                      "words = icu.BreakIterator.createWordInstance(icu.Locale.getRoot())\n"
                                      "words.setText(text)\n"
                                      "print(sum(1 for _ in words if words.getRuleStatus() >= 100))\n";
    return outsideWordCount(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
}

bool writeUtf8(const QString& path, const QString& text)
{
    QFile file(path);
    // An empty text writes 0 bytes and still counts as success; an error gives -1. The file closes
    // on return, which flushes it before another program reads it.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// The four buttons that go on and off with the window's main status. The go-to-page button is left
// out because it stays enabled.
std::vector<VXDocumentBottomBarButton*> pageButtons(VXDocumentBottomBar& bar)
{
    return {bar.pageHomeButton(), bar.pageUpButton(), bar.pageDownButton(), bar.pageEndButton()};
}

} // namespace

TEST_F(WindowStatus, ThePageButtonsMoveThePaneAndAreEnabledWhileTheWindowIsMain)
{
    StatusWindowFixture* fixture = openSample();
    ASSERT_TRUE(fixture);
    VXTarsinDocumentWindow& window = fixture->window();
    VXDocumentBottomBar& bar = *window.bottomBar();
    VXTextDocumentView& view = *fixture->pane(0).documentView();
    const uint64_t last = view.pageCount() - 1;
    // With at least three pages the middle page differs from both ends: for last = 2 it is page 1,
    // with one page on either side.
    ASSERT_GE(last, 2u);
    // The buttons work while the window is main. The test tells the window so directly, without
    // relying on which window the desktop activates.
    window.windowDidChangeMainStatus(true);
    struct Press {
        uint64_t from;
        VXDocumentBottomBarButton* button;
        uint64_t to;
    };
    const uint64_t middle = last / 2;
    // Each row starts at a page, presses one button and names the page expected. At the ends the
    // move is clamped: up from page 0 stays at 0, and down from the last page stays there.
    const Press presses[] = {
        {0, bar.pageDownButton(), 1},        {0, bar.pageUpButton(), 0},
        {0, bar.pageEndButton(), last},      {middle, bar.pageDownButton(), middle + 1},
        {middle, bar.pageUpButton(), middle - 1}, {middle, bar.pageHomeButton(), 0},
        {last, bar.pageUpButton(), last - 1}, {last, bar.pageDownButton(), last},
        {last, bar.pageHomeButton(), 0},
    };
    for (const Press& press : presses) {
        view.scrollToPage(press.from);
        uitest::settle();
        // If the scroll did not reach the starting page, the press that follows would prove
        // nothing, so the test stops here.
        ASSERT_EQ(view.getVisiblePageIndex(), press.from);
        for (VXDocumentBottomBarButton* button : pageButtons(bar))
            EXPECT_TRUE(button->isEnabled()) << press.from;
        // The window tells the buttons apart by the one passed in, so no mouse click is needed.
        window.bottomBarButtonAction(*press.button);
        uitest::settle();
        EXPECT_EQ(view.getVisiblePageIndex(), press.to) << press.from << " " << press.button->imageName().toStdString();
        // The page status follows the move.
        EXPECT_TRUE(bar.pageStatusButton()->stringValue().endsWith(
            QStringLiteral("(%1 of %2)").arg(press.to + 1).arg(last + 1)));
    }
    // Another window became main: the four buttons are off until this one
    // is main again; the rest of the bar stays as it was.
    window.windowDidChangeMainStatus(false);
    for (VXDocumentBottomBarButton* button : pageButtons(bar))
        EXPECT_FALSE(button->isEnabled());
    // Going to a page by number does not depend on the window being main.
    EXPECT_TRUE(bar.gotoPageButton()->isEnabled());
    window.windowDidChangeMainStatus(true);
    for (VXDocumentBottomBarButton* button : pageButtons(bar))
        EXPECT_TRUE(button->isEnabled());
}

TEST_F(WindowStatus, PageUpFromWithinAPageShowsThatPagesTopFirst)
{
    StatusWindowFixture* fixture = openSample();
    ASSERT_TRUE(fixture);
    VXTarsinDocumentWindow& window = fixture->window();
    VXTextDocumentView& view = *fixture->pane(0).documentView();
    pf::ui::ScrollView& scroller = *view.enclosingScrollView();
    window.windowDidChangeMainStatus(true);
    // A pane scrolled a little way into a page, as a pane lower than the
    // page is after the Page Down key; the page is still the one in sight.
    for (const uint64_t page : {uint64_t(0), uint64_t(1)}) {
        view.scrollToPage(page);
        uitest::settle();
        // Taken while the page's top is in view, as the mark the button has to bring the pane back
        // to.
        const pf::Rect top = scroller.documentVisibleRect();
        scroller.scrollPoint({top.origin.x, top.origin.y + 60});
        uitest::settle();
        // Sixty points down must still count as the same page, or page up would be tested from the
        // wrong place.
        ASSERT_EQ(view.getVisiblePageIndex(), page);
        window.bottomBarButtonAction(*window.bottomBar()->pageUpButton());
        uitest::settle();
        EXPECT_EQ(view.getVisiblePageIndex(), page) << page;
        // The page index alone cannot show the move, since it is the same before and after; the
        // scroll position can. Stopping a little above the mark is accepted, as the top is then in
        // sight too.
        EXPECT_LE(scroller.documentVisibleRect().origin.y, top.origin.y) << page << ": the page's top is not in sight";
    }
}

TEST_F(WindowStatus, BlockedEditingDisablesTheTabWellsAndTheEditingUntilTheLastUnblock)
{
    StatusWindowFixture* fixture = openSample();
    ASSERT_TRUE(fixture);
    VXTarsinDocumentWindow& window = fixture->window();
    VXDocumentAspect& pane = fixture->pane(0);
    ASSERT_TRUE(pane.tabWell());
    EXPECT_TRUE(pane.tabWell()->isEnabled());
    // Blocks nest: two of them need two unblocks, and the first unblock below must leave
    // everything off.
    window.blockEditing();
    window.blockEditing();
    EXPECT_FALSE(window.editingEnabled());
    EXPECT_FALSE(pane.editingEnabled());
    EXPECT_FALSE(pane.tabWell()->isEnabled());
    window.unblockEditing();
    EXPECT_FALSE(pane.tabWell()->isEnabled());
    EXPECT_FALSE(pane.editingEnabled());
    window.unblockEditing();
    EXPECT_TRUE(window.editingEnabled());
    EXPECT_TRUE(pane.editingEnabled());
    EXPECT_TRUE(pane.tabWell()->isEnabled());
    // An unblock without a block does not leave editing blocked later on.
    window.unblockEditing();
    window.blockEditing();
    // Had the stray unblock taken a count to -1, this block would bring it just to 0 and editing
    // would still be on.
    EXPECT_FALSE(window.editingEnabled());
    window.unblockEditing();
    EXPECT_TRUE(pane.tabWell()->isEnabled());
}

TEST_F(WindowStatus, TheWordCountTakesHebrewArabicAndIdeographsAndFollowsAnEditOnTheTimersWord)
{
    // Two Latin words, two Hebrew, two Arabic; each ideograph is a word of
    // its own, the kana run one word, the digits one.
    StatusWindowFixture* fixture =
        openText(QStringLiteral("Hello world\n\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD\n"
                                "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645\n"
                                "\u6771\u4EAC\u30BF\u30EF\u30FC 12\n"));
    ASSERT_TRUE(fixture);
    freezeStatisticsClock();
    VXDocumentAspect& pane = fixture->pane(0);
    VXDocumentStatistics counts;
    pane.collectDocumentStatistics(&counts, 0);
    // Two Latin, two Hebrew and two Arabic words make 6, the two ideographs 8, the kana run 9 and
    // the digits 10.
    EXPECT_EQ(counts.words, 10u);
    // Four line breaks give four paragraphs; the empty stretch after the last break is not a
    // fifth.
    EXPECT_EQ(counts.paragraphs, 4u);
    // A lower bound, because a paragraph may wrap into more lines with the font and width in use.
    EXPECT_GE(counts.lines, 4u);
    EXPECT_EQ(counts.selectionWords, 0u);

    // An edit within the second: the reader gets the last count again.
    VXTextEditor* editor = pane.currentTextEditor();
    ASSERT_TRUE(editor);
    // The ideograph and "word" are two more words, so a fresh count gives 12 while the kept one
    // still says 10.
    editor->insertStringAtSelection(QStringLiteral("\u65B0 word "));
    statusTestNow += 0.3;
    pane.collectDocumentStatistics(&counts, 0);
    EXPECT_EQ(counts.words, 10u);
    // Other options count at once.
    pane.collectDocumentStatistics(&counts, 1);
    EXPECT_EQ(counts.words, 12u);
    // Going back to options 0 gives 12, not the 10 served for them before: the count for options 1
    // has taken its place, and this change of options counts again.
    pane.collectDocumentStatistics(&counts, 0);
    EXPECT_EQ(counts.words, 12u);

    // The timer's beat after a served count makes it stale and tells the
    // window's owner; a beat with no reader since does nothing.
    editor->insertStringAtSelection(QStringLiteral("more "));
    // Being served the kept count is what matters here: it marks that a reader has seen an old
    // number, which the next beat acts on.
    pane.collectDocumentStatistics(&counts, 0);
    EXPECT_EQ(counts.words, 12u);
    pane.statsTimerFired();
    EXPECT_EQ(fixture->statisticsAdjusts, 1);
    pane.collectDocumentStatistics(&counts, 0);
    EXPECT_EQ(counts.words, 13u);
    // The read just before made a new count instead of serving a kept one, so this beat has nobody
    // to tell and the number of notices stays at 1.
    pane.statsTimerFired();
    EXPECT_EQ(fixture->statisticsAdjusts, 1);
    // A second later the count is made again anyway.
    editor->insertStringAtSelection(QStringLiteral("again "));
    // Moved by exactly the lifetime, with no margin: at that age a kept count is no longer served.
    statusTestNow += VXDocumentAspect::kStatisticsLifetime;
    pane.collectDocumentStatistics(&counts, 0);
    EXPECT_EQ(counts.words, 14u);
}

TEST_F(WindowStatus, TheRefreshTimerRunsOnTheMainLoopAndLeavesAnIdleCountAlone)
{
    StatusWindowFixture* fixture = openText(QStringLiteral("One two\n"));
    ASSERT_TRUE(fixture);
    fixture->asksAgain = true;
    freezeStatisticsClock();
    VXDocumentAspect& pane = fixture->pane(0);
    VXDocumentStatistics counts;
    pane.collectDocumentStatistics(&counts, 0);
    // The first call makes the count and this one is served it again. Without the second call the
    // timer would have nothing to announce.
    pane.collectDocumentStatistics(&counts, 0);
    // Long enough for at least two beats. The timer runs in real time, while the frozen clock
    // keeps the count from growing old by itself, so the notice can come from the timer alone.
    uitest::settle(VXDocumentAspect::kStatisticsTimerInterval * 2.5);
    // Told once; the count it then made was never served again.
    EXPECT_EQ(fixture->statisticsAdjusts, 1);
    // Filled by the owner's own request during the notice, which shows that the request was
    // answered from inside it.
    EXPECT_EQ(fixture->lastCounts.words, 2u);
}

TEST_F(WindowStatus, FullScreenWithPalettesReservesTheirColumnAndLeavingGivesItBack)
{
    StatusWindowFixture* fixture = openSample();
    ASSERT_TRUE(fixture);
    VXTarsinDocumentWindow& window = fixture->window();
    VXTarsinDocumentSplit& split = *window.documentSplit();
    // Zero comes first: full screen without palettes must reserve nothing. The second round then
    // also shows that the window can enter full screen again after leaving it.
    for (double width : {0.0, 180.0}) {
        fixture->spacerWidth = width;
        window.switchToFullScreen();
        uitest::settle(0.3);
        ASSERT_TRUE(window.inFullScreenMode());
        EXPECT_EQ(split.spacerWidth(), int64_t(width));
        // The same call leaves full screen, as it toggles the mode.
        window.switchToFullScreen();
        uitest::settle(0.3);
        ASSERT_FALSE(window.inFullScreenMode());
        EXPECT_EQ(split.spacerWidth(), 0);
    }
}

// In full screen the column's room follows the palettes: a palette window
// hidden or shown, or the tabs' mode or size changed, gives the room the
// column then needs. Out of full screen the same notices leave no room.
TEST_F(WindowStatus, InFullScreenTheColumnsRoomFollowsThePaletteWindowsAndTheirTabs)
{
    StatusWindowFixture* fixture = openSample();
    ASSERT_TRUE(fixture);
    VXTarsinDocumentWindow& window = fixture->window();
    VXTarsinDocumentSplit& split = *window.documentSplit();
    fixture->spacerWidth = 180;
    window.switchToFullScreen();
    uitest::settle(0.3);
    ASSERT_TRUE(window.inFullScreenMode());
    ASSERT_EQ(split.spacerWidth(), 180);
    // The notices are held by reference to the palettes' own names. The last two rows send the
    // same notice with 236 and then 150, so the column has to shrink as well as grow.
    const struct {
        const QString& notice;
        double columnWidth;
    } changes[] = {
        {VXTPaletteDidHidePaletteHeapGroup, 0},
        {VXTPaletteDidShowPaletteHeapGroup, 180},
        {VXTPaletteDidChangeTabDisplayModeOrSize, 236},
        {VXTPaletteDidChangeTabDisplayModeOrSize, 150},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.notice.toStdString() + " " + std::to_string(change.columnWidth));
        // Set before the notice goes out, because the window asks for the width while handling it.
        // No settling follows, so the split must have its new width when the post returns.
        fixture->spacerWidth = change.columnWidth;
        pf::NotificationCenter::defaultCenter().postNotification(change.notice, nullptr);
        EXPECT_EQ(split.spacerWidth(), int64_t(change.columnWidth));
    }
    window.switchToFullScreen();
    uitest::settle(0.3);
    ASSERT_FALSE(window.inFullScreenMode());
    // A width other than zero is on offer, so the zero expected below can come just from the
    // window being out of full screen.
    fixture->spacerWidth = 180;
    pf::NotificationCenter::defaultCenter().postNotification(VXTPaletteDidShowPaletteHeapGroup, nullptr);
    EXPECT_EQ(split.spacerWidth(), 0);
}

TEST_F(WindowStatus, TheNavigationButtonFollowsTheCurrentPanesHistoryAndMovesItsWay)
{
    StatusWindowFixture* fixture = openSample();
    ASSERT_TRUE(fixture);
    VXTarsinDocumentWindow& window = fixture->window();
    VXNavigationButton& button = *window.bottomBar()->navigationButton();
    VXDocumentAspect& pane = fixture->pane(0);
    VXNavigationHistory* history = pane.multipartEditor()->navigationHistory();
    ASSERT_TRUE(history);
    EXPECT_FALSE(button.canMoveBack());
    EXPECT_FALSE(button.canMoveForward());
    // A jump to another page leaves a milestone behind.
    history->update();
    pane.gotoPageIndex(2);
    uitest::settle();
    history->update();
    ASSERT_TRUE(history->canMoveBack());
    EXPECT_TRUE(button.canMoveBack());
    EXPECT_FALSE(button.canMoveForward());
    // Kept to tell the two places apart: moving back must leave this selection, and moving forward
    // must return to it.
    const pf::Range onPage = pane.currentTextEditor()->selectedRange();

    // Parts: none does nothing, back moves back, forward forward.
    for (int part : {int(VXNavigationPartNone), int(VXNavigationPartBack), int(VXNavigationPartForward)}) {
        // Stands in for a click: the action reads from the button which part was hit.
        button.setLastPartHit(part);
        window.navigationButtonAction(button);
        uitest::settle();
        const bool back = part == VXNavigationPartBack;
        // The jump left one milestone, so after the back step nothing lies further back and one
        // place lies ahead. After the other two parts it is the reverse, which is why back has to
        // come before forward in the list.
        EXPECT_EQ(button.canMoveBack(), !back) << part;
        EXPECT_EQ(button.canMoveForward(), back) << part;
        EXPECT_EQ(pane.currentTextEditor()->selectedRange() == onPage, !back) << part;
    }

    // A history change in the pane that is not current leaves the button.
    window.setSplitModeOn(true);
    uitest::settle();
    ASSERT_EQ(window.allAspects().size(), 2u);
    // Splitting may make either pane the current one, so the other is found by comparison, not
    // assumed to be pane 1.
    VXDocumentAspect& other = &fixture->pane(0) == window.currentAspect() ? fixture->pane(1) : fixture->pane(0);
    VXNavigationHistory* current = window.currentAspect()->multipartEditor()->navigationHistory();
    VXNavigationHistory* otherHistory = other.multipartEditor()->navigationHistory();
    // Each pane has a history of its own; with a shared one the two calls below could not be told
    // apart.
    ASSERT_NE(otherHistory, current);
    // Put out of step, so that an adjustment would show.
    const bool actual = current->canMoveBack();
    // Setting the button to the opposite of the truth makes an update visible: it stays wrong
    // after the other pane's change and comes right after the current pane's.
    button.setCanMoveBack(!actual);
    window.navigationHistoryChanged(otherHistory);
    EXPECT_EQ(button.canMoveBack(), !actual);
    window.navigationHistoryChanged(current);
    EXPECT_EQ(button.canMoveBack(), actual);
}

TEST_F(WindowStatus, TheStatisticsPaletteFollowsTheCurrentPaneThroughEditsAndSelections)
{
    // The palette's figures are compared as text, so the locale that formats them is fixed here
    // and set back to the system's at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    StatusWindowFixture* fixture = openText(QStringLiteral("One two three\nfour\n"));
    ASSERT_TRUE(fixture);
    freezeStatisticsClock();
    VXDocumentAspect& pane = fixture->pane(0);
    VXStatisticsPalette& palette = VXStatisticsPalette::sharedPalette();
    fixture->window().aspectDidBecameCurrent(pane);
    // The palette keeps a pointer to the pane itself, which is why the pane's end matters further
    // down.
    ASSERT_EQ(palette.frontClient(), &pane);
    // Selecting the palette makes it fill its fields from the client at once, with no settling
    // needed.
    palette.willBecomeSelectedPalette();
    EXPECT_EQ(palette.general_words().stringValue, "4");
    EXPECT_EQ(palette.general_paragraphs().stringValue, "2");

    // Typing: the palette is told at once and served the second-old count;
    // the refresh timer's beat brings the new one.
    VXTextEditor* editor = pane.currentTextEditor();
    ASSERT_TRUE(editor);
    editor->setSelectedRange(pf::makeRange(0, 0));
    editor->insertStringAtSelection(QStringLiteral("Zero "));
    // Gives the palette time to ask for the count. Being served the kept one is what makes the
    // beat below announce a new one.
    uitest::settle();
    pane.statsTimerFired();
    EXPECT_EQ(palette.general_words().stringValue, "5");

    // A selection of "Zero One" adds its counts in brackets.
    statusTestNow += VXDocumentAspect::kStatisticsLifetime;
    editor->setSelectedRange(pf::makeRange(0, 8));
    uitest::settle();
    pane.statsTimerFired();
    palette.adjustForClient(&pane);
    EXPECT_EQ(palette.general_words().stringValue, "5 (2)");
    // The first paragraph has 18 characters and the second 4, and the two breaks make 24. The
    // selection is 4 + 1 + 3 = 8, so blanks are counted as well.
    EXPECT_EQ(palette.general_characters().stringValue, "24 (8)");

    // The pane that goes leaves the palette without a client.
    palette.didResignSelectedPalette();
    // Destroying the window has to clear the palette's pointer, which would otherwise refer to a
    // pane that no longer exists.
    fixture_.reset();
    EXPECT_EQ(palette.frontClient(), nullptr);
    QLocale::setDefault(QLocale::system());
}

TEST_F(WindowStatus, WordCountsOfTheDocumentAndTheSelectionAgreeWithOutsideCountsOfThePlainTextExport)
{
    struct Case {
        const char* name;
        QString text;
        pf::Range selection;
        bool latin;   // whitespace-separated words are words too
    };
    // Selections are in UTF-16 units. In English, 17 units from 4 cover "counter's reading"; the
    // Hebrew one takes two words and the comma after them, the Arabic one two words with a comma
    // between. Each therefore holds two words, and the commas must not add a third.
    const Case cases[] = {
        {"English",
         QStringLiteral("The counter's reading was 3.14 and 1,000 words; it isn't wrong.\n"
                        "Second paragraph (with brackets) and \u201Cquotes\u201D here!\n"),
         pf::makeRange(4, 17), true},
        {"Hebrew",
         QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD, \u05D6\u05D4\u05D5 "
                        "\u05DE\u05E1\u05DE\u05DA \u05E7\u05E6\u05E8 \u05E2\u05DD 12 \u05DE\u05D9\u05DC\u05D9\u05DD.\n"
                        "\u05E6\u05D4\"\u05DC \u05D5\u05D0\u05E8\u05D4\"\u05D1 \u05D4\u05DF "
                        "\u05E8\u05D0\u05E9\u05D9 \u05EA\u05D9\u05D1\u05D5\u05EA.\n"),
         pf::makeRange(0, 10), false},
        {"Arabic",
         QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645\u060C "
                        "\u0647\u0630\u0627 \u0646\u0635 \u0639\u0631\u0628\u064A \u0642\u0635\u064A\u0631 "
                        "\u0661\u0662\u0663 \u0643\u0644\u0645\u0627\u062A.\n"
                        "\u0641\u0642\u0631\u0629 \u062B\u0627\u0646\u064A\u0629\u061F\n"),
         pf::makeRange(6, 12), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the former window before its file is overwritten, as each case uses the same
        // name. It also makes a failed open return null and not the window of the case before.
        fixture_.reset();
        StatusWindowFixture* fixture = openText(c.text);
        ASSERT_TRUE(fixture);
        VXDocumentAspect& pane = fixture->pane(0);
        VXTextEditor* editor = pane.currentTextEditor();
        ASSERT_TRUE(editor);
        editor->setSelectedRange(c.selection);
        VXDocumentStatistics counts;
        pane.collectDocumentStatistics(&counts, VXStatisticsIncludeBlanks | VXStatisticsIncludeBreaks
                                                     | VXStatisticsIncludePunctuation);

        VXTarsinDocumentModel* model = pane.documentModel();
        const pf::AttributedString* text = model->textWrapper()->attributedString();
        // The document and the selection go through the same export, so a difference between the
        // counts cannot come from two ways of making plain text.
        auto plain = [&](const pf::AttributedString* part) {
            return VXPlainTextExporter::convertTarsinStringToPlainString(part, nullptr, nullptr, nullptr,
                                                                        model->noteStreamContainer(), false);
        };
        const QString documentPath = path(QStringLiteral("document.txt"));
        const QString selectionPath = path(QStringLiteral("selection.txt"));
        ASSERT_TRUE(writeUtf8(documentPath, plain(text)));
        // The substring is a temporary that lives to the end of the whole statement, so the bare
        // pointer taken from it stays valid during the export.
        ASSERT_TRUE(writeUtf8(selectionPath, plain(text->attributedSubstringFromRange(c.selection).get())));

        EXPECT_EQ(int64_t(counts.words), icuWordCount(documentPath));
        EXPECT_EQ(int64_t(counts.selectionWords), icuWordCount(selectionPath));
        // wc splits at whitespace alone. It agrees for the English text because "3.14", "1,000"
        // and "isn't" are single words by either rule. The other cases rest on ICU.
        if (c.latin) {
            EXPECT_EQ(int64_t(counts.words), outsideWordCount(QStringLiteral("wc"), {QStringLiteral("-w"), documentPath}));
            EXPECT_EQ(int64_t(counts.selectionWords),
                      outsideWordCount(QStringLiteral("wc"), {QStringLiteral("-w"), selectionPath}));
        }
    }
}

// The toolbar's paragraph buttons: they show the paragraph at the caret as
// the caret moves, go off while editing is blocked, and a click sets the
// attribute of the caret's paragraph.
TEST_F(WindowStatus, TheToolbarsParagraphButtonsFollowTheCaretsParagraphAndTheBlockAndSetItsAttributes)
{
    StatusWindowFixture* fixture = openSample();
    ASSERT_TRUE(fixture);
    VXTarsinDocumentWindow& window = fixture->window();
    VXDocumentAspect& pane = fixture->pane(0);
    ASSERT_TRUE(window.documentToolbar()->toolbarItemWithIdentifier(QStringLiteral("alignment")));
    ASSERT_TRUE(window.documentToolbar()->toolbarItemWithIdentifier(QStringLiteral("direction")));
    VXParagraphToolbarController* controller = window.paragraphToolbarController();
    ASSERT_TRUE(controller);
    VXDirectionButton* direction = controller->directionButton();
    VXParagraphAlignmentButton* alignment = controller->alignmentButton();
    VXTextEditor* editor = pane.currentTextEditor();
    ASSERT_TRUE(editor);
    const QString text = editor->stringModel()->substringWithRange(pf::makeRange(0, editor->stringModel()->length()));
    const qsizetype hebrew = text.indexOf(QChar(0x05E9));
    // Rules out two things at once: -1, when the sample has no such letter, and 0, which would put
    // it in the first paragraph's opening place where a left-to-right caret is expected.
    ASSERT_GT(hebrew, 0);

    editor->setSelectedRange(pf::makeRange(0, 0));
    uitest::settle();
    EXPECT_TRUE(direction->isEnabled());
    EXPECT_TRUE(alignment->isEnabled());
    ASSERT_TRUE(direction->direction());
    EXPECT_FALSE(direction->direction()->isRTL());
    // The alignment button holds the direction as a number, 0 for left to right and 1 for right to
    // left, as the two carets here show.
    EXPECT_EQ(alignment->paragraphDirection(), 0);

    editor->setSelectedRange(pf::makeRange(uint64_t(hebrew), 0));
    uitest::settle();
    EXPECT_TRUE(direction->direction()->isRTL());
    EXPECT_EQ(alignment->paragraphDirection(), 1);

    window.blockEditing();
    // No settling comes between the block and this check: the buttons must be off by the time the
    // call returns.
    EXPECT_FALSE(direction->isEnabled());
    EXPECT_FALSE(alignment->isEnabled());
    window.unblockEditing();
    EXPECT_TRUE(direction->isEnabled());
    EXPECT_TRUE(alignment->isEnabled());

    // Centred by the alignment button, then flipped to left to right by the
    // direction button: the caret's paragraph takes both, the buttons
    // follow, and the first paragraph keeps its own.
    alignment->setParagraphAlignment(1);
    // Applies the value just put into the button, as choosing an alignment there would.
    controller->alignmentButtonAction();
    // A click flips the direction. The caret still stands in the Hebrew paragraph, so right to
    // left becomes left to right.
    direction->handleClick();
    uitest::settle();
    // Read from the window's paragraph editor and not from the buttons, so the test sees what the
    // paragraph holds and not just what the toolbar shows.
    pf::Ref<pf::Dictionary> attributes = window.getParagraphAttributesEditor()->paragraphAttributes();
    ASSERT_TRUE(attributes);
    auto* alignmentValue = dynamic_cast<VXEnum*>(resolveParagraphAttribute(attributes.get(), xml_alignment));
    ASSERT_TRUE(alignmentValue);
    EXPECT_EQ(alignmentValue->value(), 1);
    auto* directionValue = pf::as<VXParagraphDirection>(attributes->objectForKey(xml_direction));
    ASSERT_TRUE(directionValue);
    EXPECT_FALSE(directionValue->isRTL());
    // The direction button made this change, and the alignment button has to learn of it.
    EXPECT_EQ(alignment->paragraphDirection(), 0);
    EXPECT_EQ(alignment->paragraphAlignment(), 1);

    editor->setSelectedRange(pf::makeRange(0, 0));
    uitest::settle();
    // Back in the first paragraph the button drops from 1 to 0, so the centring stayed with the
    // caret's paragraph and the button does not cling to its last value.
    EXPECT_EQ(alignment->paragraphAlignment(), 0);
}
