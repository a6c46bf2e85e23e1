#pragma once
// Putting a newly written file or folder in the place of an old one so that
// the place holds one of the two, whole, whenever the writer dies, and
// clearing up after writers that did die.
//
// The new item is written into a hidden sibling ".tarsin-save-<tag>-<random>"
// (the tag is a hash of the target's name, so leftovers can be told apart per
// target) and is held under an advisory lock (flock) while it is written. It
// then replaces the target in one step: a rename, or for folders an atomic
// exchange of the two names. Where the file system has no exchange, the old
// item is first moved aside to ".tarsin-old-<tag>-<random>" (locked as well).
// A sibling whose lock can be taken belongs to a writer that died; the next
// read or write of the target clears such leftovers up.

#include "pf/Error.h"

#include <QByteArray>
#include <QString>

namespace pf {

// The real place of a path: links at its last component are followed, so
// that a document saved through a symbolic link replaces the link's target
// and the link stays.
struct ItemPlace {
    QString path;       // absolute and clean
    QString parent;     // the folder that holds it
    QByteArray name;    // its name in that folder, as the file system has it
};
bool resolveItemPlace(const QString& path, ItemPlace* place, Ref<Error>* outError);

// A new, unguessable name for the temporary sibling of a target.
QByteArray temporarySiblingName(const QByteArray& target);

// Takes the advisory lock that marks a sibling as in use by this process;
// false when another process holds it.
bool lockItem(int fd);

// Clears up what writers of the target that died left behind. When the
// target is missing and an old item that was moved aside survives, it is put
// back (a save that died before its new item was in place leaves the document
// as it was); every other leftover is deleted once the target exists.
// Siblings locked by a live writer are left alone. Nothing here fails loudly:
// what cannot be cleared now is cleared another time.
void recoverInterruptedSaves(int parentfd, const ItemPlace& place);

// The same before a regular file is written over a regular file or nothing.
// A folder of more than about a thousand entries (a library of fifty
// thousand snippets) is not listed for every file written into it, which
// would make filling it quadratic: it is listed once a process, targets that
// had leftovers then are cleared up as above when next written, and
// leftovers of writers that die later wait for the next process or for a
// read. A file is replaced by one rename, so what such a writer leaves is
// only its unfinished temporary, never the document. Smaller folders are
// listed every time.
void recoverInterruptedSavesOfFile(int parentfd, const ItemPlace& place);

// Replaces the target by the finished temporary sibling, as the file's
// comment says. On success the old item is gone; on failure the target is as
// it was and the temporary sibling still holds the new tree.
bool replaceWithTemporary(int parentfd, const QByteArray& temporary, const ItemPlace& place, bool isDirectory,
                          Ref<Error>* outError);

void removeTree(const QString& path);

// The seams of pf/FileWrapperTesting.h, as the code reads them.
void reportSaveStep(const char* step);
int listingFailureForTesting();

} // namespace pf
