#pragma once
// Decoded images and the seam to the decoders. Image bytes are kept as they
// came (VXImageData); turning them into pixels needs image libraries that
// stand above the attribute values, so a codec registered at start-up does
// it. Until one is registered every image is the missing-image placeholder.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The most pixels a decoded or drawn raster may have (4 bytes each: 256 MiB).
inline constexpr int64_t VXImageMaximumPixelCount = int64_t(1) << 26;
// The longest side of a raster: the longest Cairo draws from or into. Its
// surfaces may be 32,767 pixels a side, but one that long already draws
// nothing, and a longer one is a surface in error.
inline constexpr int64_t VXImageMaximumPixelSide = 32766;

// A raster of 8-bit premultiplied ARGB pixels in native byte order (one
// 32-bit word per pixel, rows without padding), with the size in points it
// stands for.
class VXBitmapImageRep : public pf::Object {
public:
    // Transparent pixels; none when the size is empty or too large.
    static pf::Ref<VXBitmapImageRep> transparentBitmapWithPixelsWideHigh(int64_t pixelsWide, int64_t pixelsHigh,
                                                                         pf::Size size);
    VXBitmapImageRep(int pixelsWide, int pixelsHigh, pf::Size size);
    int pixelsWide() const { return pixelsWide_; }
    int pixelsHigh() const { return pixelsHigh_; }
    int bytesPerRow() const { return pixelsWide_ * 4; }
    pf::Size size() const { return size_; }
    void setSize(pf::Size size) { size_ = size; }
    uint8_t* bitmapData() { return reinterpret_cast<uint8_t*>(pixels_.data()); }
    const uint8_t* bitmapData() const { return reinterpret_cast<const uint8_t*>(pixels_.constData()); }
    // The pixel at (x, y) from the top left, as 0xAARRGGBB.
    uint32_t pixelAt(int x, int y) const;
    const char* className() const override { return "VXBitmapImageRep"; }

private:
    int pixelsWide_;
    int pixelsHigh_;
    pf::Size size_;
    QByteArray pixels_;
};

// A decoded image: a raster, or a page of vector data drawn on demand.
class VXImage : public pf::Object {
public:
    // Size in points.
    virtual pf::Size size() const = 0;
    // The pixel size of the decoded raster; a vector image answers its size
    // in points, rounded.
    virtual pf::Size pixelSize() const = 0;
    // Whether the image is a raster (as opposed to vector data).
    virtual bool isBitmap() const = 0;
    // Draws the whole image into the bitmap's whole pixel rectangle, over
    // what is there; false when it could not be drawn.
    virtual bool drawIntoBitmap(VXBitmapImageRep* bitmap) const = 0;
    virtual bool isMissingImage() const { return false; }
    const char* className() const override { return "VXImage"; }
};

// The shared placeholder for image bytes that are missing or cannot be
// decoded: a grey frame with a cross, 32 × 32 points.
class VXMissingImage : public VXImage {
public:
    static VXMissingImage* missingImage();
    pf::Size size() const override { return {32, 32}; }
    pf::Size pixelSize() const override { return {32, 32}; }
    bool isBitmap() const override { return true; }
    bool drawIntoBitmap(VXBitmapImageRep* bitmap) const override;
    bool isMissingImage() const override { return true; }
    const char* className() const override { return "VXMissingImage"; }
};

// Decodes and encodes image bytes.
class VXImageCodec {
public:
    virtual ~VXImageCodec() = default;
    // The image of the bytes of a file of that type (extension in any
    // case); none, with a reason, when they cannot be decoded.
    virtual pf::Ref<VXImage> imageWithDataExtension(const QByteArray& data, const QString& extension,
                                                    QString* error) const = 0;
    // The bitmap in a file format: "png", "jpeg" (quality 0 to 1) or "tiff";
    // empty when it cannot be written.
    virtual QByteArray dataWithBitmapFormatQuality(const VXBitmapImageRep* bitmap, const QString& format,
                                                   double quality) const = 0;

    // The registered codec, or none.
    static const VXImageCodec* shared();
    // Installs the codec for the whole process (not owned); none removes it.
    static void registerShared(const VXImageCodec* codec);
};
