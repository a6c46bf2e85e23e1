/*
 * Gathers the page factories into one table, so that a page can be found by its name and made on
 * demand.
 */
#include "controls/tools/gallery/GalleryPages.h"

#include "controls/tools/gallery/ControlsPage.h"
#include "controls/tools/gallery/GalleryDialogsPage.h"
#include "controls/tools/gallery/GalleryFontsPage.h"
#include "controls/tools/gallery/GalleryPickersPage.h"
#include "controls/tools/gallery/GalleryStaticTextPage.h"
#include "controls/tools/gallery/GalleryTablePage.h"

const std::vector<GalleryPageEntry>& galleryPages()
{
    // Built on the first call and kept until the program ends, so a caller may hold on to the
    // reference.
    static const std::vector<GalleryPageEntry> pages = {
        {"controls", makeControlsPage},
        {"dragsource", makeDragSourcePage},
        {"dialogs", makeGalleryDialogsPage},
        {"table", makeGalleryTablePage},
        {"droptarget", makeGalleryDropTargetPage},
        {"pickers", makeGalleryPickersPage},
        {"statictext", makeGalleryStaticTextPage},
        {"fonts", makeGalleryFontsPage},
    };
    return pages;
}
