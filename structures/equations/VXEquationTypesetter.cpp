/*
 * Moves each request through three holders: queue_ while it waits, sent_ while the process owes
 * its answer, and drawing_ while a worker draws it. The process answers in order, so the front of
 * sent_ is always the request being timed, and an answer is matched against it alone. All this
 * state belongs to the object's own thread; workers get copies and post their results back. When a
 * turn fails the process is ended, and the unanswered requests behind it return to the front of
 * the queue in their old order.
 */
#include "structures/equations/VXEquationTypesetter.h"

#include "structures/equations/VXEquationAnswer.h"
#include "structures/equations/VXEquationDrawing.h"

#include "pf/Paths.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Tries the tool once by running the harmless program "true" in a new user and network namespace,
// since some systems forbid that. The first result is kept for the life of the program, whatever
// path is passed later.
bool networkCanBeDropped(const QString& unshare)
{
    static const bool can = !unshare.isEmpty()
        && QProcess::execute(unshare, {QStringLiteral("-rn"), QStringLiteral("--"), QStringLiteral("true")}) == 0;
    return can;
}

VXTypesetEquation failure(const QString& error)
{
    VXTypesetEquation result;
    result.error = error;
    return result;
}

// Runs on a worker thread, so it touches nothing but its argument and its result.
VXTypesetEquation drawnAnswer(const VXEquationAnswer& answer)
{
    QString problem;
    VXTypesetEquation result;
    result.pdfData = VXEquationPDFFromSVG(answer.svg, answer.width, answer.height, &problem);
    if (result.pdfData.isEmpty())
        return failure(problem);
    result.svg = answer.svg;
    result.width = answer.width;
    result.height = answer.height;
    // A drawing that ends above the baseline has a negative depth, and its baseline becomes 0; a
    // depth of 12 with a height of 10 becomes 10.
    result.baseline = std::clamp(answer.depth, 0.0, answer.height);
    return result;
}

// Drawing an answer takes about as long as typesetting it; a few threads
// keep up with the process without taking the machine.
int drawingThreads()
{
    // One core is left free: 1 core gives 0, raised to 1; 4 cores give 3; 16 give 15, cut to 4.
    return std::clamp(QThread::idealThreadCount() - 1, 1, 4);
}

} // namespace

VXEquationTypesetter::VXEquationTypesetter(const QString& script)
    : script_(script.isEmpty() ? bundledScript() : script)
    , node_(QStandardPaths::findExecutable(QStringLiteral("node")))
    , timer_(std::make_unique<QTimer>())
    , drawers_(std::make_unique<QThreadPool>())
{
    drawers_->setMaxThreadCount(drawingThreads());
    timer_->setSingleShot(true);
    QObject::connect(timer_.get(), &QTimer::timeout, this, [this] {
        failTurn(QStringLiteral("The equation took too long to typeset."));
    });
}

VXEquationTypesetter::~VXEquationTypesetter()
{
    // A drawing still running posts its result to this object: let it end
    // first, so the post finds the object and is dropped with it.
    drawers_->waitForDone();
    // Deleted at once, since deleteLater would need an event loop that may no longer run.
    endProcess(true);
}

VXEquationTypesetter& VXEquationTypesetter::shared()
{
    // Never deleted, so no process or thread pool is torn down during static destruction at exit.
    static VXEquationTypesetter* typesetter = new VXEquationTypesetter();
    return *typesetter;
}

QString VXEquationTypesetter::bundledScript()
{
    return pf::resourceDirectory() + QStringLiteral("/equations/tarsin-typeset-equation.js");
}

bool VXEquationTypesetter::isAvailable() const
{
    // Node is looked up once, when the object is made, but the script is checked on every call.
    return !node_.isEmpty() && QFileInfo(script_).isFile();
}

qint64 VXEquationTypesetter::processID() const
{
    return process_ && process_->state() != QProcess::NotRunning ? process_->processId() : 0;
}

// A refused request gets a number and a completion like any other, and the completion still comes
// later through the event loop. Numbers start at 1, so 0 is never a request.
uint64_t VXEquationTypesetter::typeset(const QString& expression, double fontSize, Completion completion)
{
    const uint64_t id = nextID_++;
    QString refused;
    if (expression.trimmed().isEmpty())
        refused = QStringLiteral("There is no expression to typeset.");
    else if (expression.size() > MaximumExpressionLength)
        refused = QStringLiteral("The expression is too long to typeset.");
    else if (!std::isfinite(fontSize) || fontSize < 1 || fontSize > 1000)
        refused = QStringLiteral("The font size cannot be typeset.");
    else if (!isAvailable())
        refused = QStringLiteral("The equation typesetter is not installed.");
    if (!refused.isEmpty()) {
        deliver(std::move(completion), failure(refused));
        return id;
    }
    QJsonObject request;
    // JSON numbers are doubles; the id comes back unchanged as long as it stays below 2^53.
    request.insert(QStringLiteral("id"), double(id));
    request.insert(QStringLiteral("tex"), expression);
    request.insert(QStringLiteral("size"), fontSize);
    // Compact JSON holds no raw line break, so the newline added here ends exactly one request.
    queue_.push_back({id, QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n', std::move(completion)});
    scheduleSending();
    return id;
}

void VXEquationTypesetter::abort(uint64_t request)
{
    if (!sent_.empty() && sent_.front().id == request) {
        // Its answer is on its way or never comes: a fresh process is surer.
        if (sent_.front().completion)
            failTurn(QStringLiteral("aborted"));
        return;
    }
    const auto matches = [&](const Request& r) { return r.id == request; };
    auto queued = std::find_if(queue_.begin(), queue_.end(), matches);
    if (queued != queue_.end()) {
        Completion completion = std::move(queued->completion);
        queue_.erase(queued);
        deliver(std::move(completion), failure(QStringLiteral("aborted")));
        return;
    }
    // Not yet on its turn: its answer, when it comes, is dropped.
    auto sent = std::find_if(sent_.begin(), sent_.end(), matches);
    if (sent != sent_.end()) {
        deliver(std::move(sent->completion), failure(QStringLiteral("aborted")));
        // A moved-from function has no defined content, and later code takes an empty completion
        // to mean aborted, so it is cleared explicitly.
        sent->completion = nullptr;
        return;
    }
    auto drawing = drawing_.find(request);
    if (drawing != drawing_.end()) {
        Completion completion = std::move(drawing->second);
        drawing_.erase(drawing);
        deliver(std::move(completion), failure(QStringLiteral("aborted")));
    }
}

void VXEquationTypesetter::scheduleSending()
{
    // Several requests made before the event loop runs again share one pass and go out in a single
    // write.
    if (sendingScheduled_)
        return;
    sendingScheduled_ = true;
    QMetaObject::invokeMethod(this, [this] {
        sendingScheduled_ = false;
        sendWaiting();
    }, Qt::QueuedConnection);
}

void VXEquationTypesetter::sendWaiting()
{
    if (queue_.empty() || sent_.size() >= MaximumRequestsInFlight)
        return;
    if (!startProcess()) {
        // The queue is emptied before the failures are delivered, so nothing is left waiting on a
        // process that does not start.
        std::deque<Request> waiting = std::move(queue_);
        queue_.clear();
        for (Request& request : waiting)
            deliver(std::move(request.completion), failure(QStringLiteral("The equation typesetter could not be started.")));
        return;
    }
    const bool startsTurn = sent_.empty();
    QByteArray lines;
    while (!queue_.empty() && sent_.size() < MaximumRequestsInFlight) {
        lines += queue_.front().line;
        sent_.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    process_->write(lines);
    // Started only when nothing was in flight. Otherwise the limit belongs to the request already
    // on its turn, and each new one would prolong it: with A sent at 0 ms and B at 1500 ms, A
    // still ends at 2000 ms.
    if (startsTurn)
        timer_->start(TimeLimitMilliseconds);
}

// Blocks the calling thread until the process has started, for up to the time limit. A process
// that has exited is cleared away first, together with its half-read output.
bool VXEquationTypesetter::startProcess()
{
    if (process_ && process_->state() == QProcess::Running)
        return true;
    endProcess();
    // Symbolic links are resolved for both the folder and the script, so the path Node opens lies
    // under the one it is allowed to read.
    const QString folder = QFileInfo(script_).canonicalPath();
    QStringList arguments{QStringLiteral("--max-old-space-size=%1").arg(HeapLimitMegabytes),
                          QStringLiteral("--experimental-permission"), QStringLiteral("--allow-fs-read=%1/*").arg(folder),
                          QStringLiteral("--no-warnings"), QFileInfo(script_).canonicalFilePath()};
    QString program = node_;
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (networkCanBeDropped(unshare)) {
        // Prepended back to front, giving unshare -rn -- node followed by Node's own arguments.
        // The -- stops unshare from taking Node's options as its own.
        arguments.prepend(node_);
        arguments.prepend(QStringLiteral("--"));
        arguments.prepend(QStringLiteral("-rn"));
        program = unshare;
    }
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->setStandardErrorFile(QProcess::nullDevice());
    process_->setWorkingDirectory(folder);
    // Starts empty instead of copying the program's environment, so variables such as NODE_OPTIONS
    // do not reach Node.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process_->setProcessEnvironment(environment);
    QObject::connect(process_.get(), &QProcess::readyReadStandardOutput, this, [this] { readAnswers(); });
    QObject::connect(process_.get(), &QProcess::finished, this, [this](int, QProcess::ExitStatus) { processFinished(); });
    process_->start(program, arguments);
    if (!process_->waitForStarted(TimeLimitMilliseconds)) {
        endProcess();
        return false;
    }
    buffered_.clear();
    return true;
}

void VXEquationTypesetter::processFinished()
{
    // A process that ends with nothing in flight needs no action; the next sending finds it not
    // running and starts another.
    if (sent_.empty())
        return;
    timer_->stop();
    // It may have died idle, before the request on its turn reached it:
    // that one is sent once more, and the ones after it as they were.
    if (sent_.front().resent) {
        failTurn(QStringLiteral("The equation typesetter stopped."));
        return;
    }
    // Marked before it goes back to the queue, so a second death on its turn ends it with an error
    // instead of trying forever.
    sent_.front().resent = true;
    returnSentToQueue();
    // This runs inside one of the process's own signals.
    QMetaObject::invokeMethod(this, [this] {
        endProcess();
        sendWaiting();
    }, Qt::QueuedConnection);
}

void VXEquationTypesetter::readAnswers()
{
    if (!process_)
        return;
    buffered_ += process_->readAllStandardOutput();
    qsizetype newline;
    // One read may bring several answers or only part of one; an unfinished line stays in the
    // buffer for the next read.
    while (!sent_.empty() && (newline = buffered_.indexOf('\n')) >= 0) {
        const QByteArray line = buffered_.left(newline);
        buffered_.remove(0, newline + 1);
        QString problem;
        const std::optional<VXEquationAnswer> answer = VXReadEquationAnswer(line, &problem);
        // The id -1 of a request the process could not read never matches, so it ends the turn as
        // well.
        if (!answer || answer->id != int64_t(sent_.front().id)) {
            // An answer out of step: nothing later from this process is trusted.
            failTurn(answer ? QStringLiteral("The equation typesetter answered out of turn.")
                            : QStringLiteral("The equation typesetter's answer is unreadable: %1").arg(problem));
            return;
        }
        Request answered = std::move(sent_.front());
        sent_.pop_front();
        // Each request gets a full time limit from the moment it reaches the front, not from when
        // it was sent.
        if (sent_.empty())
            timer_->stop();
        else
            timer_->start(TimeLimitMilliseconds);
        if (!answer->error.isEmpty())
            deliver(std::move(answered.completion), failure(answer->error));
        else if (answered.completion)
            drawAnswer(answered.id, std::move(answered.completion), *answer);
    }
    // Once the complete lines are taken out, this bounds what a line without an end could pile up
    // in memory.
    if (buffered_.size() > VXEquationAnswerMaximumLength) {
        failTurn(QStringLiteral("The equation typesetter's answer is too long."));
        return;
    }
    // Answers have made room in flight, so waiting requests can follow.
    scheduleSending();
}

void VXEquationTypesetter::drawAnswer(uint64_t id, Completion completion, const VXEquationAnswer& answer)
{
    // The completion stays here and does not travel with the worker, so abort can take it away
    // while the drawing runs.
    drawing_.emplace(id, std::move(completion));
    drawers_->start([this, id, answer] {
        VXTypesetEquation result = drawnAnswer(answer);
        QMetaObject::invokeMethod(
            this, [this, id, result = std::move(result)]() mutable { drawingEnded(id, std::move(result)); },
            Qt::QueuedConnection);
    });
}

void VXEquationTypesetter::drawingEnded(uint64_t id, VXTypesetEquation result)
{
    auto drawing = drawing_.find(id);
    if (drawing == drawing_.end())
        return;   // aborted while it was drawn
    Completion completion = std::move(drawing->second);
    drawing_.erase(drawing);
    // Called directly, because this method already runs from the event loop.
    if (completion)
        completion(result);
}

void VXEquationTypesetter::failTurn(const QString& error)
{
    timer_->stop();
    // Ended before the others are put back, so no late answer from this process can meet a request
    // that is to be sent again.
    endProcess();
    if (sent_.empty())
        return;
    Request failed = std::move(sent_.front());
    sent_.pop_front();
    returnSentToQueue();
    deliver(std::move(failed.completion), failure(error));
    scheduleSending();
}

void VXEquationTypesetter::returnSentToQueue()
{
    // Taken from the back and pushed to the front, which keeps the order: 4, 5 in flight and 6
    // waiting become 4, 5, 6.
    while (!sent_.empty()) {
        Request request = std::move(sent_.back());
        sent_.pop_back();
        // An aborted one has ended already; it is not sent again.
        if (request.completion)
            queue_.push_front(std::move(request));
    }
}

void VXEquationTypesetter::endProcess(bool deleteNow)
{
    if (!process_)
        return;
    std::unique_ptr<QProcess> process = std::move(process_);
    // Disconnected before the kill, otherwise waiting for the end would call processFinished and
    // put the requests through a second recovery.
    QObject::disconnect(process.get(), nullptr, this, nullptr);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(1000);
    }
    buffered_.clear();
    // This may run inside one of the process's own signals.
    if (deleteNow)
        process.reset();
    else
        process.release()->deleteLater();
}

void VXEquationTypesetter::deliver(Completion completion, VXTypesetEquation result)
{
    if (!completion)
        return;
    // Posted to this object, so the completion runs after the current call has returned and may
    // itself call typeset or abort.
    QMetaObject::invokeMethod(
        this, [completion = std::move(completion), result = std::move(result)] { completion(result); },
        Qt::QueuedConnection);
}
