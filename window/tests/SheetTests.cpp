// The sheets of long operations: nested operations keep one display, a
// subphase fills its slice, background reports reach the display in order,
// the panel waits 2 seconds before it shows, and blocking and stream
// dialogs answer as their controls say.

#include "window/sheets/VXDeletedStreamsDialog.h"
#include "window/sheets/VXDocumentBlockingSheet.h"
#include "window/sheets/VXDocumentProgressSheet.h"
#include "window/sheets/VXProgressPanel.h"

#include "attributes/styles/set/VXStyleSet.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/ui/PopUpButton.h"
#include "pf/ui/Window.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

// A finish must come for each start: two starts bring the nesting to 2, the first finish to 1 and
// the second to 0, and the sheet hides at 0. The inner start adds a level without touching the
// title.
TEST(ProgressSheetTest, NestedOperationsKeepOneSheetWithTheOuterTitle)
{
    pf::ui::Window parent(pf::makeRect(100, 100, 500, 400), pf::ui::Window::Titled);
    VXDocumentProgressSheet sheet(&parent);
    sheet.operationDidStart(QStringLiteral("Exporting"));
    sheet.operationDidStart(QStringLiteral("Inner"));
    EXPECT_TRUE(sheet.isShowingWindow());
    EXPECT_TRUE(sheet.window()->isVisible());
    EXPECT_EQ(sheet.window()->titleText(), QStringLiteral("Exporting"));
    sheet.operationDidFinish();
    EXPECT_TRUE(sheet.isShowingWindow());
    EXPECT_EQ(sheet.operationDescription(), QStringLiteral("Exporting"));
    sheet.operationDidFinish();
    EXPECT_FALSE(sheet.isShowingWindow());
    EXPECT_FALSE(sheet.window()->isVisible());
    // A finish without a start is logged and changes nothing.
    sheet.operationDidFinish();
    // A count taken to -1 here would put later starts and finishes out of step.
    EXPECT_EQ(sheet.operationNesting(), 0);
}

TEST(ProgressSheetTest, SmallStepsAreNotShownAndSubphasesFillTheirSlice)
{
    pf::ui::Window parent(pf::makeRect(100, 100, 500, 400), pf::ui::Window::Titled);
    VXDocumentProgressSheet sheet(&parent);
    sheet.operationDidStart(QStringLiteral("Exporting"));
    sheet.phaseDidStart(QStringLiteral("Writing"));
    std::vector<double> shown;
    // The step is measured from the value last shown, not from the last report: 11 and 12 stay
    // within 2 of the shown 10, 13 is 3 away and is taken though it follows 12 by 1. A report that
    // goes back, 5 after 13, is shown too.
    for (double report : {10.0, 11.0, 12.0, 13.0, 5.0}) {
        sheet.updatePhaseProgress(report);
        uitest::settle(0.01);
        shown.push_back(sheet.phaseProgress());
    }
    EXPECT_EQ(shown, (std::vector<double>{10, 10, 10, 13, 5}));
    EXPECT_EQ(sheet.window()->statusText(), QStringLiteral("Writing"));
    // The subphase begins at 50 and is 25 long, so its own 100 percent lands at 50 + 25 = 75 of
    // the phase.
    sheet.startSubphaseAtLength(50, 25);
    sheet.updatePhaseProgress(100);
    uitest::settle(0.01);
    EXPECT_EQ(sheet.phaseProgress(), 75);
    EXPECT_NEAR(sheet.window()->progress(), 75, 0.1);
    sheet.operationDidFinish();
}

TEST(ProgressSheetTest, ReportsFromABackgroundThreadArriveInOrder)
{
    pf::ui::Window parent(pf::makeRect(100, 100, 500, 400), pf::ui::Window::Titled);
    VXDocumentProgressSheet sheet(&parent);
    sheet.operationDidStart(QStringLiteral("Exporting"));
    // The lambda holds the sheet by reference, so the thread has to end before the sheet leaves
    // scope; the wait below sees to that.
    QThread* worker = QThread::create([&] {
        sheet.phaseDidStart(QStringLiteral("Pages"));
        for (int i = 1; i <= 100; ++i)
            sheet.updatePhaseProgress(i);
        sheet.updatePhaseDescription(QStringLiteral("Pictures"));
        sheet.phaseDidFinish();
    });
    worker->start();
    // Waiting blocks this thread without running its event loop. What the reports post to it can
    // be taken up only in the settle that follows.
    worker->wait();
    delete worker;
    uitest::settle(0.05);
    // The last values sent have to win: a late delivery of an earlier report would leave a number
    // below 100 or the text "Pages". Finishing the phase clears neither.
    EXPECT_EQ(sheet.phaseProgress(), 100);
    EXPECT_EQ(sheet.phaseDescription(), QStringLiteral("Pictures"));
    sheet.operationDidFinish();
}

TEST(ProgressPanelTest, ShowsOnlyOnceAnOperationHasTakenMoreThanTwoSeconds)
{
    double now = 1000;
    // The panel reads the time through this lambda, so adding to the local variable ages the
    // operation without a real wait.
    VXProgressPanel panel([&] { return now; });
    panel.operationDidStart(QStringLiteral("Checking"));
    panel.phaseDidStart(QStringLiteral("First"));
    now += 1.5;
    panel.updatePhaseProgress(40);
    EXPECT_FALSE(panel.isShowingPanel());
    now += 0.5;   // exactly 2 s: not yet
    panel.updatePhaseProgress(45);
    EXPECT_FALSE(panel.isShowingPanel());
    // The clock is now 2.5 seconds past the start. No event loop runs in between, so the panel has
    // to come up within the report itself, with the phase text it was given while hidden.
    now += 0.5;
    panel.updatePhaseProgress(50);
    ASSERT_TRUE(panel.isShowingPanel());
    EXPECT_EQ(panel.panel()->statusText(), QStringLiteral("First"));
    EXPECT_NEAR(panel.panel()->progress(), 50, 0.1);
    // Every report is shown, however small the step.
    panel.updatePhaseProgress(51);
    EXPECT_NEAR(panel.panel()->progress(), 51, 0.1);
    panel.operationDidFinish();
    EXPECT_FALSE(panel.isShowingPanel());
    // A short operation never shows it.
    panel.operationDidStart(QStringLiteral("Short"));
    // Age counts from this operation's own start at 1002.5. Measured from the first operation's
    // start it would be 4 seconds and the panel would show.
    now += 1.5;
    panel.phaseDidFinish();
    panel.operationDidFinish();
    EXPECT_FALSE(panel.isShowingPanel());
    panel.updatePhaseProgress(10);   // outside any operation: logged, ignored
    EXPECT_EQ(panel.operationNesting(), 0);
}

TEST(BlockingSheetTest, OverlappingJobsKeepOneSheetAndCancelHidesItAtOnce)
{
    pf::ui::Window parent(pf::makeRect(100, 100, 500, 400), pf::ui::Window::Titled);
    VXDocumentBlockingSheet sheet(&parent);
    EXPECT_TRUE(sheet.beginBlocking(QStringLiteral("Scanning document...")));
    // The result tells whether this call put the sheet up, so a second job gets false; likewise
    // endBlocking returns true just for the call that takes the sheet down.
    EXPECT_FALSE(sheet.beginBlocking(QStringLiteral("Scanning document...")));
    EXPECT_TRUE(sheet.sheetWindow()->isVisible());
    EXPECT_FALSE(sheet.endBlocking());
    EXPECT_TRUE(sheet.isShowingSheet());
    EXPECT_TRUE(sheet.endBlocking());
    EXPECT_FALSE(sheet.isShowingSheet());

    EXPECT_TRUE(sheet.beginBlocking(QStringLiteral("Scanning document...")));
    sheet.cancelButton();
    EXPECT_FALSE(sheet.isShowingSheet());
    EXPECT_FALSE(sheet.sheetWindow()->isVisible());
    // The job ends later: nothing is up to hide, and the count stays sound.
    EXPECT_FALSE(sheet.endBlocking());
    EXPECT_EQ(sheet.blockNesting(), 0);
    EXPECT_TRUE(sheet.beginBlocking(QStringLiteral("Scanning document...")));
    EXPECT_TRUE(sheet.endBlocking());
}

TEST(DeletedStreamsDialogTest, TheAnswerIsTheChosenStreamOnlyWhenMovingIsChosen)
{
    pf::Ref<VXStyleSet> styles = VXEditGlobalDelegateManager::delegate()->getDefaultStyleSet();
    auto footnotes = VXNoteStream::initWithNameStyleSet(QStringLiteral("Footnotes"), styles.get());
    auto endnotes = VXNoteStream::initWithNameStyleSet(QStringLiteral("Endnotes"), styles.get());
    // The popup lists the streams in array order, so item 1 below is the endnotes.
    auto streams = pf::Array::withObjects({footnotes, endnotes});
    VXDeletedStreamsDialog dialog(streams.get());
    EXPECT_FALSE(dialog.popup()->isEnabled());
    dialog.ok();
    EXPECT_EQ(dialog.selectedStream(), nullptr);
    dialog.optionRadio(1);
    EXPECT_TRUE(dialog.popup()->isEnabled());
    dialog.popup()->selectItemAtIndex(1);
    dialog.ok();
    EXPECT_EQ(dialog.selectedStream(), endnotes.get());
    // Cancel has to wipe the answer the earlier ok left, or a caller would move notes after a
    // cancelled dialog.
    dialog.cancel();
    EXPECT_EQ(dialog.selectedStream(), nullptr);
    // With no stream left, only deleting can be chosen.
    VXDeletedStreamsDialog none(pf::Array::create().get());
    // Row 1, moving the notes, is refused when there is nowhere to move them, and the choice stays
    // at row 0.
    none.optionRadio(1);
    EXPECT_EQ(none.selectedOptionRow(), 0);
    EXPECT_FALSE(none.popup()->isEnabled());
}

} // namespace
