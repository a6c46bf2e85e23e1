#pragma once
// Typesets TeX expressions into the PDF an equation stores. One warm Node
// process (resources/equations/tarsin-typeset-equation.js over MathJax,
// bundled with the program; nothing is fetched) serves the session: each
// request goes to it as a line of JSON data, and its answer, read by
// VXReadEquationAnswer, is drawn by VXEquationPDFFromSVG.
//
// Requests are sent ahead, several at a time, so the process typesets the
// next while the answers before it are drawn; the drawing runs on worker
// threads. Every request ends exactly once, in its completion, later on the
// thread that asked (never inside the call), with a drawing or an error;
// completions may come in another order than the requests. The process
// answers in order, so the oldest unanswered request is the one it works
// on: a request not answered within the time limit of its turn ends in an
// error; the process is then ended, and the requests sent after it go to a
// fresh one. A request whose process died while on its turn is sent once
// more to a fresh one, then ends in an error. The process runs without
// network where the system lets a program drop it, reads only its own
// folder, and has a heap limit.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class QProcess;
class QThreadPool;
struct VXEquationAnswer;
class QTimer;

struct VXTypesetEquation {
    // Empty with an error.
    QByteArray pdfData;
    double width = 0;
    double height = 0;
    // From the drawing's bottom edge up to the baseline, in points.
    double baseline = 0;
    QString error;
    // What the typesetter drew, as it was drawn into pdfData.
    QByteArray svg;
    bool ok() const { return error.isEmpty() && !pdfData.isEmpty(); }
};

class VXEquationTypesetter : public QObject {
public:
    using Completion = std::function<void(const VXTypesetEquation&)>;

    static constexpr int TimeLimitMilliseconds = 2000;
    static constexpr qsizetype MaximumExpressionLength = 64 * 1024;
    static constexpr int HeapLimitMegabytes = 192;
    // Sent and not yet answered, at most: enough to keep the process busy
    // while answers are drawn, few enough to resend cheaply after a restart.
    static constexpr size_t MaximumRequestsInFlight = 16;

    // The script given; the bundled one by default.
    explicit VXEquationTypesetter(const QString& script = QString());
    ~VXEquationTypesetter() override;
    VXEquationTypesetter(const VXEquationTypesetter&) = delete;
    VXEquationTypesetter& operator=(const VXEquationTypesetter&) = delete;

    // The program's one typesetter.
    static VXEquationTypesetter& shared();
    static QString bundledScript();
    // Whether Node and the script are there to start.
    bool isAvailable() const;

    // Starts typesetting; answers the request's number.
    uint64_t typeset(const QString& expression, double fontSize, Completion completion);
    // Ends the request with the error "aborted"; nothing for one that ended.
    void abort(uint64_t request);
    // The process's id while one runs, else 0 (tests).
    qint64 processID() const;

private:
    struct Request {
        uint64_t id = 0;
        QByteArray line;
        Completion completion;
        // Sent again once, to a fresh process, after the process it went to
        // had died (it may have died idle, before the request reached it).
        bool resent = false;
    };
    void scheduleSending();
    void sendWaiting();
    bool startProcess();
    void processFinished();
    void readAnswers();
    void drawAnswer(uint64_t id, Completion completion, const VXEquationAnswer& answer);
    void drawingEnded(uint64_t id, VXTypesetEquation result);
    // Ends the request on its turn and gives the ones sent after it back to
    // the waiting queue, for a fresh process.
    void failTurn(const QString& error);
    void returnSentToQueue();
    void endProcess(bool deleteNow = false);
    void deliver(Completion completion, VXTypesetEquation result);

    QString script_;
    QString node_;
    std::unique_ptr<QProcess> process_;
    std::unique_ptr<QTimer> timer_;
    QByteArray buffered_;
    // Not yet sent, oldest first.
    std::deque<Request> queue_;
    // Sent to the process and not yet answered, oldest (on its turn) first.
    // An aborted one stays, with no completion, until its answer comes.
    std::deque<Request> sent_;
    // Answered and being drawn on a worker thread.
    std::map<uint64_t, Completion> drawing_;
    std::unique_ptr<QThreadPool> drawers_;
    bool sendingScheduled_ = false;
    uint64_t nextID_ = 1;
};
