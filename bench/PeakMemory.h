#pragma once
// Peak resident memory of one measured step of a benchmark: reset the
// process's high-water mark, note the resident size, run the step, and read
// how far the high-water mark rose above it.

#include <QByteArray>
#include <QFile>

#include <malloc.h>

#include <cstdio>
#include <cstring>

// A field of /proc/self/status ("VmRSS:", "VmHWM:") in KiB; 0 when unreadable.
inline long benchMemoryStatusKB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
    return 0;
}

// Starts a measurement; answers the resident size to measure from. Freed
// heap is given back first, so that a repeated step is not measured inside
// the memory its previous run left free.
inline long benchStartPeakMeasurement()
{
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    return benchMemoryStatusKB("VmRSS:");
}

// KiB the high-water mark rose above the start.
inline long benchPeakAboveKB(long startKB)
{
    return benchMemoryStatusKB("VmHWM:") - startKB;
}
