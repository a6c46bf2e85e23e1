/*
 * Turns four-part version strings into single numbers for comparing and into text for display.
 * Each public function first goes through splitVersion, whose failure gives 0 or "?"; the numbers
 * are then built from clamped parts, so that even absurd input cannot overflow.
 */
#include "app/network/VXUpdateVersion.h"

#include "foundation/logging/VXLog.h"
#include "attributes/interface/VXLocalization.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace {

// A part's value is its leading decimal digits (0 when there are none).
int64_t partValue(const QString& part)
{
    int64_t value = 0;
    for (QChar c : part) {
        if (c < u'0' || c > u'9')
            break;
        // Saturates rather than overflowing on an absurd part.
        if (value > (INT64_MAX - 9) / 10)
            return INT64_MAX / 4;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool splitVersion(const QString& version, QStringList* parts)
{
    *parts = version.split(u'.');
    if (parts->size() == 4)
        return true;
    VXLog_imp(1, "version string without four parts: %@", version);
    return false;
}

int64_t basicNumber(const QStringList& parts)
{
    // Each scaled part stays within an eighth of the range, so the three here and the build part
    // added later reach at most half of it.
    const int64_t limit = INT64_MAX / 8;
    const int64_t major = std::min(partValue(parts[0]), limit / 1000000);
    const int64_t minor = std::min(partValue(parts[1]), limit / 10000);
    const int64_t patch = std::min(partValue(parts[2]), limit / 100);
    // 6.8.1 gives 6080100. The steps leave two digits each for minor and patch, so 6.8.100 equals
    // 6.9.0.
    return major * 1000000 + minor * 10000 + patch * 100;
}

} // namespace

int64_t VXBasicVersionNumberValue(const QString& version)
{
    QStringList parts;
    return splitVersion(version, &parts) ? basicNumber(parts) : 0;
}

int64_t VXFullVersionNumberValue(const QString& version)
{
    QStringList parts;
    if (!splitVersion(version, &parts))
        return 0;
    return basicNumber(parts) + std::min(partValue(parts[3]), INT64_MAX / 8);
}

QString VXLocalizedBasicVersionString(const QString& version)
{
    QStringList parts;
    if (!splitVersion(version, &parts))
        return QStringLiteral("?");
    parts.removeLast();
    // Stops at the first part from the end that is not zero, so 6.0.1 keeps its inner zero.
    while (!parts.isEmpty() && partValue(parts.last()) == 0)
        parts.removeLast();
    return parts.join(u'.');
}

QString VXLocalizedFullVersionString(const QString& version)
{
    QStringList parts;
    if (!splitVersion(version, &parts))
        return QStringLiteral("?");
    return VXLocalizedStringWithFormat("%@ (Build %@)", VXLocalizedBasicVersionString(version), parts[3]);
}
