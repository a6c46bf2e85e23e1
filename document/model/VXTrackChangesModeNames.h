#pragma once
// The names the document file gives the track-changes modes.

#include <QString>

#include <cstdint>

// "off", "on" and "paused" for 0, 1 and 2; empty for any other value.
QString stringWithTrackChangesMode(int32_t mode);
// 1 for "on", 2 for "paused"; any other string, "off" included, is logged as
// an error and gives 0 (a document only stores the mode while tracking).
int32_t trackChangesModeValue(const QString& name);
