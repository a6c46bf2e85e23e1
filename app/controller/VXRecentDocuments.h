#pragma once
// The documents opened lately, newest first, kept in the user defaults so
// that the next run offers them too, with the moment each was last opened.
// Files that are gone are left out.

#include <QDateTime>
#include <QString>
#include <QStringList>

class VXRecentDocuments {
public:
    static constexpr int kMaximumCount = 10;
    static const QString kDefaultsKey;

    // When each recent document was last opened (seconds since 1970, by
    // path); entries of documents no longer recent go at the next write.
    static const QString kLastOpenedDatesKey;

    static QStringList paths();
    static void noteOpened(const QString& path);
    static void clear();
    // The recorded moment; else the file's last change; else now.
    static QDateTime lastOpenedDate(const QString& path);
};
