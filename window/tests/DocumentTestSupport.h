#pragma once
// What the document tests share: a folder of their own, the committed
// sample and fixtures, alerts answered and recorded, and a document read
// from a path.

#include "window/document/VXTarsinDocument.h"
#include "window/document/VXTarsinDocumentTypes.h"

#include "pf/ui/Alert.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace doctest {

inline QString sourcePath(const QString& relative)
{
    return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QLatin1Char('/') + relative;
}
// The sample in the program's plain styles, on whose pages the tests'
// positions are measured.
inline QString samplePath() { return sourcePath(QStringLiteral("extensions/sample/tests/PlainSample.tarsin")); }

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every item of a folder, for "nothing was left behind".
inline QStringList folderItems(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Answers alerts as told (the first button unless set) and keeps them.
class AlertRecorder {
public:
    AlertRecorder()
    {
        previous_ = pf::ui::Alert::setResponder([this](const pf::ui::Alert& alert) {
            alerts.push_back(alert);
            return answer;
        });
    }
    ~AlertRecorder() { pf::ui::Alert::setResponder(std::move(previous_)); }
    std::vector<pf::ui::Alert> alerts;
    int answer = 0;

private:
    pf::ui::Alert::Responder previous_;
};

class DocumentTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder_.filePath(name); }
    QString folder() const { return folder_.path(); }

    // A document read from the path as the desktop types it.
    pf::Ref<VXTarsinDocument> open(const QString& at, pf::Ref<pf::Error>* error = nullptr, QString type = QString())
    {
        pf::Ref<VXTarsinDocument> document = VXTarsinDocument::create();
        if (type.isEmpty())
            type = VXDocumentTypeForFileAtPath(at);
        pf::Ref<pf::Error> failure;
        if (!document->readFromURLOfTypeError(at, type, &failure)) {
            if (error)
                *error = failure;
            document->close();
            return nullptr;
        }
        return document;
    }

    AlertRecorder alerts_;
    QTemporaryDir folder_;
};

} // namespace doctest
