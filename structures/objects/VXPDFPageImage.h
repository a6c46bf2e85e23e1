#pragma once
// The first page of a PDF (an equation, a figure) as an image, read and
// drawn in process by poppler, the PDF library of the platform. Equations
// are stored as PDF, so a document may hold hundreds of such pages; drawing
// each in a process of its own cost tens of milliseconds apiece. The page
// is kept as the PDF and drawn at the resolution of the bitmap it is drawn
// into, so it stays sharp at any size. Its size in points is the page's
// crop box, turned by the page's rotation, exactly, not rounded to pixels.

#include "attributes/values/VXImageDecoding.h"

#include <QByteArray>
#include <QString>

#include <memory>

class VXPDFPageImage : public VXImage {
public:
    // The first page of the PDF `data`; nothing, with the reason in
    // `error`, when the data are no PDF, hold no page, or the page is empty
    // or larger than the pixel bound at one pixel a point.
    static pf::Ref<VXImage> imageWithData(const QByteArray& data, QString* error);

    ~VXPDFPageImage() override;
    pf::Size size() const override { return size_; }
    pf::Size pixelSize() const override;
    bool isBitmap() const override { return false; }
    bool drawIntoBitmap(VXBitmapImageRep* bitmap) const override;
    const char* className() const override { return "VXPDFPageImage"; }

    struct Page;   // poppler's document and page, kept out of this header
    VXPDFPageImage(std::unique_ptr<Page> page, pf::Size size);

private:
    std::unique_ptr<Page> page_;
    pf::Size size_;
};
