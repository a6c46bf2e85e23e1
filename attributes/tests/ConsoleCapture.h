#pragma once
// Collects the lines that code under test writes to the console (the Qt
// message handler) while the capture lives.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class ConsoleCapture {
public:
    ConsoleCapture() { previous_ = qInstallMessageHandler(&ConsoleCapture::handle); active() = this; }
    ~ConsoleCapture()
    {
        qInstallMessageHandler(previous_);
        active() = nullptr;
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const QStringList& lines() const { return lines_; }

private:
    static ConsoleCapture*& active()
    {
        static ConsoleCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (active())
            active()->lines_.append(message);
    }

    QtMessageHandler previous_ = nullptr;
    QStringList lines_;
};
