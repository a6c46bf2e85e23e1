#pragma once
// The copies of documents with unsaved changes that the program keeps in
// the "Recovery" folder of the user's data folder, so that a crash, a kill
// or the loss of the display loses at most the last minute of work. Each
// copy is a document package named after the program's process and a
// number of its own, beside a small description (".info": the process
// that kept it and the document's file, empty while untitled). A start
// offers the copies whose program no longer runs; recovered, a copy is the
// document's again, and it goes once the document is saved or closed.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

struct VXKeptCopy {
    QString path;            // the copy itself
    qint64 process = 0;      // the program that kept it (0: not known)
    QString file;            // the document's own file; empty while untitled
    qint64 keptAt = 0;       // when it was written, in seconds since 1970
    // The document's name as the offer shows it.
    QString displayName() const;
};

namespace VXKeptCopies {

// The folder, made when missing.
QString folder();
// A new copy's path for this process, never handed out before in it.
QString newCopyPath();
// The description's path beside a copy.
QString infoPath(const QString& copyPath);
// The description as stored, and read back: bytes that are no description
// (cut short, garbage) give a copy of no known process or file.
QByteArray encodeInfo(const VXKeptCopy& copy);
VXKeptCopy decodeInfo(const QByteArray& bytes, const QString& copyPath);
// Writes the description through a temporary and a rename; false (with the
// reason) when it could not.
bool writeInfo(const VXKeptCopy& copy, QString* reason);
// The copies in the folder whose program does not run (`programRuns` of
// its process id), oldest first. This process's own are never among them.
std::vector<VXKeptCopy> leftBehind(const std::function<bool(qint64)>& programRuns);
// The copy and its description go.
void remove(const QString& copyPath);
// A copy that did not read goes aside ("Damaged" in the folder), so it is
// offered no more but nothing is deleted; answers where it went.
QString setAside(const QString& copyPath);

} // namespace VXKeptCopies
