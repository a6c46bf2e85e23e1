#pragma once
// The gallery's further pages: each a window of its own, opened instead of
// the main page by `tarsin-gallery --page NAME` (`--drag-source FILE` is the
// page "dragsource" of that file).

#include "controls/tools/gallery/GalleryReport.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class GalleryPage {
public:
    virtual ~GalleryPage() = default;
    // Shows the page and reports the frames a test needs, then "ready".
    virtual void show() = 0;
};

// What the command line says to a page: the direction, and the file of a
// page that shows one.
struct GalleryPageOptions {
    bool rtl = false;
    QString file;
};

struct GalleryPageEntry {
    const char* name;
    std::function<std::unique_ptr<GalleryPage>(GalleryReport& report, const GalleryPageOptions& options)> make;
};

const std::vector<GalleryPageEntry>& galleryPages();
