// Saving: the package re-opens equal, in the form the preference asks; a
// save killed at any moment leaves the old or the new document; a file
// another program changed is not written over unasked; autosave and backup
// on their timers.

#include "platform/testing/TestSupport.h"
#include "window/tests/DocumentTestSupport.h"

#include "window/document/VXDocumentSafetyTimers.h"
#include "window/document/VXKeptCopies.h"
#include "window/document/VXTarsinDocumentTypes.h"

#include "attributes/styles/set/VXStyleSet.h"
#include "libraries/stylesets/VXStyleSetManager.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/textmodel/VXTextModel.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/GraphicsContext.h"
#include "pf/NotificationCenter.h"
#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <cmath>
#include <functional>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using doctest::DocumentTest;

// The comments serve as the mark that tells one version of a document from another: a test sets
// them, saves, and reads them back from the file.
QString commentsOf(VXTarsinDocument* document) { return document->documentModel()->documentInfo()->comments(); }

// Adds to the shared fixture a working copy of the sample document, the resetting of the save
// settings, and the loop that kills children in the middle of a write.
class DocumentWritingTest : public DocumentTest {
protected:
    // Works on a copy, since the tests write to and damage the file. QFile::copy does not replace
    // an existing file, so a name can be used once within a test.
    pf::Ref<VXTarsinDocument> sampleAt(const QString& name)
    {
        EXPECT_TRUE(QFile::copy(doctest::samplePath(), path(name)));
        return open(path(name));
    }
    // Both settings are static and would reach the next test. The choosers also capture locals of
    // the test by reference, so none may stay set after the test has returned.
    void TearDown() override
    {
        VXTarsinDocument::setSaveDocumentsAsPackages(false);
        VXTarsinDocument::setSavePathChooser(nullptr);
    }
    // Thirty forked children each write the new document to the target and
    // are killed at a random moment within the span: every time, the file
    // reads whole as the old document or the new one. A new one is put back
    // to the old before the next child. Answers how often the new was seen.
    int expectKillsLeaveTheOldOrTheNew(const QString& target, const std::function<void()>& writeNew,
                                       const std::function<void()>& putBackOld, int64_t spanMicroseconds,
                                       uint32_t seed)
    {
        // A fixed seed draws the same delays in every run. The point the child has reached when it
        // is killed still varies with the machine's load.
        std::mt19937 random(seed);
        int sawNew = 0;
        for (int round = 0; round < 30; ++round) {
            const pid_t child = pftest::forkTestChild();
            EXPECT_GE(child, 0);
            if (child < 0)
                return sawNew;
            // The child has its own copy of the document in memory, so what it sets there never
            // reaches the parent; the file is all they share.
            if (child == 0) {
                // The child then leaves by _exit, which runs no destructors and no exit handlers,
                // so it neither goes on with the tests nor tears down the state inherited from the
                // parent.
                writeNew();
                ::_exit(0);
            }
            ::usleep(useconds_t(std::uniform_int_distribution<int64_t>(0, spanMicroseconds)(random)));
            ::kill(child, SIGKILL);
            // Waiting does more than collect the child: once it returns the child is gone, so the
            // child itself can no longer be writing while the file is read. A child that had
            // already finished is collected in the same way.
            int status = 0;
            ::waitpid(child, &status, 0);
            pf::Ref<pf::Error> error;
            // A new document reads the file, so nothing held in memory by the document under test
            // can hide a damaged one.
            pf::Ref<VXTarsinDocument> reread = VXTarsinDocument::create();
            const bool read = reread->readFromURLOfTypeError(target, VXTarsinZippedDocumentDocumentType, &error);
            EXPECT_TRUE(read) << "round " << round << ": " << (error ? error->description().toStdString() : "");
            // Ends the rounds, as the next child would start from a file that is already broken
            // and its result would say nothing.
            if (!read)
                return sawNew;
            const QString comments = commentsOf(reread.get());
            reread->close();
            EXPECT_TRUE(comments == QStringLiteral("old document") || comments == QStringLiteral("new document"))
                << "round " << round << ": " << comments.toStdString();
            // With the old document back in place, finding the new one in a later round can only
            // be that round's work.
            if (comments == QStringLiteral("new document")) {
                ++sawNew;
                putBackOld();
            }
        }
        return sawNew;
    }
};

TEST_F(DocumentWritingTest, ASavedPackageReopensEqualInTheFormThePreferenceAsks)
{
    pf::Ref<VXTarsinDocument> sample = sampleAt(QStringLiteral("Sample.tarsin"));
    ASSERT_TRUE(sample);
    sample->documentModel()->documentInfo()->setComments(QStringLiteral("saved again"));
    // The same document is saved in both forms, one after the other, so the second pass also shows
    // that a document can move from a zipped file to a folder.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "zipped");
        VXTarsinDocument::setSaveDocumentsAsPackages(folder);
        const QString at = path(folder ? QStringLiteral("AsFolder.tarsin") : QStringLiteral("AsZip.tarsin"));
        // Takes the place of the save panel. It refers to this pass's path, so it is set again for
        // each pass.
        VXTarsinDocument::setSavePathChooser([&](VXTarsinDocument*, bool) { return at; });
        sample->updateChangeCount(VXTarsinDocument::kChangeDone);
        sample->doSaveDocumentAs();
        // The save may still be writing when doSaveDocumentAs returns; the address, the edited
        // state and the file are looked at after the wait.
        sample->waitForAutosaveWrite();
        EXPECT_EQ(sample->fileURL(), QFileInfo(at).canonicalFilePath());
        EXPECT_FALSE(sample->isDocumentEdited());
        EXPECT_EQ(QFileInfo(at).isDir(), folder);
        if (folder) {
            EXPECT_TRUE(QFileInfo::exists(at + QStringLiteral("/main.xml")));
        }
        pf::Ref<VXTarsinDocument> again = open(at);
        ASSERT_TRUE(again);
        EXPECT_EQ(commentsOf(again.get()), QStringLiteral("saved again"));
        EXPECT_TRUE(again->documentModel()->textModel()->isDeeplyEqualIgnoreStyleIDs(
            sample->documentModel()->textModel(), false));
        again->close();
    }
    EXPECT_TRUE(alerts_.alerts.empty());
}

TEST_F(DocumentWritingTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewDocument)
{
    pf::Ref<VXTarsinDocument> document = sampleAt(QStringLiteral("Killed.tarsin"));
    ASSERT_TRUE(document);
    const QString target = document->fileURL();
    // Used on both sides of the fork: a child saves the new document with it, and the parent puts
    // the old one back.
    auto saveWith = [&](const QString& comments) {
        document->documentModel()->documentInfo()->setComments(comments);
        return document->saveToURLOfTypeForSaveOperationError(target, VXTarsinZippedDocumentDocumentType,
                                                              VXTarsinDocument::kSaveOperation, nullptr);
    };
    ASSERT_TRUE(saveWith(QStringLiteral("old document")));
    QElapsedTimer timer;
    timer.start();
    // The second save is the one timed, so the costs of a first save do not stretch the measure.
    ASSERT_TRUE(saveWith(QStringLiteral("old document")));
    // At least 100 microseconds, so that the span of delays never shrinks to nothing on a fast
    // machine.
    const int64_t saveMicroseconds = std::max<int64_t>(timer.nsecsElapsed() / 1000, 100);
    // Delays run to one and a half times a save, so kills can fall before, during and after the
    // write: for a save of 40 ms, anywhere from 0 to 60 ms. An ASSERT inside a lambda leaves just
    // the lambda, not the test.
    const int sawNew = expectKillsLeaveTheOldOrTheNew(
        target, [&] { saveWith(QStringLiteral("new document")); },
        [&] { ASSERT_TRUE(saveWith(QStringLiteral("old document"))); }, saveMicroseconds * 3 / 2, 20261229);
    // Recorded and not checked, since how many children finish depends on timing; any count from 0
    // to 30 is a good result.
    RecordProperty("new_documents_seen", sawNew);
}

// The same for the autosave beat, whose write runs in a child process (it
// dies with the test's child).
TEST_F(DocumentWritingTest, ABeatsWriteKilledAtAnyMomentLeavesTheOldOrTheNewDocument)
{
    VXTarsinDocument::setAutosaveModePreference(VXTarsinDocument::kAutosaveInPlace);
    // The autosave mode in force is settled once per launch, and this reset counts as a new
    // launch. Without it the preference set above would have no effect yet.
    VXTarsinDocument::resetClassForTesting();
    double now = 1000;
    // Each reading is 10 later than the one before, so two readings always lie at least that far
    // apart and the beat need not wait for real time to pass.
    VXTarsinDocument::setAutosaveClockForTesting([&now] { return now += 10; });
    pf::Ref<VXTarsinDocument> document = sampleAt(QStringLiteral("Beaten.tarsin"));
    ASSERT_TRUE(document);
    const QString target = document->fileURL();
    // The beat writes in the background and returns no result, so success is read from the edited
    // state once the write has been waited for.
    auto beatWith = [&](const QString& comments) {
        document->documentModel()->documentInfo()->setComments(comments);
        document->updateChangeCount(VXTarsinDocument::kChangeDone);
        VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
        document->waitForAutosaveWrite();
        return !document->isDocumentEdited();
    };
    ASSERT_TRUE(beatWith(QStringLiteral("old document")));
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(beatWith(QStringLiteral("old document")));
    const int64_t beatMicroseconds = std::max<int64_t>(timer.nsecsElapsed() / 1000, 100);
    // The child's write is another program's to this document: it is put
    // back as this document writes in place.
    const int sawNew = expectKillsLeaveTheOldOrTheNew(
        target, [&] { beatWith(QStringLiteral("new document")); },
        [&] {
            // Set again before the save, so that the file is put back as the old document whatever
            // the model held.
            document->documentModel()->documentInfo()->setComments(QStringLiteral("old document"));
            ASSERT_TRUE(document->saveToURLOfTypeForSaveOperationError(target, VXTarsinZippedDocumentDocumentType,
                                                                       VXTarsinDocument::kAutosaveOperation, nullptr));
        },
        beatMicroseconds * 2, 20270101);
    RecordProperty("new_documents_seen", sawNew);
    // The clock refers to a local variable of this test and has to be cleared before the test
    // returns.
    VXTarsinDocument::setAutosaveClockForTesting(nullptr);
    alerts_.answer = 1;   // Don't Save
    EXPECT_TRUE(document->canCloseDocument());
    document->close();
}

TEST_F(DocumentWritingTest, AFileChangedByAnotherProgramIsNotWrittenOverUnasked)
{
    pf::Ref<VXTarsinDocument> document = sampleAt(QStringLiteral("Shared.tarsin"));
    ASSERT_TRUE(document);
    // Another program writes the file a moment later.
    QThread::msleep(20);
    // These bytes are no readable document, so the comparisons below show plainly whose version is
    // in the file.
    const QByteArray theirs = QByteArrayLiteral("their bytes");
    ASSERT_TRUE(doctest::writeBytes(path("Shared.tarsin"), theirs));
    document->updateChangeCount(VXTarsinDocument::kChangeDone);
    // The answer is the index of the button, counted from 0. Cancel must leave both sides alone:
    // their bytes in the file, and the edits still unsaved in the document.
    alerts_.answer = 1;   // Cancel
    document->doSaveDocument();
    ASSERT_EQ(alerts_.alerts.size(), 1u);
    EXPECT_TRUE(alerts_.alerts[0].messageText.contains(QStringLiteral("Shared.tarsin")));
    EXPECT_EQ(doctest::fileBytes(path("Shared.tarsin")), theirs);
    EXPECT_TRUE(document->isDocumentEdited());
    alerts_.answer = 0;   // Save Anyway
    document->doSaveDocument();
    document->waitForAutosaveWrite();
    EXPECT_NE(doctest::fileBytes(path("Shared.tarsin")), theirs);
    EXPECT_FALSE(document->isDocumentEdited());
    // Saved by us: the next save asks nothing.
    document->updateChangeCount(VXTarsinDocument::kChangeDone);
    document->doSaveDocument();
    document->waitForAutosaveWrite();
    // One alert for the cancelled save and one for Save Anyway. The third save adds none, because
    // the file is now the one this document wrote.
    EXPECT_EQ(alerts_.alerts.size(), 2u);
}

TEST_F(DocumentWritingTest, RevertReadsTheSavedFileAgainAndKeepsTheDocumentWhenItNoLongerReads)
{
    pf::Ref<VXTarsinDocument> document = sampleAt(QStringLiteral("Revert.tarsin"));
    ASSERT_TRUE(document);
    const QString saved = commentsOf(document.get());
    document->documentModel()->documentInfo()->setComments(QStringLiteral("unsaved"));
    document->updateChangeCount(VXTarsinDocument::kChangeDone);
    // Reverting counts as the end of the edits: the comments come from the file again and the
    // document is no longer edited. The error argument may be null.
    ASSERT_TRUE(document->revertToSavedFromURLOfTypeError(document->fileURL(), document->fileType(), nullptr));
    EXPECT_EQ(commentsOf(document.get()), saved);
    EXPECT_FALSE(document->isDocumentEdited());
    document->documentModel()->documentInfo()->setComments(QStringLiteral("kept"));
    ASSERT_TRUE(doctest::writeBytes(path("Revert.tarsin"), "damaged"));
    pf::Ref<pf::Error> error;
    // The read fails after the document has been given other comments, and these must survive: a
    // revert may not give up the contents it has before the new ones are read.
    EXPECT_FALSE(document->revertToSavedFromURLOfTypeError(document->fileURL(), document->fileType(), &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(commentsOf(document.get()), QStringLiteral("kept"));
    EXPECT_FALSE(document->fileURL().isEmpty());
}

// Another program writes the open document's file: the document reads it
// again when it has nothing unsaved, and otherwise asks, keeping the
// person's version unless they choose to reload. Each version of the file
// is acted on once, and only when two checks in a row found it; our own
// saves and a file that no longer reads change nothing.
TEST_F(DocumentWritingTest, AFileWrittenByAnotherProgramIsReadAgainOrAskedAboutOnce)
{
    // Their version: the sample with other comments, written elsewhere.
    const QString theirsPath = path(QStringLiteral("Theirs.tarsin"));
    {
        // Made by a second document and saved to another path, so that the documents tested below
        // had no part in writing it. Just its bytes are used from here on.
        pf::Ref<VXTarsinDocument> other = sampleAt(QStringLiteral("Other.tarsin"));
        ASSERT_TRUE(other);
        other->documentModel()->documentInfo()->setComments(QStringLiteral("theirs"));
        ASSERT_TRUE(other->saveToURLOfTypeForSaveOperationError(theirsPath, VXTarsinZippedDocumentDocumentType,
                                                                VXTarsinDocument::kSaveToOperation, nullptr));
        other->close();
    }
    const QByteArray theirs = doctest::fileBytes(theirsPath);
    // The answer is a button's index, 0 to keep one's own version and 1 to reload; -1 marks the
    // case where no alert may come up.
    const struct {
        const char* name;
        bool edited;
        int answer;            // -1: nothing asked
        const char* comments;  // the document's afterwards
    } cases[] = {
        {"clean", false, -1, "theirs"},
        {"edited, keep", true, 0, "mine"},
        {"edited, reload", true, 1, "theirs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("Shared %1.tarsin").arg(c.name);
        pf::Ref<VXTarsinDocument> document = sampleAt(name);
        ASSERT_TRUE(document);
        alerts_.alerts.clear();
        // With nothing to ask, -1 becomes 0 as a valid index; an alert that came up all the same
        // would be caught by the count.
        alerts_.answer = std::max(c.answer, 0);
        if (c.edited) {
            document->documentModel()->documentInfo()->setComments(QStringLiteral("mine"));
            document->updateChangeCount(VXTarsinDocument::kChangeDone);
        }
        // Our own save is no other program's.
        if (!c.edited) {
            // Checked twice, since a single check never acts on what it finds: after one, silence
            // would not prove that the document knows its own save.
            document->updateChangeCount(VXTarsinDocument::kChangeDone);
            document->doSaveDocument();
            document->waitForAutosaveWrite();
            document->checkFileChangedByAnotherProgram();
            document->checkFileChangedByAnotherProgram();
            EXPECT_TRUE(alerts_.alerts.empty());
            EXPECT_FALSE(document->isDocumentEdited());
        }
        // Keeps their write from falling in the same moment as the document's own last write.
        QThread::msleep(20);
        ASSERT_TRUE(doctest::writeBytes(path(name), theirs));
        document->checkFileChangedByAnotherProgram();   // seen, maybe still being written
        EXPECT_TRUE(alerts_.alerts.empty());
        EXPECT_NE(commentsOf(document.get()), QStringLiteral("theirs"));
        // The second check finds the same version as the first and acts on it. The third finds it
        // yet again and must stay quiet, which the count of alerts confirms.
        document->checkFileChangedByAnotherProgram();
        document->checkFileChangedByAnotherProgram();   // asked once only
        ASSERT_EQ(alerts_.alerts.size(), c.answer < 0 ? 0u : 1u);
        if (c.answer >= 0)
            EXPECT_TRUE(alerts_.alerts[0].messageText.contains(name));
        EXPECT_EQ(commentsOf(document.get()), QString::fromUtf8(c.comments));
        // Reloading drops the edits and leaves the document clean; keeping one's version leaves it
        // edited, as the file does not hold it.
        EXPECT_EQ(document->isDocumentEdited(), c.answer == 0);
        // Their file stands until the person saves over it, asked first.
        EXPECT_EQ(doctest::fileBytes(path(name)), theirs);
        // Choosing to keep does not permit overwriting. The next save asks again, making two
        // alerts in all, and Cancel leaves their bytes in place.
        if (c.answer == 0) {
            alerts_.answer = 1;   // Cancel
            document->doSaveDocument();
            EXPECT_EQ(alerts_.alerts.size(), 2u);
            EXPECT_EQ(doctest::fileBytes(path(name)), theirs);
        }
        document->close();
    }

    // A file that no longer reads leaves the document as it was, asked
    // about nothing, and is not tried again.
    pf::Ref<VXTarsinDocument> document = sampleAt(QStringLiteral("Damaged.tarsin"));
    ASSERT_TRUE(document);
    const QString comments = commentsOf(document.get());
    alerts_.alerts.clear();
    QThread::msleep(20);
    ASSERT_TRUE(doctest::writeBytes(path(QStringLiteral("Damaged.tarsin")), "damaged"));
    // Two checks are needed before the document tries to read the file; the third shows that the
    // failure is remembered and not repeated.
    for (int check = 0; check < 3; ++check)
        document->checkFileChangedByAnotherProgram();
    EXPECT_TRUE(alerts_.alerts.empty());
    EXPECT_EQ(commentsOf(document.get()), comments);
    EXPECT_FALSE(document->fileURL().isEmpty());
    document->close();
}

// The store read a style set again: only the document whose set it is
// tells the person, on the next turn of the loop; with a file it may save
// and read itself again (the unsaved edits go into the file), untitled it
// can only say so.
TEST_F(DocumentWritingTest, AStyleSetReadAgainIsToldToTheDocumentsOfThatSetOnly)
{
    pf::Ref<VXTarsinDocument> document = sampleAt(QStringLiteral("Styled.tarsin"));
    ASSERT_TRUE(document);
    // The notification carries the identifier of the style set that was read again, and each
    // document compares it with its own.
    const QString identifier = document->documentModel()->styleSet()->stylesetID();
    auto& center = pf::NotificationCenter::defaultCenter();
    const QString loaded = VXStyleSetManager::styleSetLoadedNotificationName();
    alerts_.alerts.clear();
    center.postNotification(loaded, pf::str(QStringLiteral("another-set")).get());
    // The alert would come on a later turn of the loop, so the loop has to run before its absence
    // means anything.
    uitest::settle();
    EXPECT_TRUE(alerts_.alerts.empty());

    document->documentModel()->documentInfo()->setComments(QStringLiteral("edited"));
    document->updateChangeCount(VXTarsinDocument::kChangeDone);
    const struct {
        int answer;
        bool reloaded;
    } answers[] = {{1, false}, {0, true}};   // Ignore, Reload Document
    for (const auto& a : answers) {
        alerts_.alerts.clear();
        alerts_.answer = a.answer;
        center.postNotification(loaded, pf::str(identifier).get());
        // Two notifications within one turn of the loop are joined into one alert.
        center.postNotification(loaded, pf::str(identifier).get());   // told once
        EXPECT_TRUE(alerts_.alerts.empty()) << "told on the next turn of the loop";
        uitest::settle();
        ASSERT_EQ(alerts_.alerts.size(), 1u);
        EXPECT_EQ(alerts_.alerts[0].messageText, QStringLiteral("Style Set Changed"));
        EXPECT_EQ(alerts_.alerts[0].buttons, (std::vector<QString>{"Reload Document", "Ignore"}));
        // Ignore leaves the document edited. Reload writes the edits to the file and reads it
        // back, so the document is clean and yet its comments are still the edited ones.
        EXPECT_EQ(document->isDocumentEdited(), !a.reloaded);
        EXPECT_EQ(commentsOf(document.get()), QStringLiteral("edited"));
    }
    // Reads the file on its own, to show that the edits reached the disk and were not merely kept
    // in memory.
    pf::Ref<VXTarsinDocument> reread = open(path(QStringLiteral("Styled.tarsin")));
    ASSERT_TRUE(reread);
    EXPECT_EQ(commentsOf(reread.get()), QStringLiteral("edited"));
    reread->close();
    document->close();

    pf::Ref<VXTarsinDocument> untitled = VXTarsinDocument::create();
    ASSERT_TRUE(untitled->readFromURLOfTypeError(doctest::samplePath(), VXTarsinZippedDocumentDocumentType, nullptr));
    // Clearing the address after the read gives a document that has contents and a style set but
    // no file, hence nothing to reload from.
    untitled->setFileURL(QString());
    alerts_.alerts.clear();
    alerts_.answer = 0;
    center.postNotification(loaded, pf::str(untitled->documentModel()->styleSet()->stylesetID()).get());
    uitest::settle();
    ASSERT_EQ(alerts_.alerts.size(), 1u);
    EXPECT_EQ(alerts_.alerts[0].buttons, (std::vector<QString>{"OK"}));
    EXPECT_TRUE(untitled->fileURL().isEmpty());
    untitled->close();
}

TEST_F(DocumentWritingTest, ATemplateIsSavedAsAFolderWithTheTemplateExtension)
{
    pf::Ref<VXTarsinDocument> document = sampleAt(QStringLiteral("Letter.tarsin"));
    ASSERT_TRUE(document);
    // The chooser answers a name without an extension, and the flag tells it that a template is
    // being saved. The save itself adds the extension and writes a folder, although this test asks
    // for no folders by preference.
    VXTarsinDocument::setSavePathChooser([&](VXTarsinDocument*, bool forTemplate) {
        EXPECT_TRUE(forTemplate);
        return path("Letter");
    });
    ASSERT_TRUE(document->tarsinSaveAsTemplate());
    EXPECT_TRUE(QFileInfo(path("Letter.tartem/main.xml")).exists());
    pf::Ref<VXTarsinDocument> fromTemplate = open(path("Letter.tartem"));
    ASSERT_TRUE(fromTemplate);
    EXPECT_TRUE(fromTemplate->openedFromTemplate());
    // A document opened from a template has no file of its own, so saving it later cannot write
    // over the template.
    EXPECT_TRUE(fromTemplate->fileURL().isEmpty());
}

TEST_F(DocumentWritingTest, EveryDocumentWithUnsavedChangesIsKeptOncePerRoundOfChangesUntilSavedOrClosed)
{
    pf::Ref<VXTarsinDocument> document = sampleAt(QStringLiteral("Report.tarsin"));
    ASSERT_TRUE(document);
    // Two documents without a file: one will be edited and one not, and with no file name to tell
    // them apart their copies must still have different paths.
    pf::Ref<VXTarsinDocument> untitled = VXTarsinDocument::create();
    pf::Ref<VXTarsinDocument> other = VXTarsinDocument::create();
    const QString backup = document->backupPath();
    // Each document has a copy of its own in the folder of kept copies.
    EXPECT_EQ(QFileInfo(backup).path(), VXKeptCopies::folder());
    EXPECT_EQ(QFileInfo(untitled->backupPath()).path(), VXKeptCopies::folder());
    EXPECT_NE(untitled->backupPath(), other->backupPath());
    // Asked a second time, the path is the same; later beats and the final removal rely on that to
    // find the copy again.
    EXPECT_EQ(document->backupPath(), backup);
    const QByteArray original = doctest::fileBytes(path("Report.tarsin"));

    document->updateChangeCount(VXTarsinDocument::kChangeDone);
    document->updateChangeCount(VXTarsinDocument::kChangeDone);
    untitled->updateChangeCount(VXTarsinDocument::kChangeDone);
    pf::NotificationCenter::defaultCenter().postNotification(VXAutoBackupNotification, nullptr);
    ASSERT_TRUE(QFileInfo::exists(backup));
    ASSERT_TRUE(QFileInfo::exists(untitled->backupPath()));
    EXPECT_FALSE(QFileInfo::exists(other->backupPath())) << "a document without changes is not kept";
    pf::Ref<VXTarsinDocument> copy = open(backup);
    ASSERT_TRUE(copy);
    // The backup is a copy: the document keeps its file, type and edits.
    EXPECT_EQ(document->fileURL(), QFileInfo(path("Report.tarsin")).canonicalFilePath());
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(doctest::fileBytes(path("Report.tarsin")), original);
    // Its description names the document's file and this program.
    const VXKeptCopy described = VXKeptCopies::decodeInfo(doctest::fileBytes(VXKeptCopies::infoPath(backup)), backup);
    EXPECT_EQ(described.file, document->fileURL());
    EXPECT_EQ(described.process, QCoreApplication::applicationPid());
    // No edits since: the next beat writes nothing.
    QFile::remove(backup);
    // The copy was deleted by hand, so its staying away proves that the beat skipped the document,
    // although the document itself is still edited.
    pf::NotificationCenter::defaultCenter().postNotification(VXAutoBackupNotification, nullptr);
    EXPECT_FALSE(QFileInfo::exists(backup));
    // Saved by the person, or closed, the copy goes.
    document->updateChangeCount(VXTarsinDocument::kChangeDone);
    pf::NotificationCenter::defaultCenter().postNotification(VXAutoBackupNotification, nullptr);
    ASSERT_TRUE(QFileInfo::exists(backup));
    // A save by the person removes the copy and its description together; either one left behind
    // would speak of changes that are no longer unsaved.
    ASSERT_TRUE(document->saveDocumentNow());
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_FALSE(QFileInfo::exists(VXKeptCopies::infoPath(backup)));
    // Taken before the document closes, so that the path is still at hand for the check
    // afterwards.
    const QString untitledCopy = untitled->backupPath();
    untitled->close();
    EXPECT_FALSE(QFileInfo::exists(untitledCopy));
    other->close();
    copy->close();
}

// A backup beat that comes while a run of typing is still open: the letters
// typed after it, in the same undo step, reach the next backup too.
TEST_F(DocumentWritingTest, LettersTypedAfterABackupInTheSameRunReachTheNextBackup)
{
    pf::Ref<VXTarsinDocument> document = sampleAt(QStringLiteral("Run.tarsin"));
    ASSERT_TRUE(document);
    VXTarsinDocumentModel* model = document->documentModel();
    // Puts the letters before the first character by replacing an empty range at 0, with that
    // character's attributes. Each call inserts in front of the last, so A and then B read BA.
    auto typeAtStart = [model](const QString& letters) {
        model->willPerformEdit();
        model->replaceTextInRangeWithAttributedString(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0))
                .get(),
            pf::AttributedString::create(letters, model->mainTextString()->attributesAtIndex(0, nullptr)).get());
    };
    const QString backup = document->backupPath();
    QFile::remove(backup);
    typeAtStart(QStringLiteral("A"));   // the run stays open, as between keystrokes
    pf::NotificationCenter::defaultCenter().postNotification(VXAutoBackupNotification, nullptr);
    typeAtStart(QStringLiteral("B"));
    pf::NotificationCenter::defaultCenter().postNotification(VXAutoBackupNotification, nullptr);
    pf::Ref<VXTarsinDocument> copy = open(backup);
    ASSERT_TRUE(copy);
    // The first backup holds A. Had it marked the whole open run as kept, the second beat would
    // have skipped B and the copy would start with A alone.
    EXPECT_TRUE(copy->documentModel()->mainTextString()->string().startsWith(QStringLiteral("BA")));
    copy->close();
}

TEST_F(DocumentWritingTest, TimedAutosaveSavesOnlyEditedDocumentsThatHaveAFile)
{
    VXTarsinDocument::setAutosaveModePreference(VXTarsinDocument::kAutosaveTimed);
    VXTarsinDocument::resetClassForTesting();
    // Checks that the reset has put the preference in force; in another mode the beat below would
    // prove nothing about timed saving.
    ASSERT_EQ(VXTarsinDocument::actualAutosaveMode(), VXTarsinDocument::kAutosaveTimed);
    pf::Ref<VXTarsinDocument> edited = sampleAt(QStringLiteral("Edited.tarsin"));
    pf::Ref<VXTarsinDocument> clean = sampleAt(QStringLiteral("Clean.tarsin"));
    pf::Ref<VXTarsinDocument> untitled = VXTarsinDocument::create();
    ASSERT_TRUE(edited && clean);
    const QByteArray cleanBytes = doctest::fileBytes(path("Clean.tarsin"));
    const QByteArray editedBytes = doctest::fileBytes(path("Edited.tarsin"));
    int asked = 0;
    // Answers an empty path, as if the person had cancelled, and counts the calls. The timer must
    // never get as far as asking for a name.
    VXTarsinDocument::setSavePathChooser([&](VXTarsinDocument*, bool) {
        ++asked;
        return QString();
    });
    edited->documentModel()->documentInfo()->setComments(QStringLiteral("autosaved"));
    edited->updateChangeCount(VXTarsinDocument::kChangeDone);
    untitled->updateChangeCount(VXTarsinDocument::kChangeDone);
    pf::NotificationCenter::defaultCenter().postNotification(VXAutosaveNotification, nullptr);
    uitest::settle();   // the save starts on the main loop after the beat
    edited->waitForAutosaveWrite();
    EXPECT_FALSE(edited->isDocumentEdited());
    EXPECT_NE(doctest::fileBytes(path("Edited.tarsin")), editedBytes);
    // Comparing the bytes shows that a document without changes was not saved again.
    EXPECT_EQ(doctest::fileBytes(path("Clean.tarsin")), cleanBytes);
    EXPECT_TRUE(untitled->isDocumentEdited());
    EXPECT_EQ(asked, 0) << "an untitled document is never saved by the timer";
    untitled->close();
    // Mode and reset go together here too, so that later tests start in the in-place mode.
    VXTarsinDocument::setAutosaveModePreference(VXTarsinDocument::kAutosaveInPlace);
    VXTarsinDocument::resetClassForTesting();
}

} // namespace

namespace {

// Timers whose ticks the test gives.
struct ManualTimers {
    // The function returned refers to this object, which must therefore stay where it is and
    // outlive the timers made with it.
    VXDocumentSafetyTimers::RepeatingTimer timer()
    {
        // Nothing runs by itself: the interval and the tick are stored, and the test calls the
        // tick when it wants a beat. The handle returned is just something to hold; letting go of
        // it does not clear the stored tick.
        return [this](double seconds, std::function<void()> tick) {
            intervals.push_back(seconds);
            ticks.push_back(std::move(tick));
            return std::make_shared<int>(0);
        };
    }
    // Grows in step with the ticks, so an index means the same timer in both: 0 is autosave and 1
    // is backup, in the order they are started.
    std::vector<double> intervals;
    std::vector<std::function<void()>> ticks;
};

TEST_F(DocumentWritingTest, TheTimersTickAtTheIntervalsInForceAndDocumentsSaveAndBackUpOnThem)
{
    VXTarsinDocument::setAutosaveModePreference(VXTarsinDocument::kAutosaveTimed);
    VXTarsinDocument::setAutosaveIntervalPreference(5);
    VXTarsinDocument::resetClassForTesting();
    ManualTimers clock;
    {
        VXDocumentSafetyTimers timers(clock.timer());
        // The autosave preference is in minutes and the timer in seconds: 5 becomes 300. The 60 is
        // the backup interval when its preferences are not set.
        ASSERT_EQ(clock.intervals, (std::vector<double>{300, 60}));
        pf::Ref<VXTarsinDocument> document = sampleAt(QStringLiteral("Ticked.tarsin"));
        ASSERT_TRUE(document);
        const QString backup = document->backupPath();
        QFile::remove(backup);
        document->updateChangeCount(VXTarsinDocument::kChangeDone);
        // The backup beat comes first because it needs unsaved changes and leaves them unsaved.
        // The autosave beat after it clears them, and a backup would then have nothing to keep.
        clock.ticks[1]();   // backup
        EXPECT_TRUE(QFileInfo::exists(backup));
        EXPECT_TRUE(document->isDocumentEdited());
        clock.ticks[0]();   // autosave
        uitest::settle();
        document->waitForAutosaveWrite();
        EXPECT_FALSE(document->isDocumentEdited());
        document->close();
    }
    // Preferences changed later take effect at the next launch only.
    VXTarsinDocument::setAutosaveModePreference(VXTarsinDocument::kAutosaveInPlace);
    // Each clock is declared before the timers that use it and so is destroyed after them, which
    // matters because the timers hold functions that refer to the clock.
    ManualTimers later;
    VXDocumentSafetyTimers stillTimed(later.timer());
    EXPECT_EQ(later.intervals.size(), 2u);
    // Counts as the next launch: from here on the in-place mode applies, and the autosave timer
    // runs at that mode's own interval and not at the preference's.
    VXTarsinDocument::resetClassForTesting();
    ManualTimers next;
    VXDocumentSafetyTimers inPlace(next.timer());
    EXPECT_EQ(next.intervals, (std::vector<double>{VXTarsinDocument::kAutosaveInPlaceInterval, 60}));
    EXPECT_TRUE(VXTarsinDocument::autosavesInPlace());
    // In place: an edited document with a file is saved to it on the beat;
    // one that another program changed waits for the person's own save.
    pf::Ref<VXTarsinDocument> edited = sampleAt(QStringLiteral("InPlace.tarsin"));
    pf::Ref<VXTarsinDocument> theirs = sampleAt(QStringLiteral("Theirs.tarsin"));
    ASSERT_TRUE(edited && theirs);
    QThread::msleep(20);
    ASSERT_TRUE(doctest::writeBytes(path("Theirs.tarsin"), "their bytes"));
    edited->updateChangeCount(VXTarsinDocument::kChangeDone);
    theirs->updateChangeCount(VXTarsinDocument::kChangeDone);
    // One beat reaches both documents. The first is saved to its file; the second stays edited,
    // its file keeps the other program's bytes, and no alert interrupts the person.
    next.ticks[0]();
    edited->waitForAutosaveWrite();
    EXPECT_FALSE(edited->isDocumentEdited());
    EXPECT_TRUE(open(path("InPlace.tarsin")));
    EXPECT_TRUE(theirs->isDocumentEdited());
    EXPECT_EQ(doctest::fileBytes(path("Theirs.tarsin")), QByteArray("their bytes"));
    EXPECT_TRUE(alerts_.alerts.empty());
    VXTarsinDocument::setAutosaveIntervalPreference(15);
}

// Timers that tell which of them still run.
struct WatchedTimers {
    // Hands the one shared handle to the caller and keeps a weak reference to it. The timer counts
    // as running for as long as the caller holds the handle, so dropping it is the way to stop a
    // timer.
    VXDocumentSafetyTimers::RepeatingTimer timer()
    {
        return [this](double seconds, std::function<void()> tick) {
            auto handle = std::make_shared<int>(0);
            started.push_back({seconds, std::move(tick), handle});
            return handle;
        };
    }
    struct Started {
        double seconds;
        std::function<void()> tick;
        // Weak on purpose: a shared pointer here would keep the handle alive, and every timer
        // would seem to run for ever.
        std::weak_ptr<int> handle;
    };
    // Timers are numbered in the order they were started, and a stopped one keeps its number. An
    // index never started throws.
    bool running(size_t index) const { return !started.at(index).handle.expired(); }
    std::vector<Started> started;
};

TEST_F(DocumentWritingTest, TheBackupTimerFollowsItsPreferencesAndTheAutosaveTimerItsInterval)
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    VXTarsinDocument::setAutosaveModePreference(VXTarsinDocument::kAutosaveTimed);
    VXTarsinDocument::setAutosaveIntervalPreference(15);
    VXTarsinDocument::resetClassForTesting();
    // The backup preferences are set before the timers are made, so that the first backup timer
    // already starts at 10 minutes, or 600 seconds.
    defaults->setBoolForKey(true, QStringLiteral("vxAutoBackupEnabled"));
    defaults->setIntegerForKey(10, QStringLiteral("vxAutoBackupInterval"));
    WatchedTimers clock;
    VXDocumentSafetyTimers timers(clock.timer());
    ASSERT_EQ(clock.started.size(), 2u);
    EXPECT_EQ(clock.started[0].seconds, 900);
    EXPECT_EQ(clock.started[1].seconds, 600);
    // The same interval keeps the running timer; another replaces it.
    timers.activateAutosave(15);
    EXPECT_EQ(clock.started.size(), 2u);
    timers.activateAutosave(20);
    // The replacement is appended as number 2, at 20 minutes or 1200 seconds, and the old autosave
    // timer, number 0, has been let go.
    ASSERT_EQ(clock.started.size(), 3u);
    EXPECT_FALSE(clock.running(0));
    EXPECT_EQ(clock.started[2].seconds, 1200);

    // Each tick tells the documents; with none open nothing else happens.
    QStringList told;
    auto& center = pf::NotificationCenter::defaultCenter();
    // The observers write to a list local to this test, so both are removed again before the test
    // ends.
    const auto autosave = center.addObserver(VXAutosaveNotification, nullptr,
                                             [&told](const pf::Notification& n) { told << n.name; });
    const auto backup = center.addObserver(VXAutoBackupNotification, nullptr,
                                           [&told](const pf::Notification& n) { told << n.name; });
    // The ticks are called directly, autosave first and backup second; the list shows that each
    // posts its own notification, once and in that order.
    clock.started[2].tick();
    clock.started[1].tick();
    EXPECT_EQ(told, (QStringList{VXAutosaveNotification, VXAutoBackupNotification}));
    center.removeObserver(autosave);
    center.removeObserver(backup);

    // Switching backups off stops the timer once the loop comes round;
    // switching them on again starts one at the interval set.
    defaults->setBoolForKey(false, QStringLiteral("vxAutoBackupEnabled"));
    uitest::settle();
    EXPECT_FALSE(clock.running(1));
    EXPECT_EQ(timers.backupInterval(), 0);
    // The interval is changed while backups are off and then they are switched on, all before the
    // loop runs. Both changes together start one timer, number 3, at 30 minutes or 1800 seconds.
    defaults->setIntegerForKey(30, QStringLiteral("vxAutoBackupInterval"));
    defaults->setBoolForKey(true, QStringLiteral("vxAutoBackupEnabled"));
    uitest::settle();
    ASSERT_EQ(clock.started.size(), 4u);
    EXPECT_EQ(clock.started[3].seconds, 1800);
    EXPECT_TRUE(clock.running(3));
    EXPECT_TRUE(clock.running(2)) << "the autosave timer is the launch's";
    // Removing the values brings the defaults back. Left set, they would change the backup
    // interval of 60 seconds that the other timer test expects.
    defaults->removeObjectForKey(QStringLiteral("vxAutoBackupInterval"));
    defaults->removeObjectForKey(QStringLiteral("vxAutoBackupEnabled"));
    VXTarsinDocument::setAutosaveModePreference(VXTarsinDocument::kAutosaveInPlace);
    VXTarsinDocument::resetClassForTesting();
}

} // namespace

namespace {

TEST_F(DocumentWritingTest, ThePagePreviewIsThePageDrawnOnWhiteAtItsSize)
{
    pf::Ref<VXTarsinDocument> document = sampleAt(QStringLiteral("Preview.tarsin"));
    ASSERT_TRUE(document);
    std::unique_ptr<pf::GraphicsContext> preview = document->previewForPageAtIndex(0);
    ASSERT_TRUE(preview);
    // Goes through a PNG file and back into a QImage, so the size and the pixels are checked on
    // what was written out.
    ASSERT_TRUE(preview->writePNG(path("page.png")));
    QImage image(path("page.png"));
    auto* page = dynamic_cast<VXPlannedPage*>(document->documentModel()->plannedPages()->objectAtIndex(0));
    ASSERT_TRUE(page);
    // A fraction of a point takes a whole pixel more: a width of 595.2 gives 596, so the page's
    // edge is not cut off.
    EXPECT_EQ(image.width(), int(std::ceil(page->pageBounds().size.width)));
    EXPECT_EQ(image.height(), int(std::ceil(page->pageBounds().size.height)));
    // White margins, and the text's ink inside them.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    // Looks at one pixel in four, every second one in each direction, and counts those darker than
    // middle grey. More than 100 of them means that text was drawn and not just a blank page.
    int ink = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            ink += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(ink, 100);
    // Page indexes start at 0, so the count is the first index past the end, and it answers no
    // preview.
    EXPECT_FALSE(document->previewForPageAtIndex(document->documentModel()->plannedPages()->count()));
}

} // namespace
