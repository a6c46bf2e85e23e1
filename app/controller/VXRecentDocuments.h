#pragma once
// The documents opened lately, newest first, kept in the user defaults so
// that the next run offers them too. Files that are gone are left out.

#include <QString>
#include <QStringList>

class VXRecentDocuments {
public:
    static constexpr int kMaximumCount = 10;
    static const QString kDefaultsKey;

    static QStringList paths();
    static void noteOpened(const QString& path);
    static void clear();
};
