/*
 * Decides whether a reference's text depends on its own place, and describes the item with its
 * info.
 */
#include "layout/maps/VXXRefMapReferenceItem.h"

bool VXXRefMapReferenceItem::isRelative() const
{
    // A missing reference or format counts as not relative.
    const VXReference* shown = reference();
    return shown && shown->format() && shown->format()->hasRelativeElements();
}

QString VXXRefMapReferenceItem::description() const
{
    const pf::Object* info = kimboaInfo();
    return QStringLiteral("%1 Kimboa Info: %2")
        .arg(QString::fromLatin1(className()), info ? info->description() : QStringLiteral("-"));
}
