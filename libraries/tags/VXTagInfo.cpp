/*
 * Holds one tag's value and icon, reads the icon from the tag store on demand, and keeps edits in
 * memory until saveTag writes them. Two flags record separately whether the value or the image has
 * changed, so a save writes only what is new. Built-in tags take their icon by value and custom
 * tags by identification, and saving or deleting a built-in tag throws. Deleting invalidates the
 * object, after which its setters, saveTag and deleteTag do nothing and tagImage gives null.
 */
#include "libraries/tags/VXTagInfo.h"

#include "libraries/tags/VXTagManager.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/NotificationCenter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Does not return, so saveTag and deleteTag go no further for a built-in tag.
void raiseForBuiltIn(const char* reason)
{
    throw pf::Exception(QStringLiteral("NSInternalInconsistencyException"), QString::fromLatin1(reason));
}

// A stored icon has twice the pixels of the points it stands for, so that it
// is sharp on a screen of double density: it is shown at half its pixel size.
class VXTagIconImage : public VXImage {
public:
    // The image must not be null, as every method passes straight through to it.
    explicit VXTagIconImage(pf::Ref<VXImage> image) : image_(std::move(image)) {}
    pf::Size size() const override
    {
        // Only the size in points is halved: an icon of 64 by 64 pixels reports 32 by 32 here and
        // still 64 by 64 from pixelSize().
        const pf::Size pixels = image_->pixelSize();
        return {pixels.width / 2, pixels.height / 2};
    }
    pf::Size pixelSize() const override { return image_->pixelSize(); }
    bool isBitmap() const override { return image_->isBitmap(); }
    bool drawIntoBitmap(VXBitmapImageRep* bitmap) const override { return image_->drawIntoBitmap(bitmap); }
    bool isMissingImage() const override { return image_->isMissingImage(); }
    const char* className() const override { return "VXTagIconImage"; }

private:
    pf::Ref<VXImage> image_;
};

} // namespace

pf::Ref<VXTagInfo> VXTagInfo::initWithIdentificationTagValueBuiltIn(const QString& identification, const QString& value,
                                                                     bool builtIn)
{
    return pf::make<VXTagInfo>(identification, value, builtIn);
}

pf::Ref<VXTagInfo> VXTagInfo::init()
{
    auto info = pf::make<VXTagInfo>(generateUUIDWithFormat("TI-%@"), QString(), false);
    // Both flags start set so that the first save stores the tag even if its value was never
    // edited. With no image chosen, saveTag skips the image part.
    info->valueChanged_ = true;
    info->imageChanged_ = true;
    return info;
}

void VXTagInfo::setTagValue(const QString& value)
{
    if (!valid_ || value == value_)
        return;
    value_ = value;
    valueChanged_ = true;
}

VXImage* VXTagInfo::tagImage()
{
    if (!valid_)
        return nullptr;
    // The flag, not the pointer, tells whether the lookup was done, so a tag without an icon is
    // not looked up again on each call.
    if (!imageLoaded_) {
        pf::Ref<VXImage> stored = builtIn_ ? VXTagManager::builtInTagImageForTagValue(value_)
                                           : VXTagManager::sharedManager()->customTagImageForTagIdentification(identification_);
        if (stored)
            image_ = pf::make<VXTagIconImage>(std::move(stored));
        imageLoaded_ = true;
    }
    return image_.get();
}

bool VXTagInfo::hasValidImage() const
{
    // Built-in tags count as having an icon without a lookup.
    return builtIn_ || VXTagManager::sharedManager()->hasCustomTagImageForTagIdentification(identification_);
}

pf::Ref<VXBitmapImageRep> VXTagInfo::cropAndResizeImage(const VXImage* image)
{
    const pf::Size pixels = image ? image->pixelSize() : pf::Size{0, 0};
    if (pixels.width < 1 || pixels.height < 1)
        return nullptr;
    // Scaled so that it covers the square, then the middle cut out.
    const double scale = std::max(kImageSide / pixels.width, kImageSide / pixels.height);
    // The lower limit guards against rounding, so the offsets below cannot go negative. For 400 by
    // 200 pixels and a side S, the scale is S/200, the scaled bitmap is 2S by S, and S/2 columns
    // are cut from the left.
    const int64_t wide = std::max<int64_t>(kImageSide, std::llround(pixels.width * scale));
    const int64_t high = std::max<int64_t>(kImageSide, std::llround(pixels.height * scale));
    auto scaled = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(wide, high, pf::Size{double(wide), double(high)});
    auto square = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(kImageSide, kImageSide,
                                                                        pf::Size{double(kImageSide), double(kImageSide)});
    if (!scaled || !square || !image->drawIntoBitmap(scaled.get()))
        return nullptr;
    const int64_t left = (wide - kImageSide) / 2;
    const int64_t top = (high - kImageSide) / 2;
    // Copied row by row because the two bitmaps have different row lengths. The left offset is in
    // pixels of four bytes each.
    for (int row = 0; row < kImageSide; ++row)
        std::memcpy(square->bitmapData() + row * square->bytesPerRow(),
                    scaled->bitmapData() + (top + row) * scaled->bytesPerRow() + left * 4, size_t(square->bytesPerRow()));
    return square;
}

void VXTagInfo::setTagImage(const VXImage* image)
{
    if (!valid_)
        return;
    const VXImageCodec* codec = VXImageCodec::shared();
    auto square = cropAndResizeImage(image);
    // Without a codec or a square the data stays empty, and the next step then does not touch the
    // codec. Decoding the PNG again proves it readable before anything is replaced, so a failure
    // leaves the old icon and flags as they were.
    QByteArray png = square && codec ? codec->dataWithBitmapFormatQuality(square.get(), QStringLiteral("png"), 1) : QByteArray();
    QString error;
    pf::Ref<VXImage> decoded = png.isEmpty() ? nullptr : codec->imageWithDataExtension(png, QStringLiteral("png"), &error);
    if (!decoded) {
        VXLog_imp(1, "%s failed to square the image for tag %s", __PRETTY_FUNCTION__, qPrintable(identification_));
        return;
    }
    newImage_ = png;
    image_ = decoded;
    imageLoaded_ = true;
    imageChanged_ = true;
}

void VXTagInfo::saveTag()
{
    if (!valid_)
        return;
    // Comes before the test for changes, so saving a built-in tag throws even when nothing was
    // edited.
    if (builtIn_)
        raiseForBuiltIn("Trying to save built in extension");
    if (!imageChanged_ && !valueChanged_)
        return;
    VXTagManager* store = VXTagManager::sharedManager();
    if (imageChanged_) {
        if (!newImage_.isEmpty())
            store->setCustomTagImageForTagIdentification(newImage_, identification_);
        newImage_.clear();
        imageChanged_ = false;
    }
    if (valueChanged_) {
        store->setCustomTagValueForTagIdentification(value_, identification_);
        valueChanged_ = false;
    }
    // The icons by value follow what was stored now, not when the library's
    // watch tells of it.
    store->clearCache();
    pf::NotificationCenter::defaultCenter().postNotification(VXTagManager::tagListChangedNotificationName(), this);
}

void VXTagInfo::deleteTag()
{
    if (!valid_)
        return;
    if (builtIn_)
        raiseForBuiltIn("Trying to delete built in extension");
    // Done after the built-in check, so a refused delete leaves the tag usable, and before the
    // notification, so observers already see it as invalid. The identification survives and still
    // names the tag to delete.
    invalidate();
    VXTagManager* store = VXTagManager::sharedManager();
    store->deleteCustomTagWithIdentification(identification_);
    store->clearCache();
    pf::NotificationCenter::defaultCenter().postNotification(VXTagManager::tagListChangedNotificationName(), this);
}

void VXTagInfo::invalidate()
{
    image_ = nullptr;
    imageLoaded_ = false;
    valid_ = false;
}
