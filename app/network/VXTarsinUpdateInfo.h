#pragma once
// One update description: the "update-info" file the update address answers,
// naming the newest build, the page of its release notes and where it can be
// had. Only element names and text count; attributes are ignored, the
// children's order is free, a repeated child overrides the earlier one.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

// One place the offered build can be had from.
struct VXUpdateURL {
    QString urlName;
    QUrl url;
};

// The largest answer read; a longer one fails the check unread.
constexpr qint64 VXUpdateInfoSizeLimit = 256 * 1024;

class VXTarsinUpdateInfo {
public:
    QString fullVersion;
    QUrl infoURL;
    // Kept as written; needed for a complete description, never shown.
    std::optional<QString> upgradePrice;
    QString systemVersionString;
    double systemVersion = 0;
    std::optional<std::vector<VXUpdateURL>> downloadURLs;
    // Seconds since 1970; 0 when the date is missing or unreadable.
    double buildDateTimeStamp = 0;

    void clear() { *this = VXTarsinUpdateInfo(); }
    // Reads one update-info file in place of what was held; answers whether
    // it parsed, ends in "update-info" and gives a complete description.
    bool readFromData(const QByteArray& data);
    // A version, a positive date, a release page, a price and a mirror.
    bool isComplete() const;
    // Whether the offered build is newer than the running one.
    bool isActuallyAnUpdate() const;
};

// "2026-12-31" or "2026-12-31T10:00:00Z" (UTC when no zone is given) as
// seconds since 1970; 0 for any other text.
double VXUpdateBuildDateSeconds(const QString& text);
