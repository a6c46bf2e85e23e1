#pragma once
// The pictures and text boxes of a book's pages: each object the XHTML
// writer meets is registered here and gets the element that shows it (an
// "img" of a file in the book's "images" folder, or a "div" holding a text
// box's text) with its CSS. Pictures are numbered from 1 in the order met
// (text boxes count too) and rendered at the chosen resolution into PNG or
// JPEG data; a picture whose data does not decode renders as the frame the
// page shows, never as the bytes it came with. Objects registered since the
// current paragraph began are pending: those not in the line are written
// before their paragraph.

#include "web/css/VXCSSDeclarations.h"

#include "foundation/xml/VXXMLWriterElement.h"
#include "structures/objects/VXGraphicObject.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class VXInlineImage;
class VXTextBox;

// The largest side a rendered picture has, in pixels: a frame that would
// need more at the chosen resolution is rendered at a lower one.
inline constexpr int VXPXMaximumRenderedImageSide = 4096;

class VXPXGraphicObjectExporterImageInfo {
public:
    VXPXGraphicObjectExporterImageInfo(pf::Ref<VXGraphicObject> object, bool isImage, uint64_t imageIndex, int32_t format,
                                       uint64_t resolution);

    VXGraphicObject* object() const { return object_.get(); }
    bool isImage() const { return isImage_; }
    bool isExternalResource() const { return isImage_; }
    VXInlineImage* inlineImage() const;
    VXTextBox* textBox() const;
    uint64_t imageIndex() const { return imageIndex_; }
    int32_t format() const { return format_; }
    uint64_t resolution() const { return resolution_; }

    // Whether the object sits in the line (no wrapping).
    bool emitInline() const;
    QString pathExtension() const;   // "jpeg", "png", or empty
    QString identification() const;  // "i-N": the manifest's name of the picture
    QString resourceURL() const;     // "images/image_N.png"
    // The rendered picture; empty for a text box or a picture that cannot
    // be drawn.
    QByteArray resourceData() const;
    // The size in pixels the picture renders at.
    void renderedPixelSize(int* width, int* height) const;

    VXCSSDeclarations cssStyleDictionary() const;
    // An "img" for a picture, a "div" holding the contents for a text box.
    pf::Ref<VXXMLWriterElement> elementWithContents(const pf::Object* contents) const;

private:
    pf::Ref<VXGraphicObject> object_;
    bool isImage_;
    uint64_t imageIndex_;
    int32_t format_;
    uint64_t resolution_;
};

class VXPXGraphicObjectExporter {
public:
    VXPXGraphicObjectExporter(int32_t format, uint64_t resolution) : format_(format), resolution_(resolution) {}

    // Registers the object (every call makes a new info) and answers it.
    VXPXGraphicObjectExporterImageInfo* graphicObjectInfoForGraphicObject(VXGraphicObject* object);
    const std::vector<std::unique_ptr<VXPXGraphicObjectExporterImageInfo>>& objectInfos() const { return infos_; }
    void clearPendingObjects() { pendingMarker_ = infos_.size(); }
    // The infos registered since the marker; empty when there are none.
    std::vector<VXPXGraphicObjectExporterImageInfo*> pendingObjects() const;

private:
    int32_t format_;
    uint64_t resolution_;
    std::vector<std::unique_ptr<VXPXGraphicObjectExporterImageInfo>> infos_;
    size_t pendingMarker_ = 0;
};
