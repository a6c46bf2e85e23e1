#pragma once
// The names library files are given. A name can come from a file someone
// else made (a template's name, a snippet set's identifier), so it becomes a
// file name only when it cannot reach outside its folder: no "/", no NUL or
// other control character, not "." or "..", no leading dot (which would also
// hide it, and our own temporary siblings start so), at most
// VXAssetNameMaxBytes bytes in UTF-8. Anything else is replaced by a
// generated name.

#include <QString>

inline constexpr int VXAssetNameMaxBytes = 200;

bool VXAssetNameIsSafe(const QString& name);

// The candidate when it is safe; otherwise "item-<hash of the candidate>"
// with the extension, so the same outside name always maps to the same file.
QString VXAssetSafeName(const QString& candidate, const QString& extension);

// Whether the path, with every symbolic link in it resolved, lies inside the
// root (resolved the same way). A path that does not exist yet is judged by
// its folder.
bool VXAssetPathLiesWithin(const QString& path, const QString& root);

// Our own writers' hidden temporary siblings, never listed as library items.
bool VXAssetIsTemporarySibling(const QString& name);
