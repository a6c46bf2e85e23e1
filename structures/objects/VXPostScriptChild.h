#pragma once
// Draws a PostScript program (an EPS) with Ghostscript's library in a forked
// child process, because the program may do anything a program can: the
// child runs with no file access (SAFER), a CPU limit, a wall-clock deadline,
// a heap limit of the interpreter and an address-space limit a little above
// what the largest allowed raster and the interpreter need, and a private
// temporary folder that the parent removes however the child ends (stopped
// at its deadline, it cannot clean up after itself). The page comes back as
// PNG on a pipe and is read only up to a given length.

#include "attributes/values/VXImageDecoding.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

class VXPostScriptChild {
public:
    // The PNG of the EPS program's page, drawn at one pixel a point and
    // cropped to its bounding box; nothing, with the reason in `error`, when
    // the program fails, runs too long, takes too much memory or its PNG
    // grows past `outputLimit` bytes.
    static std::optional<QByteArray> pngOfEPSPage(const QByteArray& program, int64_t outputLimit, QString* error);

    // How long a program may run (wall clock, and CPU rounded up to whole
    // seconds). Tests shorten it so that a program that never ends does not
    // hold them up for the full time.
    static std::chrono::milliseconds timeLimit();
    static void setTimeLimit(std::chrono::milliseconds limit);
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{10000};

    // The heap the interpreter may take (its own allocation limit, which
    // makes a program that allocates without end fail with a memory error):
    // a raster at the pixel bound, since Ghostscript may keep a whole page
    // in memory, and 128 MiB for the interpreter and its fonts (it needs
    // under 100 MiB in all for a page at the bound, drawn in bands).
    static constexpr int64_t kInterpreterHeapLimit = VXImageMaximumPixelCount * 4 + (int64_t(128) << 20);
    // The address space the child may take beyond what it inherits from the
    // parent: the interpreter's heap and room for what it allocates outside
    // it (the PNG encoder, FreeType) and the libraries it maps.
    static constexpr int64_t kMemoryAllowance = kInterpreterHeapLimit + (int64_t(256) << 20);
};
