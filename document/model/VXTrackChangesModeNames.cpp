/*
 * Converts the track-changes mode between its number and its stored name through one table indexed
 * by the mode, so the order of the entries fixes the mapping in both directions.
 */
#include "document/model/VXTrackChangesModeNames.h"

#include "foundation/logging/VXLog.h"

namespace {
const QString kTrackChangesModeNames[] = {QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("paused")};
}

QString stringWithTrackChangesMode(int32_t mode)
{
    return mode >= 0 && mode <= 2 ? kTrackChangesModeNames[mode] : QString(QStringLiteral(""));
}

int32_t trackChangesModeValue(const QString& name)
{
    for (int32_t mode = 1; mode <= 2; ++mode)
        if (name == kTrackChangesModeNames[mode])
            return mode;
    VXLog_imp(1, "trackChangesModeValue couln't find mode for string: %@", name);
    return 0;
}
