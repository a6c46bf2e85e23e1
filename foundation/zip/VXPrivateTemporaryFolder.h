#pragma once
// A private folder in the temporary folder for the zipping and unzipping of
// packages, removed when it goes out of scope, and found and removed later
// when its process died before that (a save killed half-way leaves a whole
// copy of the document there).
//
// Its name carries the owner's process number ("tarsin_temp_p<pid>_<random>")
// and the owner holds an advisory lock on it (flock, released by the kernel
// when the process ends). Making a folder first removes every such folder
// whose lock can be taken and whose process is gone; a folder of a live
// process is never touched. Folders of generateUniqueTempFileNameWithExtension
// ("tarsin_temp_<random>") belong to their callers and are left alone. A
// program asked to end (SIGTERM, SIGINT) without a handler of its own
// removes its folders as it ends (pf/PendingRemovals.h).

#include <QString>

class VXPrivateTemporaryFolder {
public:
    // Raises a VXZipException (cause Writing) when the folder cannot be made.
    VXPrivateTemporaryFolder();
    ~VXPrivateTemporaryFolder();
    VXPrivateTemporaryFolder(const VXPrivateTemporaryFolder&) = delete;
    VXPrivateTemporaryFolder& operator=(const VXPrivateTemporaryFolder&) = delete;

    const QString& path() const { return path_; }
    QString item(const QString& name) const { return path_ + QLatin1Char('/') + name; }

    // Removes the folders that dead processes left in the temporary folder.
    static void removeAbandoned();
    // The name prefix of a process's folders.
    static QString prefixForProcess(qint64 pid);

private:
    QString path_;
    int lock_ = -1;
    int pendingSlot_ = -1;   // where the ending program finds it
};
