#pragma once
// The file a program writes its answer to. The answer is written to a
// temporary file beside it and put in place in one step once complete, so a
// failure or a crash half way never leaves a partial file at the path, and
// what stood there before stays until then. A folder at the path is refused:
// replacing it would throw away whatever it holds; so is anything else that is
// not a regular file (a device, a pipe).

#include <QString>
#include <QTemporaryFile>

#include <memory>

class VXOutputFile {
public:
    explicit VXOutputFile(QString path);
    // Whether the path can take the file; when not, why (a sentence naming
    // the path).
    bool prepare(QString* reason);
    // Where the answer is written until it is committed.
    QString temporaryPath() const;
    // Puts the finished answer at the path; false with the reason otherwise.
    bool commit(QString* reason);

private:
    QString path_;
    QString writtenPath_; // the path itself, or the file a link there names
    std::unique_ptr<QTemporaryFile> temporary_;
};
