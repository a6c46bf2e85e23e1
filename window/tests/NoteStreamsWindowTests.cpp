// The note-streams window: its list of streams on a session of their own
// (add, delete, reorder, shortcuts), the pane opening it from the Note menu
// on the stream of the note at the caret, and the session applied on OK in
// one undo step, with the notes of a deleted stream going where the person
// says, and nothing applied after Cancel or while editing is blocked.
#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/sheets/VXDeletedStreamsDialog.h"
#include "window/styles/VXNoteStreamPreviewView.h"
#include "window/styles/VXStreamWindow.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXNoteEnums.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/settings/VXWriterStyleSet.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "palettes/notes/VXNoteManager.h"
#include "controls/menus/VXContextualActionMenus.h"
#include "structures/shared/VXContextualActionItem.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "structures/noteediting/VXStreamChangeSession.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/editing/VXString.h"

#include "pf/ui/Menu.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// Counts beeps by standing in as the shared interface services for as long as it lives. The
// services member exists before the constructor registers it and is unregistered before it is
// destroyed, so the shared pointer does not outlast it. Since the destructor sets the shared
// services to null and restores no earlier ones, two counters must not overlap.
class NoteStreamsBeepCounter {
public:
    NoteStreamsBeepCounter() { VXInterfaceServices::setShared(&services_); }
    ~NoteStreamsBeepCounter() { VXInterfaceServices::setShared(nullptr); }
    int beeps() const { return services_.beeps(); }

private:
    VXHeadlessInterfaceServices services_;
};

// Names of the container's streams in list order, that is, what has been applied to the document.
// A null container gives an empty list, because the loop tests the pointer before using it.
QStringList streamNames(const VXNoteStreamContainer* container)
{
    QStringList names;
    for (uint64_t i = 0; container && i < container->streams()->count(); ++i)
        names << pf::as<VXNoteStream>(container->streams()->objectAtIndex(i))->name();
    return names;
}

// Names of the session's working streams. Compared with streamNames, it tells pending changes from
// applied ones.
QStringList sessionNames(const VXStreamChangeSession& session)
{
    QStringList names;
    for (uint64_t i = 0; i < session.countStreams(); ++i)
        names << session.streamAtIndex(i)->name();
    return names;
}

// Chooses the Note menu's item, as a person would.
bool chooseInNoteMenu(const QString& title)
{
    // A fresh menu shows streams renamed or added since the last call. The first enabled item with
    // the title is run, so the tests need distinct stream names.
    pf::ui::Menu menu;
    VXNoteManager::sharedManager().buildMenu(menu);
    for (const auto& item : menu.items())
        if (item->title == title && item->enabled && item->action) {
            item->action(*item);
            return true;
        }
    return false;
}

// A document of one line whose footnotes are joined by endnotes, with a
// note of each; the caret ends in the endnote's text.
class NoteStreamsPane : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        ASSERT_TRUE(doctest::writeBytes(path(QStringLiteral("Notes.txt")), "Alpha beta gamma.\n"));
        document_ = open(path(QStringLiteral("Notes.txt")));
        ASSERT_TRUE(document_);
        fixture_ = std::make_unique<PaneWindowFixture>(document_);
        uitest::settle();
        fixture_->window().aspectDidBecameCurrent(pane());
        VXNoteStreamContainer* container = model()->noteStreamContainer();
        // Every document has a footnote and an endnote stream.
        ASSERT_EQ(container->streams()->count(), 2u);
        // The names are fixed here because the tests find streams by them, both in the Note menu
        // and in the lists they compare.
        pf::as<VXNoteStream>(container->streams()->objectAtIndex(0))->setName(QStringLiteral("Footnotes"));
        pf::as<VXNoteStream>(container->streams()->objectAtIndex(1))->setName(QStringLiteral("Endnotes"));
        pane().currentTextEditor()->setSelectedRange(pf::makeRange(5, 0));
        ASSERT_TRUE(chooseInNoteMenu(QStringLiteral("Footnotes")));
        uitest::settle();
        // Leaves the footnote's text, so that the next currentTextEditor is the main text's and
        // offset 12 counts there.
        pane().escape();
        uitest::settle();
        // With the footnote's character at offset 5, "gamma" starts at 12, so the endnote goes
        // right before it. The main text then holds notes at offsets 5 and 12, in the order
        // footnote, endnote.
        pane().currentTextEditor()->setSelectedRange(pf::makeRange(12, 0));
        ASSERT_TRUE(chooseInNoteMenu(QStringLiteral("Endnotes")));
        uitest::settle();
        pane().currentTextEditor()->insertStringAtSelection(QStringLiteral("Ended"));
        uitest::settle();
    }
    // The runners are static and would carry over into the next test, with captured references to
    // locals that are gone. They are cleared here, which happens even after a failed assertion.
    void TearDown() override
    {
        VXDocumentAspect::setNoteStreamsWindowRunner({});
        VXDocumentAspect::setDeletedStreamsDialogRunner({});
        fixture_.reset();
    }

    VXDocumentAspect& pane() { return fixture_->pane(0); }
    VXTarsinDocumentModel* model() { return document_->documentModel(); }
    QString text() { return model()->textModel()->textWrapper()->attributedString()->string(); }
    // The streams of the notes of the main text, in their order.
    QStringList noteStreams()
    {
        // Every character is looked at in turn, and a note sits on a single character, so it is
        // listed once. Names may repeat: two notes of one stream give that stream's name twice.
        QStringList names;
        const pf::AttributedString* string = model()->textModel()->textWrapper()->attributedString();
        for (uint64_t i = 0; i < string->length(); ++i)
            if (auto* note = pf::as<VXNote>(string->attributeAtIndex(kInlineNoteKey, i, nullptr)))
                names << note->stream()->name();
        return names;
    }
    // Opens the window from the Note menu; `act` plays the person in it.
    void configure(const std::function<bool(VXStreamWindow&)>& act)
    {
        // The runner takes the place of showing the window, and its result reports the outcome:
        // the callbacks here return true after ok() and false after cancel(). It copies the
        // callback, but whatever the callback captures by reference must live until the menu item
        // has run.
        VXDocumentAspect::setNoteStreamsWindowRunner([act](VXStreamWindow& window, pf::ui::Window*) { return act(window); });
        ASSERT_TRUE(chooseInNoteMenu(QStringLiteral("Configure Notes...")));
        uitest::settle();
    }

    pf::Ref<VXTarsinDocument> document_;
    std::unique_ptr<PaneWindowFixture> fixture_;
};

TEST_F(NoteStreamsPane, OpensOnTheStreamOfTheNoteAtTheCaretAndAppliesOnOKInOneUndoStep)
{
    const QString before = text();
    ASSERT_EQ(noteStreams(), (QStringList{"Footnotes", "Endnotes"}));
    // Read beforehand because the test flips the setting from whatever it is, and expects the
    // opposite after OK and this value again after Undo.
    const bool marked = VXBool::isYes(model()->noteStreamContainer()->markNotesOnScreen());
    QString shown;
    configure([&](VXStreamWindow& window) {
        // The name is copied out while the window is open; the checks run after the callback has
        // returned and should not depend on the window.
        shown = window.currentStream() ? window.currentStream()->name() : QString();
        window.renameStream(1, QStringLiteral("Glosses"));
        window.setShortcut(QStringLiteral("X"));
        window.markOnScreenBox()->setOn(!window.markOnScreenBox()->isOn());
        window.markNotesChosen();
        window.addStream();
        window.ok();
        return true;
    });
    EXPECT_EQ(shown, QStringLiteral("Endnotes"));
    EXPECT_EQ(streamNames(model()->noteStreamContainer()), (QStringList{"Footnotes", "Glosses", "untitled stream"}));
    EXPECT_EQ(noteStreams(), (QStringList{"Footnotes", "Glosses"}));
    EXPECT_EQ(VXBool::isYes(model()->noteStreamContainer()->markNotesOnScreen()), !marked);
    // The Note menu's item of the stream takes its key.
    {
        pf::ui::Menu menu;
        VXNoteManager::sharedManager().buildMenu(menu);
        QString key;
        for (const auto& item : menu.items())
            if (item->title == QStringLiteral("Glosses"))
                key = item->keyEquivalent;
        // The shortcut was given as "X" and the menu shows the lower-case key with Command and
        // Option. The check for an empty key below rules out a match between two empty strings.
        EXPECT_EQ(key, VXDesktopKeyEquivalent(QStringLiteral("x"), VXEventModifierFlagCommand | VXEventModifierFlagOption));
        EXPECT_FALSE(key.isEmpty());
    }
    // A single Undo has to take back the rename, the added stream and the on-screen mark together;
    // a second undo step would leave one of the checks below failing.
    ASSERT_TRUE(pane().performEditCommand(VXCommand::Undo));
    uitest::settle();
    EXPECT_EQ(streamNames(model()->noteStreamContainer()), (QStringList{"Footnotes", "Endnotes"}));
    EXPECT_EQ(VXBool::isYes(model()->noteStreamContainer()->markNotesOnScreen()), marked);
    EXPECT_EQ(text(), before);

    // Cancel, after the same changes, leaves everything.
    configure([](VXStreamWindow& window) {
        window.renameStream(0, QStringLiteral("Changed"));
        window.cancel();
        return false;
    });
    EXPECT_EQ(streamNames(model()->noteStreamContainer()), (QStringList{"Footnotes", "Endnotes"}));
}

TEST_F(NoteStreamsPane, TheNotesOfADeletedStreamGoWhereTheDialogSaysAndNowhereWhileEditingIsBlocked)
{
    const QString before = text();
    // Used in several rounds, and relies on the endnotes being at row 1 each time. The rounds that
    // cancel or are blocked leave them there, and the round that moves the notes is undone before
    // the next.
    const auto deleteEndnotes = [](VXStreamWindow& window) {
        window.selectRow(1);
        window.deleteStream();
        window.ok();
        return true;
    };
    int asked = 0;
    // Cancel in the dialog: nothing is applied.
    VXDocumentAspect::setDeletedStreamsDialogRunner([&](VXDeletedStreamsDialog& dialog, pf::ui::Window*) {
        // The count shows whether the question was put at all, which the unchanged stream list
        // could not tell by itself.
        ++asked;
        dialog.cancel();
        return 0;
    });
    configure(deleteEndnotes);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(streamNames(model()->noteStreamContainer()), (QStringList{"Footnotes", "Endnotes"}));
    EXPECT_EQ(noteStreams(), (QStringList{"Footnotes", "Endnotes"}));

    // While editing is blocked: a beep, no question, no change.
    {
        NoteStreamsBeepCounter beeps;
        // The block covers the whole visit to the window, from the menu to OK. The dialog runner
        // of the previous round is still installed, so asked staying at 1 means the dialog was not
        // reached.
        fixture_->window().blockEditing();
        configure(deleteEndnotes);
        fixture_->window().unblockEditing();
        EXPECT_EQ(beeps.beeps(), 1);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(streamNames(model()->noteStreamContainer()), (QStringList{"Footnotes", "Endnotes"}));
    }

    // Moved to the footnotes: no note is left in the deleted stream.
    VXDocumentAspect::setDeletedStreamsDialogRunner([&](VXDeletedStreamsDialog& dialog, pf::ui::Window*) {
        ++asked;
        // Option 1 keeps the notes and moves them to a remaining stream. The footnotes are the
        // only one left, so the list becomes "Footnotes" twice while both notes keep their places.
        dialog.optionRadio(1);
        dialog.ok();
        return 1;
    });
    configure(deleteEndnotes);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(streamNames(model()->noteStreamContainer()), (QStringList{"Footnotes"}));
    EXPECT_EQ(noteStreams(), (QStringList{"Footnotes", "Footnotes"}));
    // Brings the deleted stream and its note back, which the last round needs in order to delete
    // them again.
    ASSERT_TRUE(pane().performEditCommand(VXCommand::Undo));
    uitest::settle();
    EXPECT_EQ(noteStreams(), (QStringList{"Footnotes", "Endnotes"}));

    // Deleting the notes along with their stream.
    VXDocumentAspect::setDeletedStreamsDialogRunner([&](VXDeletedStreamsDialog& dialog, pf::ui::Window*) {
        // Option 0 removes the notes with their stream. The main text loses the endnote's one
        // character, hence the length of before minus 1.
        dialog.optionRadio(0);
        dialog.ok();
        return 1;
    });
    configure(deleteEndnotes);
    EXPECT_EQ(noteStreams(), (QStringList{"Footnotes"}));
    EXPECT_EQ(text().length(), before.length() - 1);
}

// The window alone on a session of the container's streams.
class StreamWindowList : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        styleSet_ = VXWriterStyleSet();
        // Three streams give a first, a middle and a last row, numbered 0 to 2, so that moves and
        // deletions can be tried at the ends of the list.
        auto streams = pf::MutableArray::create();
        for (const char* name : {"A", "B", "C"})
            streams->addObject(VXNoteStream::initWithNameStyleSet(QString::fromLatin1(name), styleSet_.get()));
        container_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
            streams.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
        session_ = VXStreamChangeSession::initWithStreamContainerStyleEnvironment(container_.get(), nullptr);
        window_ = std::make_unique<VXStreamWindow>(styleSet_.get());
    }

    // Members are destroyed in reverse order, so the window goes first, then the session, the
    // container and the style set they were built from. Keep the declarations in this order.
    pf::Ref<VXStyleSet> styleSet_;
    pf::Ref<VXNoteStreamContainer> container_;
    pf::Ref<VXStreamChangeSession> session_;
    std::unique_ptr<VXStreamWindow> window_;
};

TEST_F(StreamWindowList, AddDeleteAndMoveWorkOnTheSessionAlone)
{
    NoteStreamsBeepCounter beeps;
    // The stream passed in is the container's own, yet the window must select the session's
    // counterpart at the same row, as the checks below compare by pointer.
    window_->startSessionForNoteStream(session_.get(), pf::as<VXNoteStream>(container_->streams()->objectAtIndex(2)));
    EXPECT_EQ(window_->streamList()->selectedRow(), 2);
    EXPECT_EQ(window_->currentStream(), session_->streamAtIndex(2));
    EXPECT_NE(window_->currentStream(), container_->streams()->objectAtIndex(2)) << "a working copy is shown";

    window_->moveStream(1);   // already last
    EXPECT_EQ(beeps.beeps(), 1);
    // The selection follows the moved stream, so both calls move C: A B C becomes A C B, then C A
    // B, with row 0 selected.
    window_->moveStream(-1);
    window_->moveStream(-1);
    EXPECT_EQ(sessionNames(*session_), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(window_->streamList()->selectedRow(), 0);

    window_->addStream();
    EXPECT_EQ(sessionNames(*session_), (QStringList{"C", "A", "B", "untitled stream"}));
    EXPECT_EQ(window_->currentStream()->startingIndex(), 1);
    EXPECT_TRUE(window_->currentStream()->shortcut().isEmpty());
    EXPECT_EQ(window_->streamList()->selectedRow(), 3);

    // Deleting the last row selects the row before it; the last stream
    // left gives way to a new one, with a beep.
    window_->deleteStream();
    EXPECT_EQ(window_->streamList()->selectedRow(), 2);
    // Three deletions take C A B down to nothing. The last of them puts in the new stream and
    // beeps, which makes two beeps with the one from the refused move.
    for (int i = 0; i < 3; ++i)
        window_->deleteStream();
    EXPECT_EQ(sessionNames(*session_), (QStringList{"untitled stream"}));
    EXPECT_EQ(beeps.beeps(), 2);
    EXPECT_EQ(window_->currentStream(), session_->streamAtIndex(0));
    // Without a stream the preview is empty and takes no room.
    window_->previewView()->setNoteStream(nullptr);
    EXPECT_FALSE(window_->previewView()->rendering()->referenceString());
    EXPECT_EQ(window_->previewView()->frame().size.height, 0);
    // The container is untouched until the session is applied.
    EXPECT_EQ(streamNames(container_.get()), (QStringList{"A", "B", "C"}));
    // The session ends without ok() having been called, and the false result says there is nothing
    // to apply.
    EXPECT_FALSE(window_->endSession());
}

TEST_F(StreamWindowList, AShortcutTakenFromAnotherStreamAsksFirst)
{
    // With no stream given, the window starts on the first one.
    window_->startSessionForNoteStream(session_.get(), nullptr);
    EXPECT_EQ(window_->currentStream(), session_->streamAtIndex(0));
    ASSERT_TRUE(window_->setShortcut(QStringLiteral("Z")));
    window_->selectRow(1);
    QString askedAbout;
    bool answer = false;
    // The handler captures answer by reference, so changing the variable later changes the reply
    // without installing another handler.
    window_->setShortcutQuestion([&](const QString& other) {
        askedAbout = other;
        return answer;
    });
    // A refusal leaves both streams as they were: A keeps "Z" and B stays without a shortcut. Once
    // the answer is yes, the key moves, so that two streams do not share it.
    EXPECT_FALSE(window_->setShortcut(QStringLiteral("Z")));
    EXPECT_EQ(askedAbout, QStringLiteral("A"));
    EXPECT_EQ(session_->streamAtIndex(0)->shortcut(), QStringLiteral("Z"));
    EXPECT_TRUE(session_->streamAtIndex(1)->shortcut().isEmpty());
    answer = true;
    EXPECT_TRUE(window_->setShortcut(QStringLiteral("Z")));
    EXPECT_TRUE(session_->streamAtIndex(0)->shortcut().isEmpty());
    EXPECT_EQ(session_->streamAtIndex(1)->shortcut(), QStringLiteral("Z"));
    // No shortcut is never asked about.
    askedAbout.clear();
    // The name was cleared just before, since the last question had left "A" in it; still being
    // empty afterwards proves that the handler did not run.
    EXPECT_TRUE(window_->setShortcut(QString()));
    EXPECT_TRUE(askedAbout.isEmpty());
}

TEST_F(StreamWindowList, TheStartCountsOnlyForNumbersRunningThroughTheDocument)
{
    window_->startSessionForNoteStream(session_.get(), nullptr);
    VXNoteStream* stream = window_->currentStream();
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNoteIndexingType::serial()), kIndexingTypeOverride);
    stream->setStartingIndex(5);
    // The stream was changed directly and not through the window's controls, so the window has to
    // be told to refresh its preview. Starting at 5, the third note is numbered 5, 6, 7, which is
    // the "7" expected below.
    window_->adjustToCurrentStream();
    // The preview's note is the stream's third: numbered from the start.
    const VXNoteStreamPreviewViewRendering* rendering = window_->previewView()->rendering();
    ASSERT_TRUE(rendering && rendering->noteString() && rendering->referenceString());
    EXPECT_TRUE(rendering->noteString()->string().startsWith(QStringLiteral("7"))) << qPrintable(rendering->noteString()->string());
    EXPECT_TRUE(rendering->referenceString()->string().startsWith(QStringLiteral("Lorem3")))
        << qPrintable(rendering->referenceString()->string());
    EXPECT_GT(rendering->noteRect().origin.y, rendering->referenceRect().origin.y);
    // Numbering that restarts on every page has no use for a start, so the stream reports that it
    // cannot be set. The stored 5 must survive the field's handler being called all the same.
    stream->setAttributeForKey(pf::Ref<pf::Object>(VXNoteIndexingType::restartAtEveryPage()), kIndexingTypeOverride);
    EXPECT_FALSE(stream->enableSettingStartAtIndex());
    window_->adjustToCurrentStream();
    window_->startAtIndexChosen();
    EXPECT_EQ(stream->startingIndex(), 5) << "a restarting stream's start is not the field's to change";
}

} // namespace
