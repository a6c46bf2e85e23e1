#pragma once
// What the tests of the loader and the programs share: the committed sample
// document, a private folder for what they write, and documents that cannot
// be read, each damaged in one way.

#include "foundation/zip/VXZipFunctions.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

inline std::string text(const QString& s) { return s.toStdString(); }

inline QString sampleDocumentPath()
{
    return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/extensions/sample/tests/PlainSample.tarsin");
}

inline QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}

// A folder of the test's own, removed with everything in it at the end.
class PreviewTestFolder {
public:
    QString path(const QString& name) const { return folder_.path() + QLatin1Char('/') + name; }
    QString root() const { return folder_.path(); }
    QStringList entries() const
    {
        return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The sample expanded into a package folder.
    QString expandedSample() const
    {
        const QString folder = path(QStringLiteral("Expanded.tarsin"));
        extractZipFromTo(sampleDocumentPath(), folder);
        return folder;
    }

    // A zipped package of the sample's files with main.xml replaced.
    QString sampleWithMainXML(const QString& name, const QByteArray& mainXML) const
    {
        const QString folder = path(name + QStringLiteral(".folder"));
        extractZipFromTo(sampleDocumentPath(), folder);
        writeFile(folder + QStringLiteral("/main.xml"), mainXML);
        const QString zipped = path(name);
        zipFolderFromTo(folder, zipped);
        QDir(folder).removeRecursively();
        return zipped;
    }

private:
    QTemporaryDir folder_;
};

// A document that cannot be read, and what the reason given says.
struct UnreadableDocument {
    const char* what;
    QString path;
    const char* reason;
};

// One of each way a document cannot be read, made in the folder.
inline std::vector<UnreadableDocument> unreadableDocuments(const PreviewTestFolder& folder)
{
    std::vector<UnreadableDocument> documents;
    documents.push_back({"a missing file", folder.path(QStringLiteral("Missing.tarsin")), "no such file"});

    documents.push_back({"a device that never ends", QStringLiteral("/dev/zero"), "not a file or folder"});

    writeFile(folder.path(QStringLiteral("Empty.tarsin")), QByteArray());
    documents.push_back({"an empty file", folder.path(QStringLiteral("Empty.tarsin")), "empty"});

    const QByteArray sample = fileContents(sampleDocumentPath());
    writeFile(folder.path(QStringLiteral("Damaged.tarsin")), sample.left(sample.size() / 2));
    documents.push_back({"a cut zip archive", folder.path(QStringLiteral("Damaged.tarsin")), "damaged zip"});

    QDir().mkpath(folder.path(QStringLiteral("Folder.tarsin")));
    writeFile(folder.path(QStringLiteral("Folder.tarsin/notes.txt")), "not a document");
    documents.push_back({"a folder that is no package", folder.path(QStringLiteral("Folder.tarsin")), "holds no main.xml"});

    zipFolderFromTo(folder.path(QStringLiteral("Folder.tarsin")), folder.path(QStringLiteral("Other.tarsin")));
    documents.push_back({"a zip archive without main.xml", folder.path(QStringLiteral("Other.tarsin")), "holds no main.xml"});

    documents.push_back({"an unreadable main.xml",
                         folder.sampleWithMainXML(QStringLiteral("Garbled.tarsin"), "<archive writer-version='24' <<"),
                         "not a readable"});

    QByteArray newer = fileContents(folder.expandedSample() + QStringLiteral("/main.xml"));
    newer.replace("compatibility-version='18'", "compatibility-version='9999'");
    documents.push_back({"a document of a newer format", folder.sampleWithMainXML(QStringLiteral("Newer.tarsin"), newer),
                         "Incompatible format version"});
    QDir(folder.path(QStringLiteral("Expanded.tarsin"))).removeRecursively();
    return documents;
}
