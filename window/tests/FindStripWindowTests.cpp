// The document window's find strip over a real document: Find shows it with
// the keyboard in its find field, Replace All replaces every match as one
// step of undo and tells the count, a search without a match says so and
// leaves the text alone, and Done gives the keyboard back to the pages.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "find-ui/regex-editor/VXTarsinRegexField.h"
#include "controls/buttons/VXRolloverTextButton.h"
#include "find-ui/strip/VXFindStripController.h"

#include "document/package/VXDocumentPackage.h"
#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"
#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "text/locations/VXDocumentTextRange.h"
#include "platform/testing/TestSupport.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Pasteboard.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXSplitView.h"
#include "window/views/VXCommandTable.h"
#include "multipart-editing/editor/VXMultipartEditor.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class FindStripWindow : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        pf::ui::Pasteboard::setFind(&findBoard_);
        lookAgain();
        pf::UserDefaults::standard()->removeObjectForKey(VXFindStripExpandedDefaultKey);
    }
    void TearDown() override
    {
        pf::ui::Pasteboard::setFind(nullptr);
        lookAgain();
        pf::UserDefaults::standard()->removeObjectForKey(VXFindStripExpandedDefaultKey);
    }
    // The shared store of find actions reads this test's folder afresh.
    static void lookAgain()
    {
        VXFindActionManager* actions = VXFindActionManager::sharedManager();
        actions->setAssetAccessor(nullptr);
        actions->dropFindActionsDirectory();
        actions->dropRecentActionsDirectory();
    }
    pf::Ref<VXTarsinDocument> openText(const QString& text)
    {
        const QString at = path(QStringLiteral("text.txt"));
        return doctest::writeBytes(at, text.toUtf8()) ? open(at) : nullptr;
    }

    QTemporaryDir data_;
    pftest::ScopedEnvironment dataHome_{"XDG_DATA_HOME", data_.path()};
    pf::ui::MemoryPasteboard findBoard_;
};

TEST_F(FindStripWindow, ReplaceAllIsOneUndoStepAndAMissIsToldAndChangesNothing)
{
    pf::Ref<VXTarsinDocument> document = openText(QStringLiteral("cat dog שלום cat\ncat"));
    ASSERT_TRUE(document);
    doctest::PaneWindowFixture fixture(document);
    VXTarsinDocumentWindow& window = fixture.window();
    VXFindStripController* strip = window.findStrip();
    ASSERT_TRUE(strip);
    EXPECT_FALSE(window.documentSplit()->findStripVisible());
    EXPECT_FALSE(window.validateFindCommand(VXFindCommand::FindNext));

    window.window().nativeWidget()->activateWindow();
    uitest::settle();
    window.performFindCommand(VXFindCommand::ShowFindPanel);
    uitest::settle();
    ASSERT_TRUE(window.documentSplit()->findStripVisible());
    EXPECT_EQ(strip->mode(), VXFindStripController::ModeExpanded);
    EXPECT_TRUE(strip->expandedFindField()->isFirstResponder());
    // The strip stands below the panes, which give it their room.
    EXPECT_LE(pf::maxY(strip->view()->frame()), window.aspectContainer()->frame().origin.y + 0.5);

    const QString before = fixture.model()->mainTextString()->string();
    strip->expandedFindField()->typeTextAtSelection(QStringLiteral("cat"));
    strip->expandedReplaceField()->typeTextAtSelection(QStringLiteral("חתול"));
    EXPECT_TRUE(window.validateFindCommand(VXFindCommand::FindNext));
    strip->replaceAll();
    EXPECT_EQ(strip->lastOperationStatus(), "3 Replaced");
    const QString replaced = QString(before).replace(QStringLiteral("cat"), QStringLiteral("חתול"));
    EXPECT_EQ(fixture.model()->mainTextString()->string(), replaced);
    // The replaced text takes only what the strip set: it saves and reads back.
    const QString saved = path(QStringLiteral("replaced.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXWriteDocumentPackageToPath(fixture.model()->documentDictionaryClearTemplateInfo(nullptr, false).get(),
                                             saved, false, &error));
    pf::Ref<VXTarsinDocument> reread = open(saved);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->documentModel()->mainTextString()->string(), replaced);
    reread->close();
    ASSERT_TRUE(fixture.pane(0).performEditCommand(VXCommand::Undo));
    EXPECT_EQ(fixture.model()->mainTextString()->string(), before);

    // No match: the status says so and the text stays as it was.
    strip->loadFindString(QStringLiteral("horse"));
    strip->findNext(true);
    EXPECT_EQ(strip->lastOperationStatus(), "Nothing Found");
    strip->replaceAll();
    EXPECT_EQ(strip->lastOperationStatus(), "Nothing Replaced");
    EXPECT_EQ(fixture.model()->mainTextString()->string(), before);

    // Find Next selects the match; Replace puts the replacement there.
    strip->loadFindString(QStringLiteral("dog"));
    window.performFindCommand(VXFindCommand::FindNext);
    EXPECT_EQ(strip->lastOperationStatus(), QString());
    strip->replace();
    EXPECT_EQ(fixture.model()->mainTextString()->string(),
              QString(before).replace(QStringLiteral("dog"), QStringLiteral("חתול")));

    // Done: the strip goes and the pages take the keyboard.
    strip->closeButton();
    uitest::settle();
    EXPECT_FALSE(window.documentSplit()->findStripVisible());
    EXPECT_TRUE(fixture.pane(0).documentIsFocused());
}

// Over a real document: (a*)*b on a long run of a's spends the matcher's
// budget, and the strip says the search stopped and offers to go on, where
// a missing word is "Nothing Found"; replace all says the stop beside its
// count and changes nothing.
TEST_F(FindStripWindow, AStoppedSearchIsToldApartFromAMiss)
{
    const QString text(20000, QLatin1Char('a'));
    pf::Ref<VXTarsinDocument> document = openText(text);
    ASSERT_TRUE(document);
    doctest::PaneWindowFixture fixture(document);
    VXTarsinDocumentWindow& window = fixture.window();
    window.performFindCommand(VXFindCommand::ShowFindPanel);
    uitest::settle();
    VXFindStripController* strip = window.findStrip();
    ASSERT_EQ(strip->mode(), VXFindStripController::ModeExpanded);
    const QString before = fixture.model()->mainTextString()->string();
    ASSERT_TRUE(before.startsWith(text));
    const pf::Ref<VXRegexGroup> exploding = VXRegexGroup::groupWithElements(
        {VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
             {VXRegexCharacterSet::characterSetWithString(QStringLiteral("a"), false, 0, 0, true)}, QString(), false,
             true, false, 0, 0, true),
         VXRegexLiteral::literalWithString(QStringLiteral("b"))});

    strip->setFindRegexWriteToPasteboard(exploding, false);
    strip->findNext(true);
    EXPECT_EQ(strip->lastOperationStatus(), "Search Stopped");
    EXPECT_TRUE(strip->offersGoOn());
    EXPECT_FALSE(strip->expandedGoOnButton()->isHidden());
    strip->replaceAll();
    EXPECT_EQ(strip->lastOperationStatus(), "Nothing Replaced (Search Stopped)");
    EXPECT_TRUE(fixture.model()->mainTextString()->string() == before) << "replace all changed the text";

    strip->loadFindString(QStringLiteral("horse"));
    strip->findNext(true);
    EXPECT_EQ(strip->lastOperationStatus(), "Nothing Found");
    EXPECT_FALSE(strip->offersGoOn());
    EXPECT_TRUE(strip->expandedGoOnButton()->isHidden());
}

TEST_F(FindStripWindow, UseSelectionForFindTakesTheSelectedText)
{
    pf::Ref<VXTarsinDocument> document = openText(QStringLiteral("alpha beta gamma"));
    ASSERT_TRUE(document);
    doctest::PaneWindowFixture fixture(document);
    VXDocumentAspect& pane = fixture.pane(0);
    ASSERT_TRUE(pane.multipartEditor()->selectDocumentTextRangeScroll(
        VXDocumentTextRange::plainRange(pf::makeRange(6, 4)).get(), 0));
    fixture.window().performFindCommand(VXFindCommand::UseSelectionForFind);
    EXPECT_EQ(fixture.window().findStrip()->findRegex()->plainTextRepresentation(true), "beta");
    EXPECT_EQ(findBoard_.stringForType(pf::ui::PasteboardTypeString), "beta");
}

// What the find-set window asks of the document: an action shown in the
// expanded strip, and before a run the carets at the start of the text
// while the keyboard stays where it was and no edit is taken.
TEST_F(FindStripWindow, TheFindSetWindowLoadsActionsIntoTheStripAndParksTheCaretsForARun)
{
    pf::Ref<VXTarsinDocument> document = openText(QStringLiteral("alpha beta gamma"));
    ASSERT_TRUE(document);
    doctest::PaneWindowFixture fixture(document);
    VXDocumentAspect& pane = fixture.pane(0);
    VXFindSetWindowClient& client = *document;

    VXFindAction::Fields fields;
    fields.findExpression = VXRegexGroup::groupWithLiteralString(QStringLiteral("beta"));
    fields.replaceExpression = VXRegexGroup::groupWithLiteralString(QStringLiteral("delta"));
    client.loadFindActionFindActionIDFindSetID(VXFindAction::initWithFields(std::move(fields)).get(), "FA-beta",
                                               "FS-greek");
    uitest::settle();
    VXFindStripController* strip = fixture.window().findStrip();
    EXPECT_TRUE(fixture.window().documentSplit()->findStripVisible());
    EXPECT_EQ(strip->mode(), VXFindStripController::ModeExpanded);
    EXPECT_EQ(strip->findRegex()->plainTextRepresentation(true), "beta");
    EXPECT_EQ(strip->replaceRegex()->plainTextRepresentation(true), "delta");
    EXPECT_EQ(strip->findActionID(), "FA-beta");
    EXPECT_EQ(strip->findSetID(), "FS-greek");

    ASSERT_TRUE(pane.multipartEditor()->selectDocumentTextRangeScroll(
        VXDocumentTextRange::plainRange(pf::makeRange(6, 4)).get(), 0));
    const bool focusedBefore = pane.documentIsFocused();
    client.willRunFindSet();
    EXPECT_EQ(pane.multipartEditor()->currentMainDocumentRange(), pf::makeRange(0, 0));
    EXPECT_EQ(pane.documentIsFocused(), focusedBefore);
    EXPECT_FALSE(document->editingEnabled());
    client.didRunFindSet();
    EXPECT_TRUE(document->editingEnabled());
}

} // namespace
