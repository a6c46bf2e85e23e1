#pragma once
// The page of the picker buttons: a stroke, a row colour alternation and a
// fill, each opening its popover of the colour table; the page applies what they
// send, as an inspector does, and reports the value that results.

#include "controls/tools/gallery/GalleryPages.h"

std::unique_ptr<GalleryPage> makeGalleryPickersPage(GalleryReport& report, const GalleryPageOptions& options);
