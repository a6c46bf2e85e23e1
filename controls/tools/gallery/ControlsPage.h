#pragma once
// The gallery's page of menu buttons, the style combo, the paged picker and
// the image well; and the drag source that stands for another program
// dropping a file on the well.

#include "controls/tools/gallery/GalleryPages.h"

std::unique_ptr<GalleryPage> makeControlsPage(GalleryReport& report, const GalleryPageOptions& options);
// A window whose press drags the file's URL, as a file manager does.
std::unique_ptr<GalleryPage> makeDragSourcePage(GalleryReport& report, const GalleryPageOptions& options);
