#pragma once
// The gallery's page of menu buttons, the style combo, the paged picker and
// the image well; and the drag source that stands for another program
// dropping a file on the well.

#include "ui/controls/tools/gallery/GalleryReport.h"

#include <QString>

#include <memory>

class ControlsPage {
public:
    virtual ~ControlsPage() = default;
    // Shows the page and reports where its controls stand, then "ready".
    virtual void show() = 0;
};

std::unique_ptr<ControlsPage> makeControlsPage(GalleryReport& report, bool rtl);
// A window whose press drags the file's URL, as a file manager does.
std::unique_ptr<ControlsPage> makeDragSourcePage(GalleryReport& report, const QString& path);
