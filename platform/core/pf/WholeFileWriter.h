#pragma once
// The one road by which a user's file (an export, a setting, a library item,
// a program's answer) is written: whole or not at all. The bytes go into a
// file with no name in the target's folder (O_TMPFILE, where the file system
// has it; otherwise a short hidden sibling of pf/FileReplacement.h's form,
// locked while it is written), every write is checked, then the flush to
// the disk and the close, and only then does the finished file take the
// target's name in one rename. A failure at any step leaves the old file
// byte for byte and nothing beside it, and answers an error whose one line
// names the file and the reason. The sibling's name does not grow with the
// target's, so a target of the longest name the file system allows can be
// written; what a killed writer left beside a target is cleared by the next
// write of it, and SIGTERM or SIGINT removes the sibling of this process
// when nobody else handles those signals.

#include "pf/Error.h"

#include <QByteArray>
#include <QString>

namespace pf {

class WholeFileWriter {
public:
    // With `unnamedIfPossible` false, always the short hidden sibling.
    explicit WholeFileWriter(QString path, bool unnamedIfPossible = true);
    ~WholeFileWriter();   // drops what was not committed
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Checks the target (a folder, a device or a pipe there is refused: it
    // would be replaced by a plain file) and opens the temporary file.
    [[nodiscard]] bool open(Ref<Error>* outError);
    // Appends the bytes.
    [[nodiscard]] bool write(const QByteArray& bytes, Ref<Error>* outError);
    // For writers that open the file by name themselves (drawing, zipping):
    // a name of the temporary file; they check their own writes and close.
    QString temporaryPath() const;
    bool isUnnamed() const { return unnamed_; }
    // The flush, the close and the rename; false, with the old file left,
    // when any of them fails.
    [[nodiscard]] bool commit(Ref<Error>* outError);
    // The target as the user named it, for messages.
    const QString& path() const { return path_; }

    // Writes the bytes as the whole file at the path.
    [[nodiscard]] static bool writeWhole(const QString& path, const QByteArray& bytes, Ref<Error>* outError);

private:
    void discard();

    QString path_;
    QString parent_;       // the folder of the target, links followed
    QByteArray name_;      // the target's name in it
    int parentfd_ = -1;
    int fd_ = -1;
    bool unnamed_ = false;
    bool unnamedIfPossible_ = true;
    QByteArray sibling_;   // the named temporary, while it stands
    unsigned mode_ = 0;
    int slot_ = -1;        // where the signal handler finds the named temporary
};

} // namespace pf
