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
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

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

} // namespace

VXEquationTypesetter::VXEquationTypesetter(const QString& script)
    : script_(script.isEmpty() ? bundledScript() : script)
    , node_(QStandardPaths::findExecutable(QStringLiteral("node")))
    , timer_(std::make_unique<QTimer>())
{
    timer_->setSingleShot(true);
    QObject::connect(timer_.get(), &QTimer::timeout, this, [this] {
        endProcess();
        finishCurrent(failure(QStringLiteral("The equation took too long to typeset.")));
    });
}

VXEquationTypesetter::~VXEquationTypesetter()
{
    endProcess(true);
}

VXEquationTypesetter& VXEquationTypesetter::shared()
{
    static VXEquationTypesetter* typesetter = new VXEquationTypesetter();
    return *typesetter;
}

QString VXEquationTypesetter::bundledScript()
{
    return pf::resourceDirectory() + QStringLiteral("/equations/tarsin-typeset-equation.js");
}

bool VXEquationTypesetter::isAvailable() const
{
    return !node_.isEmpty() && QFileInfo(script_).isFile();
}

qint64 VXEquationTypesetter::processID() const
{
    return process_ && process_->state() != QProcess::NotRunning ? process_->processId() : 0;
}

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
    request.insert(QStringLiteral("id"), double(id));
    request.insert(QStringLiteral("tex"), expression);
    request.insert(QStringLiteral("size"), fontSize);
    queue_.push_back({id, QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n', std::move(completion)});
    if (!current_)
        QMetaObject::invokeMethod(this, [this] { sendNext(); }, Qt::QueuedConnection);
    return id;
}

void VXEquationTypesetter::abort(uint64_t request)
{
    if (current_ && current_->id == request) {
        // Its answer is on its way or never comes: a fresh process is surer.
        endProcess();
        finishCurrent(failure(QStringLiteral("aborted")));
        return;
    }
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Request& r) { return r.id == request; });
    if (queued != queue_.end()) {
        Completion completion = std::move(queued->completion);
        queue_.erase(queued);
        deliver(std::move(completion), failure(QStringLiteral("aborted")));
    }
}

void VXEquationTypesetter::sendNext()
{
    if (current_ || queue_.empty())
        return;
    current_ = std::make_unique<Request>(std::move(queue_.front()));
    queue_.pop_front();
    if (!startProcess()) {
        finishCurrent(failure(QStringLiteral("The equation typesetter could not be started.")));
        return;
    }
    process_->write(current_->line);
    timer_->start(TimeLimitMilliseconds);
}

bool VXEquationTypesetter::startProcess()
{
    if (process_ && process_->state() == QProcess::Running)
        return true;
    endProcess();
    const QString folder = QFileInfo(script_).canonicalPath();
    QStringList arguments{QStringLiteral("--max-old-space-size=%1").arg(HeapLimitMegabytes),
                          QStringLiteral("--experimental-permission"), QStringLiteral("--allow-fs-read=%1/*").arg(folder),
                          QStringLiteral("--no-warnings"), QFileInfo(script_).canonicalFilePath()};
    QString program = node_;
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (networkCanBeDropped(unshare)) {
        arguments.prepend(node_);
        arguments.prepend(QStringLiteral("--"));
        arguments.prepend(QStringLiteral("-rn"));
        program = unshare;
    }
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->setStandardErrorFile(QProcess::nullDevice());
    process_->setWorkingDirectory(folder);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process_->setProcessEnvironment(environment);
    QObject::connect(process_.get(), &QProcess::readyReadStandardOutput, this, [this] { readAnswers(); });
    QObject::connect(process_.get(), &QProcess::finished, this, [this](int, QProcess::ExitStatus) {
        if (!current_)
            return;
        timer_->stop();
        if (current_->resent) {
            finishCurrent(failure(QStringLiteral("The equation typesetter stopped.")));
            return;
        }
        current_->resent = true;
        queue_.push_front(std::move(*current_));
        current_.reset();
        QMetaObject::invokeMethod(this, [this] { endProcess(); sendNext(); }, Qt::QueuedConnection);
    });
    process_->start(program, arguments);
    if (!process_->waitForStarted(TimeLimitMilliseconds)) {
        endProcess();
        return false;
    }
    buffered_.clear();
    return true;
}

void VXEquationTypesetter::readAnswers()
{
    if (!process_)
        return;
    buffered_ += process_->readAllStandardOutput();
    qsizetype newline;
    while (current_ && (newline = buffered_.indexOf('\n')) >= 0) {
        const QByteArray line = buffered_.left(newline);
        buffered_.remove(0, newline + 1);
        QString problem;
        const std::optional<VXEquationAnswer> answer = VXReadEquationAnswer(line, &problem);
        if (!answer || answer->id != int64_t(current_->id)) {
            // An answer out of step: nothing later from this process is trusted.
            endProcess();
            finishCurrent(failure(answer ? QStringLiteral("The equation typesetter answered out of turn.")
                                         : QStringLiteral("The equation typesetter's answer is unreadable: %1").arg(problem)));
            return;
        }
        timer_->stop();
        if (!answer->error.isEmpty()) {
            finishCurrent(failure(answer->error));
            continue;
        }
        VXTypesetEquation result;
        result.pdfData = VXEquationPDFFromSVG(answer->svg, answer->width, answer->height, &problem);
        if (result.pdfData.isEmpty()) {
            finishCurrent(failure(problem));
            continue;
        }
        result.svg = answer->svg;
        result.width = answer->width;
        result.height = answer->height;
        result.baseline = std::clamp(answer->depth, 0.0, answer->height);
        finishCurrent(std::move(result));
    }
    if (buffered_.size() > VXEquationAnswerMaximumLength) {
        endProcess();
        finishCurrent(failure(QStringLiteral("The equation typesetter's answer is too long.")));
    }
}

void VXEquationTypesetter::finishCurrent(VXTypesetEquation result)
{
    timer_->stop();
    if (!current_)
        return;
    std::unique_ptr<Request> done = std::move(current_);
    deliver(std::move(done->completion), std::move(result));
    if (!queue_.empty())
        QMetaObject::invokeMethod(this, [this] { sendNext(); }, Qt::QueuedConnection);
}

void VXEquationTypesetter::endProcess(bool deleteNow)
{
    if (!process_)
        return;
    std::unique_ptr<QProcess> process = std::move(process_);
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
    QMetaObject::invokeMethod(
        this, [completion = std::move(completion), result = std::move(result)] { completion(result); },
        Qt::QueuedConnection);
}
