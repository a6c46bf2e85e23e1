#pragma once
// The gallery's further pages: each a window of its own, opened instead of
// the main page by `tarsin-gallery --page NAME`.

#include "ui/controls/tools/gallery/GalleryReport.h"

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

struct GalleryPageEntry {
    const char* name;
    std::function<std::unique_ptr<GalleryPage>(GalleryReport& report, bool rtl)> make;
};

const std::vector<GalleryPageEntry>& galleryPages();
