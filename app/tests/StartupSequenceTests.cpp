// The start-up sequence: one state a turn, in order; states outside the
// sequence; and the channel that hands documents to the running process.

#include "app/startup/VXSingleInstanceChannel.h"
#include "app/startup/VXStandardInputText.h"
#include "app/startup/VXTarsinStartupSequence.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <chrono>
#include <deque>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A main loop of its own: what is scheduled runs on a later turn.
struct Turns {
    std::deque<std::function<void()>> queue;
    // The function returned keeps a pointer to this object, so a Turns has to outlive the sequence
    // it serves; the tests declare it first.
    VXTarsinStartupSequence::Scheduler scheduler()
    {
        return [this](std::function<void()> work) { queue.push_back(std::move(work)); };
    }
    // Runs the oldest piece of work and nothing more, and answers false when none waits.
    bool turn()
    {
        if (queue.empty())
            return false;
        auto work = std::move(queue.front());
        // The work leaves the queue before it runs; what it schedules lines up at the back and
        // waits for another turn.
        queue.pop_front();
        work();
        return true;
    }
};

TEST(StartupSequence, EachStateRunsOnATurnOfItsOwnInOrder)
{
    Turns turns;
    VXTarsinStartupSequence sequence(turns.scheduler());
    std::vector<std::pair<int, int>> ran; // state, turn
    int turn = 0;
    for (int state = kTSSS_Start; state <= kTSSS_Done; ++state)
        sequence.setStep(state, [&ran, &turn, state] { ran.emplace_back(state, turn); });
    // The first state runs inside this call, while turn is still 0. Each later one needs a turn of
    // the queue, so state 3 is expected on turn 3.
    sequence.step();
    while (!turns.queue.empty()) {
        ++turn;
        turns.turn();
    }
    // Has to hold before the loop below, which uses the state as an index into ran.
    ASSERT_EQ(ran.size(), size_t(VXTarsinStartupSequence::kStateCount));
    for (int state = kTSSS_Start; state <= kTSSS_Done; ++state)
        EXPECT_EQ(ran[size_t(state)], std::make_pair(state, state));
    EXPECT_TRUE(sequence.isDone());
    // The last state moves on no further.
    sequence.switchToNextState();
    EXPECT_TRUE(sequence.isDone());
}

TEST(StartupSequence, AStateOutsideTheSequenceRunsNothing)
{
    Turns turns;
    VXTarsinStartupSequence sequence(turns.scheduler());
    int ran = 0;
    sequence.setStep(kTSSS_Start, [&ran] { ++ran; });
    // One below the first state, one above the last, and one far outside.
    for (int state : {-1, int(kTSSS_Done) + 1, 1000}) {
        // An unknown state is given the first state's name, so the name alone does not tell that a
        // state is valid.
        EXPECT_EQ(VXTarsinStartupSequence::stringFromState(state), "kTSSS_Start");
        sequence.switchToState(state);
        EXPECT_TRUE(turns.queue.empty());
        // Start has a step of its own here, so a fall back to the first state would be seen in
        // ran.
        sequence.step();
        EXPECT_TRUE(turns.queue.empty());
    }
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(VXTarsinStartupSequence::stringFromState(kTSSS_ShowWelcomeWindow), "kTSSS_ShowWelcomeWindow");
}

TEST(SingleInstanceChannel, MessagesRoundTripAndBadOnesAreRefused)
{
    // Each path travels with its length in front, so a newline inside one does not end it, and an
    // empty path is kept as well.
    const QStringList paths = {"/a/b.tarsin", "/with\nnewline", QString::fromUtf8("/שלום/مرحبا.rtf"), ""};
    // Begins as true, so that the check below shows decode clearing it.
    bool needsMore = true;
    EXPECT_EQ(VXSingleInstanceChannel::decode(VXSingleInstanceChannel::encode(paths), &needsMore), paths);
    EXPECT_FALSE(needsMore);
    const QByteArray whole = VXSingleInstanceChannel::encode({"/x"});
    // Every prefix of a message asks for more; nothing more is refused.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        // An empty result alone does not say whether to wait or to give up; needsMore does.
        EXPECT_FALSE(VXSingleInstanceChannel::decode(whole.left(size), &needsMore));
        EXPECT_TRUE(needsMore) << size;
    }
    const struct {
        const char* why;
        // A plain literal would be cut at its first zero byte, so the row with a NUL states its
        // size: 14 bytes of header, 2 of count, 2 of length and 3 of path make 21.
        QByteArray bytes;
    } refused[] = {
        {"another header", "tarsin-open 2\n1\n2\n/x"},
        {"trailing bytes", whole + "x"},
        {"a count above the limit", "tarsin-open 1\n257\n"},
        {"a length above the limit", "tarsin-open 1\n1\n4097\n"},
        {"a sign", "tarsin-open 1\n-1\n"},
        {"a number with a leading zero", "tarsin-open 1\n00\n"},
        {"a NUL in a path", QByteArray("tarsin-open 1\n1\n3\n/\0x", 21)},
        {"a path that is not UTF-8", "tarsin-open 1\n1\n3\n/\xff\xfe"},
        {"an endless number", "tarsin-open 1\n" + QByteArray(20, '9')},
        {"too long", "tarsin-open 1\n1\n" + QByteArray(VXSingleInstanceChannel::kMaximumMessageBytes, '1')},
    };
    for (const auto& bad : refused) {
        EXPECT_FALSE(VXSingleInstanceChannel::decode(bad.bytes, &needsMore)) << bad.why;
        // A message that can no longer become valid must not ask for more, or the receiver would
        // go on waiting for it. The count of 257 is refused although no path has followed yet.
        EXPECT_FALSE(needsMore) << bad.why;
    }
}

TEST(SingleInstanceChannel, TextMessagesRoundTripAndBadOnesAreRefused)
{
    // Mixed directions and both kinds of line end have to come back unchanged.
    const QString text = QString::fromUtf8("Hello שלום\nسطر\r\n");
    bool needsMore = true;
    const QByteArray whole = VXSingleInstanceChannel::encodeText(text);
    EXPECT_EQ(VXSingleInstanceChannel::decodeText(whole, &needsMore), text);
    EXPECT_FALSE(needsMore);
    for (qsizetype size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(VXSingleInstanceChannel::decodeText(whole.left(size), &needsMore));
        EXPECT_TRUE(needsMore) << size;
    }
    // A paths message is not a text one, nor the other way round.
    EXPECT_FALSE(VXSingleInstanceChannel::decode(whole, &needsMore));
    // The two kinds differ in their header line, so each decoder turns the other's message away.
    EXPECT_FALSE(VXSingleInstanceChannel::decodeText(VXSingleInstanceChannel::encode({"/x"}), &needsMore));
    const struct {
        const char* why;
        // Here too the NUL needs a stated size: 14 bytes of header, 2 of length and the zero byte
        // make 17.
        QByteArray bytes;
    } refused[] = {
        {"trailing bytes", whole + "x"},
        {"not UTF-8", "tarsin-text 1\n2\n\xff\xfe"},
        {"a NUL", QByteArray("tarsin-text 1\n1\n\0", 17)},
        {"a length with a leading zero", "tarsin-text 1\n01\nx"},
        {"a byte-order mark", "tarsin-text 1\n4\n\xEF\xBB\xBFx"},
        {"a length above the bound", "tarsin-text 1\n" + QByteArray::number(VXStandardInputText::maximumBytes() + 1) + "\n"},
        {"a paragraph beyond the bound", "tarsin-text 1\n2000001\n" + QByteArray(2'000'001, 'x')},
    };
    for (const auto& bad : refused) {
        // The length above the bound is refused before any text arrives, while the long paragraph
        // is sent whole, as its length alone is within the bound.
        EXPECT_FALSE(VXSingleInstanceChannel::decodeText(bad.bytes, &needsMore)) << bad.why;
        EXPECT_FALSE(needsMore) << bad.why;
    }
}

TEST(StandardInputText, OnlyUtf8TextWithinADocumentsBoundsIsRead)
{
    QString reason;
    // A byte-order mark at the start is dropped here, whereas decodeText above refuses one.
    EXPECT_EQ(VXStandardInputText::textFromBytes("\xEF\xBB\xBFHello", &reason), QString("Hello"));
    // Empty input is a valid empty text and not a failure.
    EXPECT_EQ(VXStandardInputText::textFromBytes("", &reason), QString(""));
    // Many short lines are many paragraphs, within the bounds.
    QByteArray lines;
    // 3000 lines of 1001 bytes make 3,003,000 bytes. That is more than the single paragraph of
    // 2,000,001 refused below, so the limit met there is one for a paragraph and not for the whole
    // text.
    for (int i = 0; i < 3000; ++i)
        lines += QByteArray(1000, 'x') + '\n';
    EXPECT_TRUE(VXStandardInputText::textFromBytes(lines, &reason));
    const struct {
        const char* why;
        QByteArray bytes;
        // Only a part of the message, so the wording around it may change. A NUL is reported in
        // the same words as broken UTF-8.
        const char* reason;
    } refused[] = {
        {"a lone continuation byte", "a\x80z", "not UTF-8"},
        {"an overlong form", "\xC0\xAF", "not UTF-8"},
        {"a surrogate", "\xED\xA0\x80", "not UTF-8"},
        {"a NUL", QByteArray("a\0b", 3), "not UTF-8"},
        {"one paragraph too long", QByteArray(2'000'001, 'x'), "paragraph"},
    };
    for (const auto& bad : refused) {
        EXPECT_FALSE(VXStandardInputText::textFromBytes(bad.bytes, &reason)) << bad.why;
        EXPECT_TRUE(reason.contains(bad.reason)) << bad.why << ": " << reason.toStdString();
    }
    // A stream is read to its end.
    std::FILE* stream = std::tmpfile();
    std::fputs("Hello \xd7\xa9", stream);
    // Writing left the position at the end; without going back there would be nothing to read.
    std::rewind(stream);
    EXPECT_EQ(VXStandardInputText::read(stream, &reason), QString::fromUtf8("Hello ש"));
    std::fclose(stream);
}

TEST(SingleInstanceChannel, OnlyRegularFilesAndPackagesAreOpened)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QFile(root + "/plain.rtf").open(QIODevice::WriteOnly);
    // A folder with the document extension is a package and may be opened; the plain folder made
    // next may not.
    QDir().mkdir(root + "/Book.tarsin");
    QDir().mkdir(root + "/folder");
    // Opening a pipe to read can block until somebody writes to it, so a good extension must not
    // be enough.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/fifo.tarsin").constData(), 0600), 0);
    // Links are judged by what they lead to: this one ends at the pipe and is dropped, the next
    // one ends at a regular file and is kept.
    QFile::link(root + "/fifo.tarsin", root + "/link.rtf");
    QFile::link(root + "/plain.rtf", root + "/good-link.rtf");
    // A relative path is dropped too, as it would depend on the working folder of whichever
    // process reads it. What remains keeps its order.
    const QStringList openable = VXSingleInstanceChannel::openablePaths(
        {root + "/plain.rtf", root + "/Book.tarsin", root + "/folder", root + "/fifo.tarsin", root + "/link.rtf",
         root + "/good-link.rtf", root + "/missing.rtf", "relative.rtf", "/dev/zero"});
    EXPECT_EQ(openable, QStringList({root + "/plain.rtf", root + "/Book.tarsin", root + "/good-link.rtf"}));
}

TEST(SingleInstanceChannel, NoSocketUnlessTheRuntimeFolderIsPrivate)
{
    // A null value means the variable was not set, which the end of the test tells apart from an
    // empty one.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    const QString path = VXSingleInstanceChannel::socketPath();
    EXPECT_TRUE(path.startsWith(dir.path() + "/tarsin-")) << path.toStdString();
    // The same for every process of this user, display and settings.
    EXPECT_EQ(VXSingleInstanceChannel::socketPath(), path);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    // Mode 0755 lets other users look into the folder, and the empty path then stands for no
    // socket at all.
    EXPECT_TRUE(VXSingleInstanceChannel::socketPath().isEmpty());
    qputenv("XDG_RUNTIME_DIR", "relative");
    EXPECT_TRUE(VXSingleInstanceChannel::socketPath().isEmpty());
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(VXSingleInstanceChannel::socketPath().isEmpty());
    if (!saved.isNull())
        qputenv("XDG_RUNTIME_DIR", saved);
}

// A peer on a thread of its own sends the message in pieces, waiting the
// pause before each, and answers what it heard back: "ok\n", or nothing
// when the running process let it go.
QByteArray sendInPieces(const QString& socketPath, const QByteArray& message, int pieces, std::chrono::milliseconds pause)
{
    // The socket is made in the thread that uses it, and the waitFor calls do its work, since no
    // event loop runs there.
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(5000))
        return "not connected";
    // Rounded up, so there are never more pieces than asked for: 10 bytes in 8 pieces give (10 +
    // 7) / 8 = 2 bytes each, sent in 5 pieces.
    const qsizetype piece = (message.size() + pieces - 1) / pieces;
    for (qsizetype at = 0; at < message.size(); at += piece) {
        std::this_thread::sleep_for(pause);
        socket.write(message.mid(at, piece));
        // Each piece has to be out before the next pause, or the pieces could leave together.
        while (socket.bytesToWrite() > 0)
            if (!socket.waitForBytesWritten(30000))
                return "not written";
    }
    QByteArray answer;
    // Ends once the three bytes of "ok\n" are in, the other side has closed, or nothing has come
    // for 30 seconds.
    while (answer.size() < 3 && socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(30000))
        answer += socket.readAll();
    return answer;
}

TEST(SingleInstanceChannel, AMessageThatKeepsComingIsTakenWhileASilentPeerIsLetGo)
{
    uitest::application();
    QTemporaryDir dir;
    const QString socketPath = dir.filePath(QStringLiteral("channel.socket"));
    VXSingleInstanceChannel channel;
    // Checked before the threads start, because leaving the test with a std::thread not yet joined
    // would end the whole process.
    ASSERT_TRUE(channel.listen(socketPath));
    QString received;
    channel.textReceived = [&received](const QString& text) { received = text; };
    // Eight pieces of a text a second apart: longer than any pause allowed,
    // and far shorter than the time the largest text may take.
    QString text;
    for (int line = 0; line < 20000; ++line)
        text += QStringLiteral("Line %1 of a text handed over in pieces\n").arg(line);
    QByteArray slowAnswer;
    std::thread slow([&] { slowAnswer = sendInPieces(socketPath, VXSingleInstanceChannel::encodeText(text), 8, std::chrono::milliseconds(1000)); });
    // A peer that sends half a header and then nothing.
    QByteArray silentAnswer = "still waiting";
    std::thread silent([&] { silentAnswer = sendInPieces(socketPath, "tarsin-te", 1, std::chrono::milliseconds(0)); });
    QElapsedTimer clock;
    clock.start();
    // The channel lives in this thread and gets its events only while settle runs the loop. Both
    // outcomes are awaited, for a minute at most.
    while ((received.isEmpty() || silentAnswer == "still waiting") && clock.elapsed() < 60000)
        uitest::settle(0.05);
    // The slow peer's answer is compared only after its thread has ended.
    slow.join();
    silent.join();
    EXPECT_EQ(slowAnswer, "ok\n");
    EXPECT_EQ(received, text);
    EXPECT_EQ(silentAnswer, "");
}

} // namespace
