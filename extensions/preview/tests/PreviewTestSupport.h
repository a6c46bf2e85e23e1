#pragma once
// What the tests of the loader and the programs share: the committed sample
// document, a private folder for what they write, and text for messages.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <string>

inline std::string text(const QString& s) { return s.toStdString(); }

inline QString sampleDocumentPath()
{
    return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/extensions/sample/Sample.tarsin");
}

// A folder of the test's own, removed with everything in it at the end.
class PreviewTestFolder {
public:
    QString path(const QString& name) const { return folder_.path() + QLatin1Char('/') + name; }
    QString root() const { return folder_.path(); }
    QStringList entries() const
    {
        return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir folder_;
};
