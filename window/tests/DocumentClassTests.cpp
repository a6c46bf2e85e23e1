// The document class: its preferences, the change count that edits and undo
// move, commands forwarded to the focused editor, and older documents
// opened as copies or converted in place.

#include "window/tests/DocumentTestSupport.h"

#include "window/document/VXTarsinDocumentErrors.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/testing/OldTextModelFixtures.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "foundation/undo/VXPlatformUndoManager.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Number.h"
#include "pf/Paths.h"
#include "pf/UserDefaults.h"

namespace {

using doctest::DocumentTest;

// Each test drives VXTarsinDocument from outside, either through its static settings or through a
// document created or opened in the test's folder, and reads the outcome back from the document,
// its undo manager, a shared style or the bytes on disk. Fake window parts and recorded alerts
// take the place of the user interface. The settings, the save path chooser and the stored
// defaults belong to the class, not to one document, so a value set in one test can reach the
// next. Tests that depend on such a value set it first, and several put it back at the end.
class DocumentClassTest : public DocumentTest {};

TEST_F(DocumentClassTest, PreferencesAreKeptWithinTheirBounds)
{
    // One pair per check: the value handed to the setter and the value the getter must then
    // return.
    struct Case {
        int64_t given, stored;
    };
    // The interval is held between 1 and 60: 0 is raised to 1 and 90 lowered to 60, while 1, 2 and
    // 15 come back as given.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{15, 15}, Case{90, 60}}) {
        VXTarsinDocument::setAutosaveIntervalPreference(c.given);
        EXPECT_EQ(VXTarsinDocument::autosaveIntervalPreference(), c.stored) << c.given;
    }
    // Here the bounds are 72 and 2400. That 73 comes back as 73 shows that values inside them are
    // not rounded to a coarser step.
    for (const Case c : {Case{50, 72}, Case{72, 72}, Case{73, 73}, Case{300, 300}, Case{5000, 2400}}) {
        VXTarsinDocument::setDefaultImageResolutionForRTFExport(c.given);
        EXPECT_EQ(VXTarsinDocument::defaultImageResolutionForRTFExport(), c.stored) << c.given;
    }
    // Fit width and fit page keep 100 % as the value beside the mode.
    for (const double zoom : {1.0, 2.0, 150.0}) {
        VXTarsinDocument::setDefaultNominalZoomPercent(zoom);
        EXPECT_EQ(VXTarsinDocument::defaultNominalZoomPercent(), zoom);
    }
    // Without this the 150 from the loop's last pass would stay in the static setting.
    VXTarsinDocument::setDefaultNominalZoomPercent(128);
    // The story points' size reaches their shared style.
    VXTarsinDocument::setDefaultStoryPointFontSize(14);
    EXPECT_EQ(VXCharacterStyle::storyPointCharacterStyle()->mainFontSizeInVariation(0)->doubleValue(), 14);
    VXTarsinDocument::setDefaultStoryPointFontSize(11);
    // From here on the checks read settings this test has not set, so they hold only while no
    // earlier test has left a different value behind.
    EXPECT_FALSE(VXTarsinDocument::clearUndoWhenSaving()) << "saving keeps the undo history by default";
    EXPECT_EQ(VXTarsinDocument::undoCacheStepsLimit(), 30);
    EXPECT_FALSE(VXTarsinDocument::saveDocumentsAsPackages());
    EXPECT_EQ(VXTarsinDocument::writableTypesForSaveOperation(VXTarsinDocument::kSaveOperation),
              QStringList{VXTarsinZippedDocumentDocumentType});
    EXPECT_FALSE(VXTarsinDocument::defaultAuthorName().isEmpty());
}

// No text is changed here: a callable registered with the undo manager stands for the edit,
// because opening, undoing and redoing a step is what moves the change count. The first document
// is saved with clearing on, the second with clearing off.
TEST_F(DocumentClassTest, EditsAndUndoMoveTheChangeCountAndASaveClearsTheHistory)
{
    // The person chose to clear the history on saving (by default it stays).
    VXTarsinDocument::setClearsWhenSaving(true);
    // The destructor also runs when a failing ASSERT returns early, so clearing cannot stay
    // switched on for later tests.
    struct Restore {
        ~Restore() { VXTarsinDocument::setClearsWhenSaving(false); }
    } restore;
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), path("Edited.tarsin")));
    pf::Ref<VXTarsinDocument> document = open(path("Edited.tarsin"));
    ASSERT_TRUE(document);
    VXUndoManager* undo = document->documentModel()->undoManager();
    // An edit opens an undo step, as every model change does; its inverse
    // registers the edit again, for redo.
    std::function<void()> inverse = [&] { undo->undoManager()->registerUndo(inverse); };
    // The callable registers itself again when it runs: during undo that fills the redo side,
    // during redo the undo side. It captures itself by reference, so the variable must stay in
    // scope for as long as undo() or redo() may run it.
    undo->willChange()->registerUndo(inverse);
    // Both calls fall into one open step and must count once. If each counted, the count would
    // stand at 2 and the single undo below would leave 1, still edited.
    undo->willChange();   // a second change of the same step
    // Ends the step, so that undo() takes it back as a whole.
    undo->closeAllOpenGroups();
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->changesSinceLastBackup());
    undo->undo();
    EXPECT_FALSE(document->isDocumentEdited());
    undo->redo();
    EXPECT_TRUE(document->isDocumentEdited());
    ASSERT_TRUE(document->saveToURLOfTypeForSaveOperationError(document->fileURL(), VXTarsinZippedDocumentDocumentType,
                                                              VXTarsinDocument::kSaveOperation, nullptr));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(undo->undoManager()->canUndo()) << "the history ends at a save";

    // By default a save keeps it.
    VXTarsinDocument::setClearsWhenSaving(false);
    // A second document brings a history of its own, so canUndo() at the end can be true only
    // because of the edit registered below.
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), path("Kept.tarsin")));
    pf::Ref<VXTarsinDocument> kept = open(path("Kept.tarsin"));
    ASSERT_TRUE(kept);
    VXUndoManager* keptUndo = kept->documentModel()->undoManager();
    std::function<void()> again = [&] { keptUndo->undoManager()->registerUndo(again); };
    keptUndo->willChange()->registerUndo(again);
    keptUndo->closeAllOpenGroups();
    ASSERT_TRUE(kept->saveToURLOfTypeForSaveOperationError(kept->fileURL(), VXTarsinZippedDocumentDocumentType,
                                                          VXTarsinDocument::kSaveOperation, nullptr));
    // Being unedited and having nothing to undo are separate states: after this save the document
    // matches its file, yet the step before it can still be undone.
    EXPECT_FALSE(kept->isDocumentEdited());
    EXPECT_TRUE(keptUndo->undoManager()->canUndo()) << "the history stays across a save";
}

// A window whose focus is in an editor that knows one command.
struct FakeEditor : VXForwardedEditor {
    bool respondsToAction(const QString& action) const override { return action == QLatin1String("tarsinBold:"); }
    // Accepts whatever it is given without checking the name. The refusal of "tarsinNothing:" in
    // the test below therefore has to come from the document asking respondsToAction() first.
    bool performAction(const QString& action) override
    {
        performed << action;
        return true;
    }
    bool takesPartInRegistration() const override { return true; }
    void setIsFocused(bool focused) override { this->focused = focused; }
    QStringList performed;
    bool focused = false;
};

// Counts the calls the document makes to its window. The editor is a borrowed pointer, and null
// means that no editor has the focus.
struct FakeWindowSide : VXTarsinDocumentWindowSide {
    pf::ui::Window* textEditorWindow() override { return nullptr; }
    VXForwardedEditor* currentEditor() override { return editor; }
    void flushChanges() override { ++flushes; }
    void selectDocumentStartInEveryPane() override {}
    void parkSelectionAtTextStartInEveryPane() override { ++parkings; }
    uint64_t primaryPaneViewCount() override { return 0; }
    VXForwardedEditor* editor = nullptr;
    int flushes = 0;
    int parkings = 0;
};

TEST_F(DocumentClassTest, CommandsTheDocumentDoesNotTakeGoToTheFocusedEditor)
{
    pf::Ref<VXTarsinDocument> document = VXTarsinDocument::create();
    FakeWindowSide side;
    FakeEditor editor;
    // The document now refers to objects on this test's stack. They are declared after it and so
    // destroyed before it, which is why the window side is taken away again at the end.
    document->setWindowSide(&side);
    EXPECT_TRUE(document->respondsToAction(QStringLiteral("saveDocument:")));
    EXPECT_FALSE(document->respondsToAction(QStringLiteral("tarsinBold:"))) << "no editor has the focus";
    EXPECT_FALSE(document->performAction(QStringLiteral("tarsinBold:")));
    side.editor = &editor;
    EXPECT_TRUE(document->respondsToAction(QStringLiteral("tarsinBold:")));
    EXPECT_TRUE(document->performAction(QStringLiteral("tarsinBold:")));
    EXPECT_EQ(editor.performed, QStringList{QStringLiteral("tarsinBold:")});
    EXPECT_FALSE(document->performAction(QStringLiteral("tarsinNothing:")));
    document->windowDidBecomeKey();
    EXPECT_TRUE(editor.focused);
    document->windowDidResignKey();
    EXPECT_FALSE(editor.focused);
    // A save writes what is being typed in fields first.
    VXTarsinDocument::setSavePathChooser([](VXTarsinDocument*, bool) { return QString(); });
    // The document has no file, so Save asks the chooser, which names no path. Nothing is written,
    // but the flush must have happened all the same.
    document->saveDocument();
    EXPECT_EQ(side.flushes, 1);
    // The chooser is shared by all documents and would otherwise answer for later tests too.
    VXTarsinDocument::setSavePathChooser(nullptr);
    document->setWindowSide(nullptr);
    document->close();
}

// A find-set run works on a copy of the text: meanwhile the panes' carets
// wait at the start, nothing flows and no edit is taken.
TEST_F(DocumentClassTest, AFindSetRunHoldsTheDocumentStillUntilItEnds)
{
    pf::Ref<VXTarsinDocument> document = VXTarsinDocument::create();
    FakeWindowSide side;
    document->setWindowSide(&side);
    VXFindSetWindowClient& client = *document;
    EXPECT_EQ(client.findSetClientName(), "Untitled");
    EXPECT_EQ(client.documentModel(), document->documentModel());
    // The level is compared with its starting value, not with a fixed number: one more during the
    // run, the same again afterwards.
    const int64_t triggers = document->documentModel()->triggerNestingLevel();
    client.willRunFindSet();
    EXPECT_EQ(side.parkings, 1);
    EXPECT_FALSE(document->editingEnabled());
    EXPECT_EQ(document->documentModel()->triggerNestingLevel(), triggers + 1);
    // Has to follow each willRunFindSet(): this call is what enables editing again and takes the
    // nesting level back down.
    client.didRunFindSet();
    EXPECT_TRUE(document->editingEnabled());
    EXPECT_EQ(document->documentModel()->triggerNestingLevel(), triggers);
    document->setWindowSide(nullptr);
    document->close();
}

TEST_F(DocumentClassTest, AnOlderDocumentOpensAsACopyOrIsReplacedByItsPackage)
{
    const QByteArray old = oldtextmodelfixture::oldDocumentBytes({});
    const QString at = path("Atlas.old");
    ASSERT_TRUE(doctest::writeBytes(at, old));

    // The answer is the index of the button pressed, and it holds for every alert until it is
    // changed.
    alerts_.answer = 2;   // Cancel
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(open(at, &error, VXTarsinDocumentDocumentType_OLD));
    EXPECT_TRUE(VXIsUserCancelledError(error.get()));

    alerts_.answer = 0;   // Open as a Copy
    pf::Ref<VXTarsinDocument> copy = open(at, nullptr, VXTarsinDocumentDocumentType_OLD);
    ASSERT_TRUE(copy);
    // The copy has no file of its own, so it is not tied to the old document, whose bytes must be
    // unchanged.
    EXPECT_TRUE(copy->fileURL().isEmpty());
    EXPECT_EQ(doctest::fileBytes(at), old);
    copy->close();

    // A file of the new name stands there: nothing is converted.
    ASSERT_TRUE(doctest::writeBytes(path("Atlas.tarsin"), "someone else's"));
    // Drops the alerts of the earlier openings, so that index 0 is the question and index 1 the
    // refusal.
    alerts_.alerts.clear();
    alerts_.answer = 1;   // Replace Existing File
    EXPECT_FALSE(open(at, &error, VXTarsinDocumentDocumentType_OLD));
    // An ASSERT, because the lines below index the second alert.
    ASSERT_EQ(alerts_.alerts.size(), 2u);
    EXPECT_EQ(alerts_.alerts[1].messageText, QStringLiteral("Can't convert file"));
    EXPECT_EQ(alerts_.alerts[1].informativeText, QStringLiteral("The file \"Atlas.tarsin\" already exists."));
    EXPECT_EQ(doctest::fileBytes(at), old);
    EXPECT_EQ(doctest::fileBytes(path("Atlas.tarsin")), QByteArray("someone else's"));

    ASSERT_TRUE(QFile::remove(path("Atlas.tarsin")));
    // The answer is still 1, so with the obstacle gone the same choice now converts the file.
    pf::Ref<VXTarsinDocument> replaced = open(at, &error, VXTarsinDocumentDocumentType_OLD);
    ASSERT_TRUE(replaced) << VXErrorReason(error.get()).toStdString();
    // A single item in the folder shows both halves of the replacement: the package is there and
    // the old file is gone.
    EXPECT_EQ(doctest::folderItems(folder()), QStringList{QStringLiteral("Atlas.tarsin")});
    EXPECT_EQ(replaced->fileURL(), QFileInfo(path("Atlas.tarsin")).canonicalFilePath());
    EXPECT_EQ(replaced->displayName(), QStringLiteral("Atlas.tarsin"));
}

} // namespace

namespace {

// The defaults are prepared first and the class is reset afterwards, since the reset makes it take
// its settings from them anew.
TEST_F(DocumentClassTest, AFirstLaunchAfterTheOldTimedAutosaveKeepsItWithTheOldInterval)
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    defaults->removeObjectForKey(QStringLiteral("VXAutosaveModeKey"));
    defaults->removeObjectForKey(QStringLiteral("VXOldStyleAutosaveInterval"));
    defaults->setBoolForKey(true, QStringLiteral("vxAutosaveEnabled"));
    defaults->setIntegerForKey(90, QStringLiteral("vxAutosaveInterval"));
    defaults->removeObjectForKey(QStringLiteral("VXChangedStylesMatchingMethodPrefKey"));
    defaults->setBoolForKey(true, QStringLiteral("Always Use Global Styles"));
    VXTarsinDocument::resetClassForTesting();
    EXPECT_EQ(VXTarsinDocument::actualAutosaveMode(), VXTarsinDocument::kAutosaveTimed);
    // The old interval of 90 passes through the same upper bound as a newly set one and arrives as
    // 60.
    EXPECT_EQ(VXTarsinDocument::actualAutosaveInterval(), 60);
    EXPECT_EQ(VXTarsinDocument::changedStylesMatchingMethod(), 1);

    // Neither old nor new keys: the platform's autosave, 15 minutes when timed.
    defaults->removeObjectForKey(QStringLiteral("vxAutosaveEnabled"));
    defaults->removeObjectForKey(QStringLiteral("vxAutosaveInterval"));
    defaults->removeObjectForKey(QStringLiteral("Always Use Global Styles"));
    // Cleared a second time, so that no value left from the first half can decide this one.
    defaults->removeObjectForKey(QStringLiteral("VXChangedStylesMatchingMethodPrefKey"));
    VXTarsinDocument::resetClassForTesting();
    EXPECT_EQ(VXTarsinDocument::actualAutosaveMode(), VXTarsinDocument::kAutosaveInPlace);
    EXPECT_EQ(VXTarsinDocument::actualAutosaveInterval(), 15);
    EXPECT_EQ(VXTarsinDocument::changedStylesMatchingMethod(), 0);
}

} // namespace

namespace {

TEST_F(DocumentClassTest, CommentAttributesAreKeptInTheirFileAndAppliedToTheCommentStyle)
{
    const QString file = pf::applicationSupportDirectory() + QStringLiteral("/Comments/Character.attributes");
    QFile::remove(file);
    // With no file the getter still returns a dictionary, an empty one, so callers can ask for its
    // count directly.
    EXPECT_EQ(VXTarsinDocument::annotationsCharacterAttributes()->count(), 0u);
    const QString sizeKey = VXCharacterStyle::characterAttributeKeyForIndex(1);
    auto attributes = pf::Dictionary::withStringKeys({{sizeKey, pf::Number::withDouble(17)}});
    VXTarsinDocument::setAnnotationsCharacterAttributes(attributes.get());
    ASSERT_TRUE(QFileInfo::exists(file));
    pf::Ref<pf::Dictionary> read = VXTarsinDocument::annotationsCharacterAttributes();
    ASSERT_TRUE(read->objectForKey(sizeKey)) << sizeKey.toStdString();
    // The cast gives null for a value of another type, hence the check before it is used.
    auto* readSize = pf::as<pf::Number>(read->objectForKey(sizeKey));
    ASSERT_TRUE(readSize);
    EXPECT_EQ(readSize->doubleValue(), 17);
    EXPECT_EQ(VXCharacterStyle::annotationCharacterStyle()->mainFontSizeInVariation(0)->doubleValue(), 17);
    // A damaged file reads as no choice at all.
    ASSERT_TRUE(doctest::writeBytes(file, "<archive"));
    // The 17 read a moment ago is gone without any reset, so the getter goes back to the file and
    // does not answer from memory.
    EXPECT_EQ(VXTarsinDocument::annotationsCharacterAttributes()->count(), 0u);
    VXTarsinDocument::setAnnotationsCharacterAttributes(nullptr);
}

} // namespace
