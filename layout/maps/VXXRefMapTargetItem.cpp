/*
 * Keeps a target's rendering in two forms, an owning object reference and a cast interface
 * pointer, and words the description by whether that pointer is set.
 */
#include "layout/maps/VXXRefMapTargetItem.h"

#include "foundation/logging/VXLog.h"

void VXXRefMapTargetItem::setRendering(pf::Object* rendering)
{
    if (rendering_)
        VXLog_imp(1, "VXXRefMapTargetItem: setRendering called while rendering is already set");
    renderingObject_ = pf::Ref<pf::Object>(rendering);
    // The cast gives null for an object without the interface, and the item then still counts as
    // virtual.
    rendering_ = dynamic_cast<VXXRefTargetRendering*>(rendering);
}

QString VXXRefMapTargetItem::description() const
{
    if (!rendering_)
        return QStringLiteral("%1 Virtual").arg(QString::fromLatin1(className()));
    const pf::Object* info = kimboaInfo();
    return QStringLiteral("%1 Kimboa Info: %2")
        .arg(QString::fromLatin1(className()), info ? info->description() : QStringLiteral("-"));
}
