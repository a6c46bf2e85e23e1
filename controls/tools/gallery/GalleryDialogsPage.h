#pragma once
// The page of the small dialogs: Sort…, Insert Date… and Add Rows or
// Columns… each open from a button and report what they handed back.

#include "controls/tools/gallery/GalleryPages.h"

std::unique_ptr<GalleryPage> makeGalleryDialogsPage(GalleryReport& report, const GalleryPageOptions& options);
