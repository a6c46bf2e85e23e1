#pragma once
// The file a program writes its answer to, by pf/WholeFileWriter.h: written
// to a file with no name in the path's folder (or a short hidden one beside
// it, removed on failure and on SIGTERM or SIGINT), flushed, and put in
// place in one step only once complete; so a failure, a full disk, a crash
// or a kill half way never leaves a partial file at the path, and what stood
// there before stays until then. A folder at the path is refused: replacing
// it would throw away whatever it holds; so is anything else that is not a
// regular file (a device, a pipe).

#include "pf/WholeFileWriter.h"

#include <QString>

class VXOutputFile {
public:
    // With `unnamedIfPossible` false, always the hidden temporary file.
    explicit VXOutputFile(QString path, bool unnamedIfPossible = true);

    // Whether the path can take the file; when not, why (a sentence naming
    // the path).
    bool prepare(QString* reason);
    // Where the answer is written until it is committed: a name of the
    // unnamed file under /proc/self/fd, or the hidden temporary file.
    QString temporaryPath() const { return file_.temporaryPath(); }
    // Whether the answer is written to a file with no name.
    bool isUnnamed() const { return file_.isUnnamed(); }
    // Appends bytes to the answer; false with the reason otherwise.
    bool write(const QByteArray& bytes, QString* reason);
    // Puts the finished answer at the path; false with the reason otherwise.
    bool commit(QString* reason);

private:
    pf::WholeFileWriter file_;
};
