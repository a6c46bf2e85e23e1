#pragma once
// Copy and paste of a selected graphic object, shared by the inline and the
// floating element editor: what a pasteboard's content makes of the
// selected object, and the object written to a pasteboard.
//
// An image takes an image copied in this program whole, or the picture of
// an image file, an image type or archived image data in place of its own
// picture (keeping its settings); a text box takes a text box copied in this
// program. Anything else is refused.

#include "text-editing/pasteboard/VXPasteboard.h"

#include "attributes/values/VXImageData.h"
#include "structures/objects/VXGraphicObject.h"

// The program's pasteboard as the image readers read it.
class VXPasteboardImageReading : public VXImagePasteboardReading {
public:
    explicit VXPasteboardImageReading(const VXPasteboard* pasteboard) : pasteboard_(pasteboard) {}
    bool offersType(const QString& type) const override;
    QByteArray dataForType(const QString& type) const override;
    QStringList fileNames() const override;

private:
    const VXPasteboard* pasteboard_;
};

struct VXPastedGraphicObject {
    pf::Ref<VXGraphicObject> object;
    // True for a whole object copied in this program (it then takes the
    // selected object's wrap); false for new picture data in the selected
    // image.
    bool wholeObject = false;
};

// What the pasteboard makes of the selected object; none when it offers
// nothing that fits. The picture is fitted within the limiting size.
VXPastedGraphicObject VXPastedGraphicObjectForObject(const VXImagePasteboardReading* pasteboard,
                                                     const VXGraphicObject* selected, pf::Size limitingSize);
// Writes the object (an image with its best picture data beside it).
void VXCopyGraphicObjectToPasteboard(const VXGraphicObject* object, VXPasteboard* pasteboard);
