#pragma once
// The file a program writes its answer to. The answer is written to a file
// with no name in the path's folder (O_TMPFILE, where the file system has
// it) and given a name only once complete, then put in place in one step; so
// a failure, a crash or a kill half way never leaves a partial file at the
// path or beside it, and what stood there before stays until then. Where
// unnamed files are not to be had, the answer goes to a hidden temporary
// file beside the path, removed on failure and when the program is ended by
// SIGTERM or SIGINT. A folder at the path is refused: replacing it would
// throw away whatever it holds; so is anything else that is not a regular
// file (a device, a pipe).

#include <QString>

class VXOutputFile {
public:
    // With `unnamedIfPossible` false, always the hidden temporary file.
    explicit VXOutputFile(QString path, bool unnamedIfPossible = true);
    ~VXOutputFile();
    VXOutputFile(const VXOutputFile&) = delete;
    VXOutputFile& operator=(const VXOutputFile&) = delete;

    // Whether the path can take the file; when not, why (a sentence naming
    // the path).
    bool prepare(QString* reason);
    // Where the answer is written until it is committed: a name of the
    // unnamed file under /proc/self/fd, or the hidden temporary file.
    QString temporaryPath() const;
    // Whether the answer is written to a file with no name.
    bool isUnnamed() const { return unnamed_ >= 0; }
    // Puts the finished answer at the path; false with the reason otherwise.
    bool commit(QString* reason);

private:
    bool openUnnamed(const QString& folder);
    bool openNamed(const QString& folder, const QString& name, QString* reason);

    QString path_;
    QString writtenPath_;   // the path itself, or the file a link there names
    bool unnamedIfPossible_ = true;
    int unnamed_ = -1;      // the unnamed file, while it is open
    QString named_;         // the hidden temporary file, while it stands
};
