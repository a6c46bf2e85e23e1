#pragma once
// What the gallery tells whoever drives it: one line per event in a file,
// flushed as it happens, so a test can wait for it.

#include "pf/Geometry.h"

#include <QString>

#include <cstdio>

class GalleryReport {
public:
    explicit GalleryReport(const QString& path);
    ~GalleryReport();
    void line(const QString& text);
    // A control's frame in screen coordinates (y growing upwards).
    void frame(const QString& name, const pf::Rect& screenRect);

private:
    FILE* file_ = nullptr;
};
