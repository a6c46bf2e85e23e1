#pragma once
// The page of the list views: a new table view of 100,000 rows that
// selects, moves by keys and by typed names, edits a name in place and
// reorders rows by dragging; the simple list with checkmarks and images;
// and, as a page of its own for a second process, a drop target that
// reports what another program's drag carried.

#include "controls/tools/gallery/GalleryPages.h"

std::unique_ptr<GalleryPage> makeGalleryTablePage(GalleryReport& report, const GalleryPageOptions& options);
std::unique_ptr<GalleryPage> makeGalleryDropTargetPage(GalleryReport& report, const GalleryPageOptions& options);
