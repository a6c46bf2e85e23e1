// Unsaved changes when their document closes, reverts or the session ends:
// each answer of the question does what it says, and nothing is dropped
// unasked.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXHyperlinkOpening.h"
#include "window/outline/VXOutlinePaneViewController.h"

#include "document/maps/VXAutotitleMap.h"
#include "text-editing/typing/VXTextEditor.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "foundation/undo/VXUndoManager.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/crossrefs/VXBookmarksMap.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "text/parts/VXDocumentPart.h"
#include "controls/tables/VXNewTableView.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include "pf/FileWrapperTesting.h"
#include "pf/Paths.h"
#include "pf/WorkProgress.h"
#include "window/document/VXKeptCopies.h"
#include "window/document/VXTarsinDocumentErrors.h"
#include "window/document/VXSnapshotWriteProcess.h"
#include "window/aspect/VXDocumentAspect.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using doctest::DocumentTest;

QString commentsIn(VXTarsinDocument* document) { return document->documentModel()->documentInfo()->comments(); }

// A writer that is not this process tells its process id in a file once
// its package is whole on disk, and stops there until it is killed.
pid_t testProcess = 0;
char writerFile[4096];

// The writer's process id, put whole into the file the test reads.
void tellTheWriter()
{
    const QByteArray pid = QByteArray::number(::getpid());
    const QByteArray part = QByteArray(writerFile) + ".part";
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, pid.constData(), size_t(pid.size()));
        ::close(fd);
        ::rename(part.constData(), writerFile);
    }
}

void stopTheWriterOfAChild(const char* step)
{
    // This process writes too (the copy of the file as last saved).
    if (std::strcmp(step, "written") != 0 || ::getpid() == testProcess)
        return;
    tellTheWriter();
    for (;;)
        ::pause();
}

// A writer killed by the test must not be taken for one standing still
// before the test comes to it, however loaded the machine.
struct PatientWatchdog {
    PatientWatchdog() { VXSnapshotWriteProcess::setStallSecondsForTesting(600); }
    ~PatientWatchdog() { VXSnapshotWriteProcess::setStallSecondsForTesting(0); }
};

// A writer that is not this process tells its process id as
// stopTheWriterOfAChild does, once its temporary item exists, and then:
enum class Writer { Blocks, Stops, CrawlsOn };
Writer writerDoes = Writer::Blocks;

void holdTheWriterOfAChild(const char* step)
{
    if (std::strcmp(step, "created") != 0 || ::getpid() == testProcess)
        return;
    tellTheWriter();
    switch (writerDoes) {
    case Writer::Blocks:   // as on a lock nobody will let go
        for (;;)
            ::pause();
    case Writer::Stops:
        ::raise(SIGSTOP);
        return;
    case Writer::CrawlsOn:
        // Twice the watchdog's time in all, telling progress as it goes.
        for (int tenth = 0; tenth < int(20 * VXSnapshotWriteProcess::stallSeconds()); ++tenth) {
            ::usleep(100'000);
            pf::noteWorkProgress();
        }
        return;
    }
}

// The writer's process id, once it has written it to the file; 0 when two
// minutes pass without it (a loaded machine may start a process late).
pid_t writerTold(const QByteArray& told)
{
    QElapsedTimer waited;
    waited.start();
    pid_t writer = 0;
    while (!(writer = pid_t(doctest::fileBytes(QFile::decodeName(told)).toLongLong())) && waited.elapsed() < 120000)
        QThread::msleep(5);
    return writer;
}

class DocumentClosingTest : public DocumentTest {
protected:
    pf::Ref<VXTarsinDocument> editedSampleAt(const QString& name)
    {
        EXPECT_TRUE(QFile::copy(doctest::samplePath(), path(name)));
        pf::Ref<VXTarsinDocument> document = open(path(name));
        if (document) {
            document->documentModel()->documentInfo()->setComments(QStringLiteral("edited"));
            document->updateChangeCount(VXTarsinDocument::kChangeDone);
        }
        return document;
    }
    // A document read from an import, untitled, with an unsaved change.
    pf::Ref<VXTarsinDocument> editedImport(const QString& name)
    {
        EXPECT_TRUE(doctest::writeBytes(path(name), "An imported line.\n"));
        pf::Ref<VXTarsinDocument> document = open(path(name));
        if (document) {
            document->documentModel()->documentInfo()->setComments(QStringLiteral("edited import"));
            document->updateChangeCount(VXTarsinDocument::kChangeDone);
        }
        return document;
    }
    QString backupFolder() const { return pf::applicationSupportDirectory() + QStringLiteral("/Recovery"); }
    // A support folder of the test's own: the copies kept there by other
    // tests running beside this one are not its business.
    void SetUp() override
    {
        sharedDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", sharedDataHome_);
        VXTarsinDocument::setSavePathChooser(nullptr);
        VXTarsinDocument::setAutosaveModePreference(VXTarsinDocument::kAutosaveInPlace);
        VXTarsinDocument::resetClassForTesting();
    }
    QByteArray sharedDataHome_;
};

TEST_F(DocumentClosingTest, EachAnswerOfTheQuestionBeforeClosingDoesWhatItSays)
{
    const struct {
        const char* name;
        int answer;
        bool closes;
        bool saved;
    } cases[] = {{"Save", 0, true, true}, {"Don't Save", 1, true, false}, {"Cancel", 2, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("%1.tarsin").arg(c.answer);
        pf::Ref<VXTarsinDocument> document = editedSampleAt(name);
        ASSERT_TRUE(document);
        const QByteArray before = doctest::fileBytes(path(name));
        alerts_.alerts.clear();
        alerts_.answer = c.answer;
        EXPECT_EQ(document->canCloseDocument(), c.closes);
        ASSERT_EQ(alerts_.alerts.size(), 1u);
        EXPECT_TRUE(alerts_.alerts[0].messageText.contains(name));
        EXPECT_EQ(alerts_.alerts[0].buttons,
                  (std::vector<QString>{QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")}));
        EXPECT_EQ(document->isDocumentEdited(), !c.saved);
        EXPECT_EQ(doctest::fileBytes(path(name)) != before, c.saved);
        if (c.saved) {
            pf::Ref<VXTarsinDocument> again = open(path(name));
            ASSERT_TRUE(again);
            EXPECT_EQ(commentsIn(again.get()), QStringLiteral("edited"));
        }
        // Cancel kept the edit in the document.
        EXPECT_EQ(commentsIn(document.get()), QStringLiteral("edited"));
        document->close();
    }
    // Nothing unsaved: nothing asked.
    EXPECT_TRUE(QFile::copy(doctest::samplePath(), path(QStringLiteral("Clean.tarsin"))));
    pf::Ref<VXTarsinDocument> clean = open(path(QStringLiteral("Clean.tarsin")));
    ASSERT_TRUE(clean);
    alerts_.alerts.clear();
    EXPECT_TRUE(clean->canCloseDocument());
    EXPECT_TRUE(alerts_.alerts.empty());
}

TEST_F(DocumentClosingTest, SavingAnUntitledDocumentBeforeClosingGoesThroughTheSavePanel)
{
    pf::Ref<VXTarsinDocument> document = editedImport(QStringLiteral("Notes.txt"));
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->fileURL().isEmpty());
    QString answer;
    VXTarsinDocument::setSavePathChooser([&](VXTarsinDocument*, bool) { return answer; });
    alerts_.answer = 0;
    // The panel cancelled: the window stays, the edit with it.
    EXPECT_FALSE(document->canCloseDocument());
    EXPECT_TRUE(document->isDocumentEdited());
    answer = path(QStringLiteral("Notes"));
    EXPECT_TRUE(document->canCloseDocument());
    EXPECT_FALSE(document->isDocumentEdited());
    pf::Ref<VXTarsinDocument> saved = open(path(QStringLiteral("Notes.tarsin")));
    ASSERT_TRUE(saved);
    EXPECT_EQ(commentsIn(saved.get()), QStringLiteral("edited import"));
    EXPECT_EQ(doctest::fileBytes(path(QStringLiteral("Notes.txt"))), QByteArray("An imported line.\n"));
}

TEST_F(DocumentClosingTest, RevertAsksFirstAndCancelKeepsTheEdits)
{
    pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Revert.tarsin"));
    ASSERT_TRUE(document);
    alerts_.answer = 1;   // Cancel
    EXPECT_FALSE(document->performAction(QStringLiteral("revertDocumentToSaved:")));
    ASSERT_EQ(alerts_.alerts.size(), 1u);
    EXPECT_TRUE(alerts_.alerts[0].messageText.contains(QStringLiteral("Revert.tarsin")));
    EXPECT_EQ(commentsIn(document.get()), QStringLiteral("edited"));
    EXPECT_TRUE(document->isDocumentEdited());
    alerts_.answer = 0;   // Revert
    EXPECT_TRUE(document->performAction(QStringLiteral("revertDocumentToSaved:")));
    EXPECT_NE(commentsIn(document.get()), QStringLiteral("edited"));
    EXPECT_FALSE(document->isDocumentEdited());
    // Nothing to lose: nothing asked.
    EXPECT_TRUE(document->performAction(QStringLiteral("revertDocumentToSaved:")));
    EXPECT_EQ(alerts_.alerts.size(), 2u);
}

TEST_F(DocumentClosingTest, TheSessionsEndKeepsEveryEditWithoutAsking)
{
    VXTarsinDocument::setAutosaveModePreference(VXTarsinDocument::kAutosaveInPlace);
    VXTarsinDocument::resetClassForTesting();
    pf::Ref<VXTarsinDocument> titled = editedSampleAt(QStringLiteral("Report.tarsin"));
    pf::Ref<VXTarsinDocument> theirs = editedSampleAt(QStringLiteral("Theirs.tarsin"));
    pf::Ref<VXTarsinDocument> first = editedImport(QStringLiteral("First.txt"));
    pf::Ref<VXTarsinDocument> second = editedImport(QStringLiteral("Second.txt"));
    ASSERT_TRUE(titled && theirs && first && second);
    QThread::msleep(20);
    ASSERT_TRUE(doctest::writeBytes(path(QStringLiteral("Theirs.tarsin")), "their bytes"));

    // Autosave writes in place: so does the session's end, and a copy is
    // kept for the next start to offer.
    const QString titledCopy = titled->backupPath();
    EXPECT_EQ(titled->keepChangesAtSessionEnd(), titled->fileURL());
    EXPECT_FALSE(titled->isDocumentEdited());
    // Another program's file is not written over: a copy keeps the edit.
    const QString theirCopy = theirs->keepChangesAtSessionEnd();
    EXPECT_EQ(theirCopy, theirs->backupPath());
    EXPECT_EQ(QFileInfo(theirCopy).path(), backupFolder());
    EXPECT_EQ(doctest::fileBytes(path(QStringLiteral("Theirs.tarsin"))), QByteArray("their bytes"));
    // Two untitled documents: two copies, neither over the other.
    const QString firstCopy = first->keepChangesAtSessionEnd();
    const QString secondCopy = second->keepChangesAtSessionEnd();
    EXPECT_EQ(QFileInfo(firstCopy).path(), backupFolder());
    EXPECT_NE(firstCopy, secondCopy);
    for (const QString& kept : {titled->fileURL(), titledCopy, theirCopy, firstCopy, secondCopy}) {
        SCOPED_TRACE(kept.toStdString());
        pf::Ref<VXTarsinDocument> copy = open(kept);
        ASSERT_TRUE(copy);
        EXPECT_TRUE(commentsIn(copy.get()).startsWith(QStringLiteral("edited")));
    }
    EXPECT_EQ(commentsIn(open(secondCopy).get()), QStringLiteral("edited import"));
    EXPECT_TRUE(alerts_.alerts.empty());
    // Nothing unsaved: nothing written.
    EXPECT_TRUE(titled->keepChangesAtSessionEnd().isEmpty());

    // With autosave off the document's file is not touched either.
    VXTarsinDocument::setAutosaveModePreference(VXTarsinDocument::kAutosaveOff);
    VXTarsinDocument::resetClassForTesting();
    pf::Ref<VXTarsinDocument> unsaved = editedSampleAt(QStringLiteral("Manual.tarsin"));
    ASSERT_TRUE(unsaved);
    const QByteArray before = doctest::fileBytes(path(QStringLiteral("Manual.tarsin")));
    EXPECT_EQ(unsaved->keepChangesAtSessionEnd(), unsaved->backupPath());
    EXPECT_EQ(doctest::fileBytes(path(QStringLiteral("Manual.tarsin"))), before);
    // Closed after the session's end, the documents leave their copies for
    // the next start.
    for (VXTarsinDocument* document : {titled.get(), theirs.get(), first.get(), second.get(), unsaved.get()})
        document->close();
    for (const QString& kept : {titledCopy, theirCopy, firstCopy, secondCopy})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
}

// What an earlier run left in the folder of kept copies: a copy under a name
// of that run's, with the description it wrote.
QString leaveAsEarlierRun(const QString& copy, const QString& name, const QByteArray& info)
{
    const QString left = VXKeptCopies::folder() + QLatin1Char('/') + name;
    EXPECT_TRUE(QFile::copy(copy, left));
    EXPECT_TRUE(doctest::writeBytes(VXKeptCopies::infoPath(left), info));
    return left;
}

TEST_F(DocumentClosingTest, CopiesAnEarlierRunLeftAreFoundAndRecoverAsTheDocumentsTheyWere)
{
    VXTarsinDocument::setAutosaveModePreference(VXTarsinDocument::kAutosaveOff);
    VXTarsinDocument::resetClassForTesting();
    pf::Ref<VXTarsinDocument> titled = editedSampleAt(QStringLiteral("Kept.tarsin"));
    pf::Ref<VXTarsinDocument> untitled = editedImport(QStringLiteral("Kept.txt"));
    ASSERT_TRUE(titled && untitled);
    const QString titledCopy = titled->keepChangesAtSessionEnd();
    const QString untitledCopy = untitled->keepChangesAtSessionEnd();
    const QString file = titled->fileURL();
    titled->close();
    untitled->close();
    // This run's own copies are never offered to it.
    EXPECT_TRUE(VXKeptCopies::leftBehind([](qint64) { return false; }).empty());

    VXKeptCopy described;
    described.process = 999999;
    described.file = file;
    described.keptAt = 1000;
    const QString leftTitled = leaveAsEarlierRun(titledCopy, QStringLiteral("999999-1-1.tarsin"), VXKeptCopies::encodeInfo(described));
    described.file.clear();
    described.keptAt = 2000;
    const QString leftUntitled = leaveAsEarlierRun(untitledCopy, QStringLiteral("999999-1-2.tarsin"), VXKeptCopies::encodeInfo(described));
    // A copy cut in half, with a description cut short too.
    const QByteArray whole = doctest::fileBytes(untitledCopy);
    const QString cut = VXKeptCopies::folder() + QStringLiteral("/999999-1-3.tarsin");
    ASSERT_TRUE(doctest::writeBytes(cut, whole.left(whole.size() / 2)));
    ASSERT_TRUE(doctest::writeBytes(VXKeptCopies::infoPath(cut), VXKeptCopies::encodeInfo(described).left(9)));

    // While their program runs they are its own.
    EXPECT_TRUE(VXKeptCopies::leftBehind([](qint64 process) { return process == 999999; }).size() == 1u)
        << "only the copy of no known program is offered";
    const std::vector<VXKeptCopy> left = VXKeptCopies::leftBehind([](qint64) { return false; });
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].path, leftTitled) << "oldest first";
    EXPECT_EQ(left[0].file, file);
    EXPECT_EQ(left[0].displayName(), QStringLiteral("Kept.tarsin"));
    EXPECT_EQ(left[1].path, leftUntitled);
    EXPECT_EQ(left[1].displayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(left[2].path, cut);
    EXPECT_EQ(left[2].process, 0);

    // Recovered: the titled one has its file back, the untitled none; both
    // are edited, hold the edit, and keep the copy as their own.
    pf::Ref<pf::Error> error;
    pf::Ref<VXTarsinDocument> recovered = VXTarsinDocument::openKeptCopy(left[0], &error);
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->fileURL(), file);
    EXPECT_TRUE(recovered->isDocumentEdited());
    EXPECT_EQ(commentsIn(recovered.get()), QStringLiteral("edited"));
    EXPECT_TRUE(QFileInfo::exists(recovered->backupPath()));
    pf::Ref<VXTarsinDocument> recoveredUntitled = VXTarsinDocument::openKeptCopy(left[1], &error);
    ASSERT_TRUE(recoveredUntitled);
    EXPECT_TRUE(recoveredUntitled->fileURL().isEmpty());
    EXPECT_TRUE(recoveredUntitled->isDocumentEdited());
    EXPECT_EQ(commentsIn(recoveredUntitled.get()), QStringLiteral("edited import"));
    // Now this run's: a start beside it does not offer them.
    EXPECT_EQ(VXKeptCopies::leftBehind(VXTarsinDocument::processIsRunning).size(), 1u);
    // Saved, the copy goes.
    const QString recoveredCopy = recovered->backupPath();
    ASSERT_TRUE(recovered->saveDocumentNow());
    EXPECT_FALSE(QFileInfo::exists(recoveredCopy));
    EXPECT_EQ(commentsIn(open(file).get()), QStringLiteral("edited"));

    // The one cut in half is refused with a reason, and set aside whole.
    EXPECT_FALSE(VXTarsinDocument::openKeptCopy(left[2], &error));
    ASSERT_TRUE(error);
    EXPECT_FALSE(VXErrorReason(error.get()).isEmpty());
    const QString aside = VXKeptCopies::setAside(cut);
    EXPECT_EQ(doctest::fileBytes(aside), whole.left(whole.size() / 2));
    EXPECT_FALSE(QFileInfo::exists(cut));
    recoveredUntitled->close();
    EXPECT_TRUE(VXKeptCopies::leftBehind([](qint64) { return false; }).empty());
}

TEST(KeptCopyDescriptions, WhatIsNoDescriptionGivesACopyOfNoKnownProgramOrFile)
{
    const struct {
        const char* bytes;
        qint64 process;
        const char* file;
    } cases[] = {
        {"", 0, ""},
        {"{", 0, ""},
        {"[1,2]", 0, ""},
        {"{\"process\":12,\"file\":\"/a/b.tarsin\"}", 12, "/a/b.tarsin"},
        {"{\"process\":-5,\"file\":\"relative.tarsin\"}", 0, ""},
        {"{\"process\":1e300,\"file\":7}", 0, ""},
        {"{\"process\":\"12\",\"file\":\"/a/../b.tarsin\"}", 0, "/b.tarsin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const VXKeptCopy copy = VXKeptCopies::decodeInfo(QByteArray(c.bytes), QStringLiteral("/k/1.tarsin"));
        EXPECT_EQ(copy.path, QStringLiteral("/k/1.tarsin"));
        EXPECT_EQ(copy.process, c.process);
        EXPECT_EQ(copy.file, QString::fromUtf8(c.file));
    }
}

TEST(FollowedLinks, TheQuestionNamesTheAddressAndOpensOnlyOnOpen)
{
    doctest::AlertRecorder alerts;
    for (const int answer : {0, 1}) {
        alerts.answer = answer;
        EXPECT_EQ(VXAskToOpenAddress(QStringLiteral("ssh://host/x"), QStringLiteral("ssh"), nullptr), answer == 0);
    }
    ASSERT_EQ(alerts.alerts.size(), 2u);
    EXPECT_TRUE(alerts.alerts[0].messageText.contains(QStringLiteral("ssh://host/x")));
    EXPECT_TRUE(alerts.alerts[0].informativeText.contains(QStringLiteral("ssh:")));
    // Escape presses the last button, which must open nothing.
    EXPECT_EQ(alerts.alerts[0].buttons.back(), QStringLiteral("Cancel"));
}

} // namespace

// Autosave in place writes edits into the document's file; the file as the
// person last saved it is kept aside first, until the person saves, gives
// the edits up or reverts.
TEST_F(DocumentClosingTest, TheFileAsLastSavedIsKeptWhileOnlyAutosaveWroteOverIt)
{
    const QString keptFolder = pf::applicationSupportDirectory() + QStringLiteral("/Saved Versions");
    pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Kept.tarsin"));
    ASSERT_TRUE(document);
    const QString file = document->fileURL();
    const QByteArray saved = doctest::fileBytes(file);

    VXTarsinDocument::autosaveDocumentsInPlace();
    const QString kept = document->savedVersionPath();
    EXPECT_NE(doctest::fileBytes(file), saved);
    EXPECT_EQ(QFileInfo(kept).path(), keptFolder);
    EXPECT_FALSE(kept.contains(QStringLiteral("Kept")));
    EXPECT_EQ(doctest::fileBytes(kept), saved);
    // Nothing typed since the autosave, and yet not saved by the person.
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(document->hasChangesNotSavedByPerson());
    // A later autosave keeps the first copy.
    document->updateChangeCount(VXTarsinDocument::kChangeDone);
    VXTarsinDocument::autosaveDocumentsInPlace();
    EXPECT_EQ(document->savedVersionPath(), kept);
    EXPECT_EQ(doctest::fileBytes(kept), saved);

    alerts_.answer = 1;   // Don't Save
    EXPECT_TRUE(document->canCloseDocument());
    EXPECT_EQ(alerts_.alerts.size(), 1u);
    EXPECT_EQ(doctest::fileBytes(file), saved);
    EXPECT_TRUE(QDir(keptFolder).isEmpty());
    document->close();

    // The person's Save: the autosaved state is the saved one now.
    pf::Ref<VXTarsinDocument> saving = editedSampleAt(QStringLiteral("Saving.tarsin"));
    ASSERT_TRUE(saving);
    VXTarsinDocument::autosaveDocumentsInPlace();
    ASSERT_FALSE(saving->savedVersionPath().isEmpty());
    ASSERT_TRUE(saving->saveDocumentNow());
    EXPECT_TRUE(saving->savedVersionPath().isEmpty());
    EXPECT_FALSE(saving->hasChangesNotSavedByPerson());
    EXPECT_TRUE(QDir(keptFolder).isEmpty());

    // The session's end saves in place and leaves the copy, so that the
    // state last saved is not lost either.
    pf::Ref<VXTarsinDocument> ending = editedSampleAt(QStringLiteral("Ending.tarsin"));
    ASSERT_TRUE(ending);
    const QByteArray opened = doctest::fileBytes(ending->fileURL());
    EXPECT_EQ(ending->keepChangesAtSessionEnd(), ending->fileURL());
    EXPECT_EQ(doctest::fileBytes(ending->savedVersionPath()), opened);
    ending->close();
    QDir(keptFolder).removeRecursively();

    // No copy can be kept: the file is left alone, the edit stays unsaved.
    ASSERT_TRUE(doctest::writeBytes(keptFolder, "in the way"));
    pf::Ref<VXTarsinDocument> blocked = editedSampleAt(QStringLiteral("Blocked.tarsin"));
    ASSERT_TRUE(blocked);
    const QByteArray before = doctest::fileBytes(blocked->fileURL());
    VXTarsinDocument::autosaveDocumentsInPlace();
    EXPECT_EQ(doctest::fileBytes(blocked->fileURL()), before);
    EXPECT_TRUE(blocked->isDocumentEdited());
    QFile::remove(keptFolder);
}

TEST_F(DocumentClosingTest, RevertAfterAnAutosaveReadsTheFileAsThePersonSavedIt)
{
    pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Reverted.tarsin"));
    ASSERT_TRUE(document);
    const QByteArray saved = doctest::fileBytes(document->fileURL());
    VXTarsinDocument::autosaveDocumentsInPlace();
    ASSERT_EQ(commentsIn(open(document->fileURL()).get()), QStringLiteral("edited"));
    // Asked although nothing was typed since the autosave.
    alerts_.answer = 0;   // Revert
    EXPECT_TRUE(document->performAction(QStringLiteral("revertDocumentToSaved:")));
    EXPECT_EQ(alerts_.alerts.size(), 1u);
    EXPECT_NE(commentsIn(document.get()), QStringLiteral("edited"));
    EXPECT_EQ(doctest::fileBytes(document->fileURL()), saved);
    EXPECT_FALSE(document->hasChangesNotSavedByPerson());
}

// An autosave writes the file but is no save of the person's: what was
// typed before it can still be undone, and the undone document differs from
// the file again.
TEST_F(DocumentClosingTest, AnAutosaveInPlaceLeavesWhatCanBeUndone)
{
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), path(QStringLiteral("Undoable.tarsin"))));
    pf::Ref<VXTarsinDocument> document = open(path(QStringLiteral("Undoable.tarsin")));
    ASSERT_TRUE(document);
    VXTarsinDocumentModel* model = document->documentModel();
    const QString before = model->mainTextString()->string();
    model->willPerformEdit();
    model->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                    VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0))
            .get(),
        pf::AttributedString::create(QStringLiteral("Typed "), model->mainTextString()->attributesAtIndex(0, nullptr)).get());
    model->undoManager()->closeAllOpenGroups();
    ASSERT_TRUE(document->isDocumentEdited());
    VXTarsinDocument::autosaveDocumentsInPlace();
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(document->hasChangesNotSavedByPerson());
    model->undoManager()->undo();
    EXPECT_EQ(model->mainTextString()->string(), before);
    EXPECT_TRUE(document->isDocumentEdited());
    // Redone, the document is the file again.
    model->undoManager()->redo();
    EXPECT_FALSE(document->isDocumentEdited());
    alerts_.answer = 1;   // Don't Save
    EXPECT_TRUE(document->canCloseDocument());
    document->close();
}

// The in-place beat waits while the person types (a long document's write
// holds the main thread, and the key pressed meanwhile waits for it), writes
// at the first pause, and writes anyway once it has waited long enough.
TEST_F(DocumentClosingTest, TheAutosaveBeatWaitsForAPauseInTheTypingButNotForever)
{
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), path(QStringLiteral("Paused.tarsin"))));
    pf::Ref<VXTarsinDocument> document = open(path(QStringLiteral("Paused.tarsin")));
    ASSERT_TRUE(document);
    VXTarsinDocumentModel* model = document->documentModel();
    double now = 1000;
    VXTarsinDocument::setAutosaveClockForTesting([&now] { return now; });
    const auto type = [model] {
        model->willPerformEdit();
        model->replaceTextInRangeWithAttributedString(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                        VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0))
                .get(),
            pf::AttributedString::create(QStringLiteral("x"), model->mainTextString()->attributesAtIndex(0, nullptr)).get());
    };
    const QByteArray saved = doctest::fileBytes(document->fileURL());

    type();
    now += VXTarsinDocument::kAutosavePause / 2;
    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    EXPECT_TRUE(document->isDocumentEdited()) << "written in the middle of the typing";
    EXPECT_EQ(doctest::fileBytes(document->fileURL()), saved);
    now += VXTarsinDocument::kAutosavePause;
    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    document->waitForAutosaveWrite();
    EXPECT_FALSE(document->isDocumentEdited()) << "not written at the pause";
    EXPECT_NE(doctest::fileBytes(document->fileURL()), saved);

    // Typing on without a pause: the beat waits, then writes all the same.
    const double firstBeat = now;
    bool written = false;
    while (!written && now - firstBeat <= VXTarsinDocument::kAutosaveLongestWait + 1) {
        type();
        now += VXTarsinDocument::kAutosavePause / 3;
        VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
        document->waitForAutosaveWrite();
        written = !document->isDocumentEdited();
    }
    EXPECT_TRUE(written);
    EXPECT_GE(now - firstBeat, VXTarsinDocument::kAutosaveLongestWait);
    // The person's save, Don't Save and the session's end never wait.
    type();
    EXPECT_TRUE(document->isDocumentEdited());
    VXTarsinDocument::autosaveDocumentsInPlace();
    EXPECT_FALSE(document->isDocumentEdited());

    VXTarsinDocument::setAutosaveClockForTesting(nullptr);
    alerts_.answer = 1;   // Don't Save
    EXPECT_TRUE(document->canCloseDocument());
    document->close();
}

// The beat's write runs beside the main loop: the document counts as its
// file only once the write ended and nothing was edited since; a second beat starts no second write; the person's Save, closing
// and edits undone meanwhile all meet the file as it really is.
TEST_F(DocumentClosingTest, TheBeatsWriteOnAWorkerLeavesEditsMadeMeanwhileUnsaved)
{
    double now = 1000;
    VXTarsinDocument::setAutosaveClockForTesting([&now] { return now += 10; });
    pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Worker.tarsin"));
    ASSERT_TRUE(document);
    const QString file = document->fileURL();
    const auto editTo = [&](const QString& comments) {
        document->documentModel()->documentInfo()->setComments(comments);
        document->updateChangeCount(VXTarsinDocument::kChangeDone);
    };

    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    ASSERT_TRUE(document->autosaveWriteInProgress());
    EXPECT_TRUE(document->isDocumentEdited()) << "counted as written before the write ended";
    editTo(QStringLiteral("typed during the write"));
    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    document->waitForAutosaveWrite();
    EXPECT_FALSE(document->autosaveWriteInProgress());
    EXPECT_EQ(commentsIn(open(file).get()), QStringLiteral("edited")) << "a second write started beside the first";
    EXPECT_TRUE(document->isDocumentEdited()) << "the edit made during the write counted as written";
    EXPECT_FALSE(document->savedVersionPath().isEmpty());

    // The main loop takes the write's end by itself.
    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    for (int turn = 0; turn < 500 && document->autosaveWriteInProgress(); ++turn)
        uitest::settle();
    EXPECT_FALSE(document->autosaveWriteInProgress());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(commentsIn(open(file).get()), QStringLiteral("typed during the write"));

    // An edit undone while the file took it: the window differs from the file.
    editTo(QStringLiteral("undone"));
    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    document->updateChangeCount(VXTarsinDocument::kChangeUndone);
    document->waitForAutosaveWrite();
    EXPECT_TRUE(document->isDocumentEdited());

    // The person's Save in the middle of a write: it waits, writes what the
    // window holds, and the kept copy goes.
    editTo(QStringLiteral("saved by the person"));
    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    ASSERT_TRUE(document->saveDocumentNow());
    EXPECT_TRUE(alerts_.alerts.empty()) << "our own write taken for another program's";
    EXPECT_FALSE(document->hasChangesNotSavedByPerson());
    EXPECT_EQ(commentsIn(open(file).get()), QStringLiteral("saved by the person"));

    // So does the session's end, which then writes in place, not a backup.
    // The worker's write is awaited without the main loop, which would take
    // its end: a write replaces the file by a new one.
    const auto fileVersion = [&file] {
        struct stat found {};
        ::stat(QFile::encodeName(file).constData(), &found);
        return std::pair<ino_t, long long>(found.st_ino, found.st_mtim.tv_sec * 1000000000LL + found.st_mtim.tv_nsec);
    };
    const auto before = fileVersion();
    editTo(QStringLiteral("kept at the session's end"));
    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    editTo(QStringLiteral("kept at the session's end, typed on"));
    QElapsedTimer waited;
    waited.start();
    while (fileVersion() == before && waited.elapsed() < 120000)
        QThread::msleep(10);
    EXPECT_EQ(document->keepChangesAtSessionEnd(), file);
    EXPECT_EQ(commentsIn(open(file).get()), QStringLiteral("kept at the session's end, typed on"));

    // Closing in the middle of a write waits for it: the file is whole.
    editTo(QStringLiteral("closed during the write"));
    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    ASSERT_TRUE(document->autosaveWriteInProgress());
    document->close();
    EXPECT_FALSE(document->autosaveWriteInProgress());
    EXPECT_EQ(commentsIn(open(file).get()), QStringLiteral("closed during the write"));
    VXTarsinDocument::setAutosaveClockForTesting(nullptr);
}

// The beat's write runs in a child process that sees the document as it
// stood at the beat: the main loop edits on meanwhile, a writer killed in
// the middle leaves the old file whole and the document unsaved, and the
// next beat writes what the window holds.
TEST_F(DocumentClosingTest, TheBeatsWriterIsAnotherProcessAndAKilledOneLeavesTheOldFile)
{
    PatientWatchdog patient;
    double now = 1000;
    VXTarsinDocument::setAutosaveClockForTesting([&now] { return now += 10; });
    pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Child.tarsin"));
    ASSERT_TRUE(document);
    const QString file = document->fileURL();
    // Autosaved once: the copy of the file as the person saved it is made,
    // and the beat's writer writes the package alone.
    VXTarsinDocument::autosaveDocumentsInPlace();
    ASSERT_FALSE(document->savedVersionPath().isEmpty());
    document->documentModel()->documentInfo()->setComments(QStringLiteral("at the beat"));
    document->updateChangeCount(VXTarsinDocument::kChangeDone);
    const QByteArray saved = doctest::fileBytes(file);
    testProcess = ::getpid();
    const QByteArray told = QFile::encodeName(path(QStringLiteral("writer")));
    std::snprintf(writerFile, sizeof writerFile, "%s", told.constData());
    pf::fileWrapperTesting::setSaveStepHook(stopTheWriterOfAChild);
    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    pf::fileWrapperTesting::setSaveStepHook(nullptr);
    ASSERT_TRUE(document->autosaveWriteInProgress());
    document->documentModel()->documentInfo()->setComments(QStringLiteral("typed during the write"));
    document->updateChangeCount(VXTarsinDocument::kChangeDone);

    const pid_t writer = writerTold(told);
    ASSERT_GT(writer, 0) << "no other process wrote the package";
    ::kill(writer, SIGKILL);
    document->waitForAutosaveWrite();
    EXPECT_TRUE(document->isDocumentEdited()) << "a killed write counted as written";
    EXPECT_EQ(doctest::fileBytes(file), saved) << "a killed writer left something else than the old file";

    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    document->waitForAutosaveWrite();
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(commentsIn(open(file).get()), QStringLiteral("typed during the write"));
    for (const QString& item : doctest::folderItems(QFileInfo(file).path()))
        EXPECT_FALSE(item.startsWith(QLatin1String(".tarsin-"))) << "left behind: " << item.toStdString();
    VXTarsinDocument::setAutosaveClockForTesting(nullptr);
    alerts_.answer = 1;   // Don't Save
    EXPECT_TRUE(document->canCloseDocument());
    document->close();
}

// Typed at the start of the main text, as one undo step of its own.
void typeAtStart(VXTarsinDocument* document, const QString& typed)
{
    VXTarsinDocumentModel* model = document->documentModel();
    model->willPerformEdit();
    model->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                    VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0))
            .get(),
        pf::AttributedString::create(typed, model->mainTextString()->attributesAtIndex(0, nullptr)).get());
    model->undoManager()->closeAllOpenGroups();
}

QString mainTextIn(VXTarsinDocument* document)
{
    return document ? document->documentModel()->mainTextString()->string() : QString();
}

// The person's Save writes in a child process forked when it starts: the
// document holds still for nobody, the file gets the text of that moment,
// what is typed meanwhile stays unsaved, the history ends at the fork as it
// did when the save ran on the main loop, a second Save waits for the first
// and a close asked during the write waits for it before it decides.
TEST_F(DocumentClosingTest, APersonsSaveWritesBesideTheWindowAndLeavesWhatIsTypedMeanwhileUnsaved)
{
    // The person chose to clear the history on saving (by default it stays).
    VXTarsinDocument::setClearsWhenSaving(true);
    struct Restore {
        ~Restore() { VXTarsinDocument::setClearsWhenSaving(false); }
    } restore;
    pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Saved.tarsin"));
    ASSERT_TRUE(document);
    const QString file = document->fileURL();
    typeAtStart(document.get(), QStringLiteral("Saved "));
    const QString saved = mainTextIn(document.get());

    document->doSaveDocument();
    ASSERT_TRUE(document->autosaveWriteInProgress()) << "the Save was written on the main loop";
    EXPECT_TRUE(document->isDocumentEdited()) << "counted as saved before the write ended";
    EXPECT_FALSE(document->documentModel()->undoManager()->undoManager()->canUndo())
        << "the history did not end when the person saved";
    typeAtStart(document.get(), QStringLiteral("Later "));
    document->waitForAutosaveWrite();
    EXPECT_TRUE(alerts_.alerts.empty());
    EXPECT_EQ(mainTextIn(open(file).get()), saved) << "the file is not the text of the moment of saving";
    EXPECT_TRUE(document->isDocumentEdited()) << "the letters typed during the write counted as saved";
    EXPECT_TRUE(document->documentModel()->undoManager()->undoManager()->canUndo());

    // The main loop takes the end by itself; a Save asked while one writes
    // waits for it, and the file then holds the latest text.
    document->doSaveDocument();
    typeAtStart(document.get(), QStringLiteral("Again "));
    document->doSaveDocument();
    ASSERT_TRUE(document->autosaveWriteInProgress());
    QElapsedTimer waited;
    waited.start();
    while (document->autosaveWriteInProgress() && waited.elapsed() < 120000) {
        uitest::settle();
        QThread::msleep(1);
    }
    EXPECT_FALSE(document->autosaveWriteInProgress());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(mainTextIn(open(file).get()), mainTextIn(document.get()));

    // A close asked during the write waits for it, then decides as before:
    // nothing left to save, nothing asked; an edit since, the question.
    typeAtStart(document.get(), QStringLiteral("Closing "));
    document->doSaveDocument();
    ASSERT_TRUE(document->autosaveWriteInProgress());
    EXPECT_TRUE(document->canCloseDocument());
    EXPECT_TRUE(alerts_.alerts.empty()) << "asked about changes the write was saving";
    EXPECT_EQ(mainTextIn(open(file).get()), mainTextIn(document.get()));
    typeAtStart(document.get(), QStringLiteral("Unsaved "));
    document->doSaveDocument();
    typeAtStart(document.get(), QStringLiteral("After "));
    alerts_.answer = 2;   // Cancel
    EXPECT_FALSE(document->canCloseDocument());
    EXPECT_FALSE(document->autosaveWriteInProgress());
    ASSERT_EQ(alerts_.alerts.size(), 1u);
    EXPECT_TRUE(alerts_.alerts[0].messageText.contains(QStringLiteral("Saved.tarsin")));
    EXPECT_TRUE(mainTextIn(open(file).get()).startsWith(QStringLiteral("Unsaved ")));
    alerts_.answer = 1;   // Don't Save
    EXPECT_TRUE(document->canCloseDocument());
    document->close();
}

// A Save whose writer is killed, or whose write fails, leaves the old file
// byte for byte and the document unsaved, and tells the person with the
// alert a save on the main loop shows, once the end arrives.
TEST_F(DocumentClosingTest, APersonsSaveWhoseWriterDiesOrFailsLeavesTheOldFileAndTellsIt)
{
    PatientWatchdog patient;
    pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Dying.tarsin"));
    ASSERT_TRUE(document);
    const QString file = document->fileURL();
    const QByteArray before = doctest::fileBytes(file);
    testProcess = ::getpid();
    const QByteArray told = QFile::encodeName(path(QStringLiteral("save-writer")));
    std::snprintf(writerFile, sizeof writerFile, "%s", told.constData());
    pf::fileWrapperTesting::setSaveStepHook(stopTheWriterOfAChild);
    document->doSaveDocument();
    pf::fileWrapperTesting::setSaveStepHook(nullptr);
    ASSERT_TRUE(document->autosaveWriteInProgress());
    const pid_t writer = writerTold(told);
    ASSERT_GT(writer, 0) << "no other process wrote the package";
    EXPECT_TRUE(alerts_.alerts.empty()) << "told of a failure before it happened";
    ::kill(writer, SIGKILL);
    document->waitForAutosaveWrite();
    EXPECT_TRUE(document->isDocumentEdited()) << "a killed write counted as saved";
    EXPECT_EQ(doctest::fileBytes(file), before) << "a killed writer left something else than the old file";
    ASSERT_EQ(alerts_.alerts.size(), 1u);
    EXPECT_EQ(alerts_.alerts[0].messageText, QStringLiteral("The document \"Dying.tarsin\" could not be saved."));
    // The next Save writes, and clears what the killed one left.
    document->doSaveDocument();
    document->waitForAutosaveWrite();
    EXPECT_FALSE(document->isDocumentEdited());
    for (const QString& item : doctest::folderItems(QFileInfo(file).path()))
        EXPECT_FALSE(item.startsWith(QLatin1String(".tarsin-"))) << "left behind: " << item.toStdString();
    typeAtStart(document.get(), QStringLiteral("Unsaved "));
    const QByteArray saved = doctest::fileBytes(file);

    // Saved As into a folder that cannot be: the same alert in the child's
    // write as on the main loop, and the document keeps its file.
    ASSERT_TRUE(doctest::writeBytes(path(QStringLiteral("not a folder")), "a file"));
    const QString nowhere = path(QStringLiteral("not a folder/Elsewhere.tarsin"));
    VXTarsinDocument::setSavePathChooser([&](VXTarsinDocument*, bool) { return nowhere; });
    alerts_.alerts.clear();
    document->doSaveDocumentAs();
    document->waitForAutosaveWrite();
    pf::Ref<VXTarsinDocument> untitled = editedImport(QStringLiteral("Imported.txt"));
    ASSERT_TRUE(untitled);
    EXPECT_FALSE(untitled->saveDocumentNow());   // on the main loop
    ASSERT_EQ(alerts_.alerts.size(), 2u);
    EXPECT_EQ(alerts_.alerts[0].messageText, QStringLiteral("The document \"Elsewhere.tarsin\" could not be saved."));
    EXPECT_EQ(alerts_.alerts[0].messageText, alerts_.alerts[1].messageText);
    EXPECT_EQ(alerts_.alerts[0].informativeText, alerts_.alerts[1].informativeText);
    EXPECT_FALSE(alerts_.alerts[0].informativeText.isEmpty());
    EXPECT_EQ(document->fileURL(), file);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(doctest::fileBytes(file), saved);
    alerts_.answer = 1;   // Don't Save
    EXPECT_TRUE(untitled->canCloseDocument());
    untitled->close();
    EXPECT_TRUE(document->canCloseDocument());
    document->close();
}

// A writer that stands still (most likely on a lock another thread held at
// the fork) is killed once it told no progress for the watchdog's time, and
// the person's Save is then written on the main loop: it succeeds, only
// later, the file whole and holding the text of the moment of Save, no
// temporary item left, no alert. The beat just fails, quietly, the old file
// byte for byte, and the next beat writes.
TEST_F(DocumentClosingTest, AWriterThatStandsStillIsKilledAndThePersonsSaveIsWrittenAnyway)
{
    const struct {
        const char* name;
        Writer does;
        bool beat;
    } cases[] = {{"blocked", Writer::Blocks, false}, {"stopped", Writer::Stops, false}, {"beat's, blocked", Writer::Blocks, true}};
    double now = 1000;
    VXTarsinDocument::setAutosaveClockForTesting([&now] { return now += 10; });
    testProcess = ::getpid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Still %1.tarsin").arg(int(&c - cases)));
        ASSERT_TRUE(document);
        const QString file = document->fileURL();
        if (c.beat)
            VXTarsinDocument::autosaveDocumentsInPlace();   // the copy as the person saved it is made first
        typeAtStart(document.get(), QStringLiteral("Saved "));
        const QString saved = mainTextIn(document.get());
        const QByteArray before = doctest::fileBytes(file);
        const QByteArray told = QFile::encodeName(path(QStringLiteral("still-writer %1").arg(int(&c - cases))));
        std::snprintf(writerFile, sizeof writerFile, "%s", told.constData());
        writerDoes = c.does;
        pf::fileWrapperTesting::setSaveStepHook(holdTheWriterOfAChild);
        if (c.beat)
            VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
        else
            document->doSaveDocument();
        ASSERT_TRUE(document->autosaveWriteInProgress()) << "written on the main loop";
        const pid_t writer = writerTold(told);
        ASSERT_GT(writer, 0) << "no other process wrote the package";
        QElapsedTimer waited;
        waited.start();
        document->waitForAutosaveWrite();
        pf::fileWrapperTesting::setSaveStepHook(nullptr);
        // Well within the writer's alarm: the watchdog ended it.
        EXPECT_LT(waited.elapsed(), 1000 * qint64(VXSnapshotWriteProcess::kLongestWriteSeconds) / 4);
        EXPECT_NE(::kill(writer, 0), 0) << "the writer standing still was left alive";
        EXPECT_TRUE(alerts_.alerts.empty());
        if (c.beat) {
            // Its temporary item stays hidden until the next write clears it.
            EXPECT_TRUE(document->isDocumentEdited());
            EXPECT_EQ(doctest::fileBytes(file), before) << "a writer killed at the beat left another file";
            VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
            document->waitForAutosaveWrite();
        } else {
            // By default the person's save keeps the history.
            EXPECT_TRUE(document->documentModel()->undoManager()->undoManager()->canUndo())
                << "the history ended when the person saved";
        }
        EXPECT_FALSE(document->isDocumentEdited()) << "the Save did not count";
        EXPECT_EQ(mainTextIn(open(file).get()), saved) << "the file is not the text of the moment of saving";
        for (const QString& item : doctest::folderItems(QFileInfo(file).path()))
            EXPECT_FALSE(item.startsWith(QLatin1String(".tarsin-save-"))) << "left behind: " << item.toStdString();
        document->close();
    }
    VXTarsinDocument::setAutosaveClockForTesting(nullptr);
}

// A writer slower than the watchdog's time in all but telling progress as it
// goes is left to finish: the file holds the text of the moment of Save, not
// what was typed meanwhile, which stays unsaved.
TEST_F(DocumentClosingTest, ASlowWriterThatGoesOnIsNotKilled)
{
    pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Slow.tarsin"));
    ASSERT_TRUE(document);
    const QString file = document->fileURL();
    typeAtStart(document.get(), QStringLiteral("Saved "));
    const QString saved = mainTextIn(document.get());
    testProcess = ::getpid();
    const QByteArray told = QFile::encodeName(path(QStringLiteral("slow-writer")));
    std::snprintf(writerFile, sizeof writerFile, "%s", told.constData());
    writerDoes = Writer::CrawlsOn;
    pf::fileWrapperTesting::setSaveStepHook(holdTheWriterOfAChild);
    document->doSaveDocument();
    ASSERT_TRUE(document->autosaveWriteInProgress()) << "written on the main loop";
    ASSERT_GT(writerTold(told), 0) << "no other process wrote the package";
    typeAtStart(document.get(), QStringLiteral("Later "));
    document->waitForAutosaveWrite();
    pf::fileWrapperTesting::setSaveStepHook(nullptr);
    EXPECT_TRUE(alerts_.alerts.empty());
    EXPECT_EQ(mainTextIn(open(file).get()), saved) << "the slow writer was killed and the Save written again";
    EXPECT_TRUE(document->isDocumentEdited());
    alerts_.answer = 1;   // Don't Save
    EXPECT_TRUE(document->canCloseDocument());
    document->close();
}

// The first beat's writer keeps the file as the person saved it before it
// writes over it, the copy named as this program's (not the writer's, which
// is gone by the next start).
TEST_F(DocumentClosingTest, TheBeatsWriterKeepsTheFileAsSavedInTheProgramsName)
{
    pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Kept.tarsin"));
    ASSERT_TRUE(document);
    const QByteArray saved = doctest::fileBytes(document->fileURL());
    double now = 1000;
    VXTarsinDocument::setAutosaveClockForTesting([&now] { return now += 10; });
    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    EXPECT_TRUE(document->savedVersionPath().isEmpty()) << "a copy counted before it was made";
    document->waitForAutosaveWrite();
    VXTarsinDocument::setAutosaveClockForTesting(nullptr);
    ASSERT_FALSE(document->isDocumentEdited());
    const QString kept = document->savedVersionPath();
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(doctest::fileBytes(kept), saved);
    EXPECT_NE(doctest::fileBytes(document->fileURL()), saved);
    const QList<QByteArray> owner = doctest::fileBytes(kept + QStringLiteral(".owner")).split('\n');
    ASSERT_GE(owner.size(), 2);
    EXPECT_EQ(owner[0], QByteArray::number(QCoreApplication::applicationPid()));
    alerts_.answer = 1;   // Don't Save: the copy goes back over the file
    EXPECT_TRUE(document->canCloseDocument());
    document->close();
    EXPECT_EQ(doctest::fileBytes(path(QStringLiteral("Kept.tarsin"))), saved);
}

// What the beat's child writes is what the main loop's own archive writes,
// byte for byte, every part of the package.
TEST_F(DocumentClosingTest, TheBeatsPackageIsTheMainLoopsArchiveByteForByte)
{
    VXTarsinDocument::setSaveDocumentsAsPackages(true);
    pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Beat.tarsin"));
    ASSERT_TRUE(document);
    double now = 1000;
    VXTarsinDocument::setAutosaveClockForTesting([&now] { return now += 10; });
    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    document->waitForAutosaveWrite();
    VXTarsinDocument::setAutosaveClockForTesting(nullptr);
    ASSERT_FALSE(document->isDocumentEdited());
    const QString here = path(QStringLiteral("Here.tarsin"));
    ASSERT_TRUE(document->saveToURLOfTypeForSaveOperationError(here, VXTarsinDocumentDocumentType,
                                                               VXTarsinDocument::kSaveToOperation, nullptr));
    const QString beat = document->fileURL();
    ASSERT_TRUE(QFileInfo(beat).isDir());
    const QStringList parts = doctest::folderItems(here);
    EXPECT_EQ(doctest::folderItems(beat), parts);
    EXPECT_TRUE(parts.contains(QStringLiteral("main.xml")));
    for (const QString& part : parts)
        EXPECT_EQ(doctest::fileBytes(beat + QLatin1Char('/') + part), doctest::fileBytes(here + QLatin1Char('/') + part))
            << part.toStdString();
    VXTarsinDocument::setSaveDocumentsAsPackages(false);
    alerts_.answer = 1;   // Don't Save
    EXPECT_TRUE(document->canCloseDocument());
    document->close();
}

// The beat of a window whose outline pane nobody has looked at: the pane's
// rows are not built for it (a long book's held the main loop a tenth of a
// second), yet the file takes the outline's state for the document's rows as
// a pane that shows would save it, and the pane shows them all once opened.
TEST_F(DocumentClosingTest, TheBeatSavesAHiddenOutlinesStateWithoutBuildingItsRows)
{
    pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Outline.tarsin"));
    ASSERT_TRUE(document);
    doctest::PaneWindowFixture fixture(document);
    VXOutlinePaneViewController& pane = *fixture.window().outlinePane();
    VXTarsinDocumentModel* model = fixture.model();
    ASSERT_GT(model->autotitleMap()->elementsCount(), 0u);
    VXTextEditor* editor = fixture.pane(0).currentTextEditor();
    ASSERT_TRUE(editor);
    editor->setSelectedRange(pf::makeRange(0, 0));
    editor->insertStringAtSelection(QStringLiteral("x"));
    uitest::settle();
    ASSERT_TRUE(pane.needsReload());

    double now = 1000;
    VXTarsinDocument::setAutosaveClockForTesting([&now] { return now += 10; });
    VXTarsinDocument::autosaveDocumentsInPlaceAtAPause();
    document->waitForAutosaveWrite();
    VXTarsinDocument::setAutosaveClockForTesting(nullptr);
    ASSERT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(pane.reloadCount(), 0u) << "the beat built the rows of a pane nobody sees";
    EXPECT_EQ(pane.itemsTable()->rowCount(), 0u);
    EXPECT_TRUE(pane.needsReload());

    pf::Ref<VXTarsinDocument> again = open(document->fileURL());
    ASSERT_TRUE(again);
    const pf::Dictionary* saved = again->documentModel()->storedOutlineStateDictionary();
    ASSERT_TRUE(saved);
    const auto* disclosures = dynamic_cast<const pf::Array*>(saved->objectForKey("disclosure-states"));
    ASSERT_TRUE(disclosures);
    VXBookmarksMap* bookmarks = model->xrefMap() ? model->xrefMap()->bookmarksMap() : nullptr;
    EXPECT_EQ(disclosures->count(), model->autotitleMap()->elementsCount() + (bookmarks ? bookmarks->count() : 0))
        << "not one disclosure per row of the document";

    fixture.window().toggleSidePaneItem(QStringLiteral("outline"));
    EXPECT_EQ(pane.reloadCount(), 1u);
    EXPECT_FALSE(pane.needsReload());
    EXPECT_GT(pane.itemsTable()->rowCount(), 0u) << "shown, the pane built no rows";
    EXPECT_EQ(pane.itemsTable()->rowCount(), pane.browserController()->itemCount());
    const pf::Ref<pf::Dictionary> state = pane.stateDictionaryXML();
    const auto* shown = dynamic_cast<const pf::Array*>(state->objectForKey("disclosure-states"));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isEqual(disclosures)) << "the shown pane's state is not the one the beat saved";
    again->close();
    alerts_.answer = 1;   // Don't Save
    EXPECT_TRUE(document->canCloseDocument());
}

// Save As after an autosave in place: the new file takes the edits, the old
// one goes back to what the person last saved in it.
TEST_F(DocumentClosingTest, SaveAsAfterAnAutosavePutsTheOldFileBackAsLastSaved)
{
    const QString keptFolder = pf::applicationSupportDirectory() + QStringLiteral("/Saved Versions");
    pf::Ref<VXTarsinDocument> document = editedSampleAt(QStringLiteral("Old.tarsin"));
    ASSERT_TRUE(document);
    const QString old = document->fileURL();
    const QByteArray saved = doctest::fileBytes(old);
    VXTarsinDocument::autosaveDocumentsInPlace();
    ASSERT_NE(doctest::fileBytes(old), saved);

    ASSERT_TRUE(document->saveToURLOfTypeForSaveOperationError(path(QStringLiteral("New.tarsin")),
                                                               VXTarsinZippedDocumentDocumentType,
                                                               VXTarsinDocument::kSaveAsOperation, nullptr));
    EXPECT_EQ(doctest::fileBytes(old), saved);
    EXPECT_EQ(document->fileURL(), path(QStringLiteral("New.tarsin")));
    EXPECT_FALSE(document->hasChangesNotSavedByPerson());
    EXPECT_TRUE(doctest::folderItems(keptFolder).isEmpty());
    EXPECT_EQ(commentsIn(open(path(QStringLiteral("New.tarsin"))).get()), QStringLiteral("edited"));
    document->close();
}

// Copies kept for documents whose program ended without a word (kill -9,
// the session's end) are removed at the next start once autosave wrote the
// document since. A copy stays while its program still runs or its document
// is open, and when its document was not written after it.
TEST_F(DocumentClosingTest, CopiesLeftBehindByAnEndedProgramGoAtTheNextStart)
{
    const QString keptFolder = pf::applicationSupportDirectory() + QStringLiteral("/Saved Versions");
    std::vector<pf::Ref<VXTarsinDocument>> documents;
    auto keptCopyOf = [&](const QString& name) {
        documents.push_back(editedSampleAt(name));
        VXTarsinDocument::autosaveDocumentsInPlace();
        const QString kept = documents.back()->savedVersionPath();
        EXPECT_FALSE(kept.isEmpty()) << name.toStdString();
        return kept;
    };
    const QString orphaned = keptCopyOf(QStringLiteral("Crashed.tarsin"));
    const QString unwritten = keptCopyOf(QStringLiteral("Unwritten.tarsin"));
    const QString open = keptCopyOf(QStringLiteral("Open.tarsin"));
    // As a program killed before the person saved or gave the edits up.
    documents[0]->close();
    documents[1]->close();
    // The document went back to a date older than its copy's: nothing says
    // the copy is out of date.
    QFile file(path(QStringLiteral("Unwritten.tarsin")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    file.close();

    // This program runs: none of its copies is left behind.
    VXTarsinDocument::removeSavedVersionsLeftBehind();
    EXPECT_TRUE(QFileInfo::exists(orphaned));
    // Their program ended.
    VXTarsinDocument::removeSavedVersionsLeftBehind([](qint64) { return false; });
    EXPECT_FALSE(QFileInfo::exists(orphaned));
    EXPECT_TRUE(QFileInfo::exists(unwritten));
    EXPECT_TRUE(QFileInfo::exists(open));
    // Nothing of the removed copy stays beside them.
    for (const QString& item : doctest::folderItems(keptFolder))
        EXPECT_FALSE(item.startsWith(QFileInfo(orphaned).fileName())) << item.toStdString();
    alerts_.answer = 1;   // Don't Save
    EXPECT_TRUE(documents[2]->canCloseDocument());
    documents[2]->close();
}
