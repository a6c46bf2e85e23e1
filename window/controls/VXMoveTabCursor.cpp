/*
 * Loads the pointer's bitmap on first use and sets it on views. A failed load is kept too, so
 * views then get the resize cursor for the rest of the run.
 */
#include "window/controls/VXMoveTabCursor.h"

#include "controls/images/VXControlImage.h"

const VXMoveTabCursor& VXMoveTabCursor::moveTabCursor()
{
    static const VXMoveTabCursor cursor = [] {
        VXMoveTabCursor made;
        if (auto image = VXControlImage::named(QStringLiteral("tab_cursor_move")))
            made.bitmap = image->bitmapAtScale(kScale);
        return made;
    }();
    return cursor;
}

void VXMoveTabCursor::setOnView(pf::ui::View& view) const
{
    if (bitmap)
        view.setImageCursor(*bitmap, kScale, hotSpot);
    else
        view.setCursor(pf::ui::Cursor::ResizeLeftRight);
}
