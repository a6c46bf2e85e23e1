#pragma once
// The page of the font and paragraph controls: the family popup with the
// face popup that follows it, and the paragraph alignment control. The page
// reports each choice as an inspector would receive it.

#include "controls/tools/gallery/GalleryPages.h"

std::unique_ptr<GalleryPage> makeGalleryFontsPage(GalleryReport& report, const GalleryPageOptions& options);
