#pragma once
// Our thumbnailer, the program the desktop's file managers run for the
// small pictures of our documents; the welcome window runs it too, so that
// its pictures are the ones the desktop shows.

#include "attributes/values/VXImageDecoding.h"

#include <QString>

class VXThumbnailerProgram {
public:
    // Beside this program (installed together), in the build tree it was
    // built in, or on the PATH; empty when there is none.
    static QString path();
    // The picture in a PNG file the thumbnailer wrote; none when it cannot
    // be read.
    static pf::Ref<VXImage> readThumbnail(const QString& pngPath);
    // Device pixels a point on the main screen.
    static double screenScale();
};
