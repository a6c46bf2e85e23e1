#pragma once
// The page of the static text view: a citation set by the layout engine in
// a scroll view, with a context menu built from action items, a double
// click the page reports and a drag of the citation's text.

#include "controls/tools/gallery/GalleryPages.h"

std::unique_ptr<GalleryPage> makeGalleryStaticTextPage(GalleryReport& report, const GalleryPageOptions& options);
