/*
 * Derives paragraph direction from a text encoding, gives tab types their pictures and cursors,
 * and steps between list levels. Icon and cursor names share one suffix per tab type, and the
 * cursor is built from the cursor image and its hot spot, then cached in the shared instance.
 */
#include "attributes/enums/VXParagraphEnums.h"

#include "foundation/ui/VXInterfaceAdditions.h"
#include "attributes/interface/VXInterfaceCursors.h"

VXParagraphDirection* VXParagraphDirection::paragraphDirectionWithEncodingValue(int32_t encodingValue)
{
    switch (encodingValue) {
    case 4: case 5: case 6:             // Hebrew (Mac, ISO, Windows)
    case 16: case 17: case 18: case 19: // Arabic (Mac, ISO, Windows), Farsi (Mac)
        return rightToLeft();
    default:
        return leftToRight();
    }
}

namespace {

// Both combo halves, 0 and 1, share a picture. Value 3 gives "strong", hence "tab_icon_strong" and
// "tab_cursor_strong".
const char* tabPictureSuffix(int32_t tabValue)
{
    switch (tabValue) {
    case 0: case 1: return "combo";
    case 2: return "regular";
    case 3: return "strong";
    case 4: return "opposite";
    case 5: return "center";
    case 6: return "decimal";
    default: return nullptr;
    }
}

} // namespace

pf::Ref<VXInterfaceImage> VXTabType::imageDescription() const
{
    const char* suffix = tabPictureSuffix(value());
    return suffix ? dynamicImageNamed(QStringLiteral("tab_icon_%1").arg(QLatin1String(suffix))) : nullptr;
}

QString VXTabType::cursorImageName() const
{
    const char* suffix = tabPictureSuffix(value());
    return suffix ? QStringLiteral("tab_cursor_%1").arg(QLatin1String(suffix)) : QString();
}

pf::Ref<VXInterfaceImage> VXTabType::cursorImage() const
{
    const QString name = cursorImageName();
    return name.isNull() ? nullptr : VXInterfaceServices::shared().imageNamed(name);
}

pf::Point VXTabType::cursorImageHotSpot() const
{
    // The pointer's tip sits at the middle of the picture, 14 points down.
    auto image = cursorImage();
    // Without an image the horizontal position falls back to 0.
    return pf::Point{image ? image->size().width / 2 : 0, 14};
}

pf::Ref<pf::Object> VXTabType::cursor() const
{
    // The instance is shared program-wide, so the lock spans test and assignment, and simultaneous
    // first calls build one cursor. The image helpers called inside do not take this non-recursive
    // lock.
    std::lock_guard<std::mutex> guard(cursorLock_);
    if (!cursor_) {
        auto image = cursorImage();
        cursor_ = VXCursorWithImageHotSpot(image.get(), cursorImageHotSpot());
    }
    return cursor_;
}

VXListLevel* VXListLevel::incrementListLevel() const
{
    // Stopping at 9 keeps the lookup inside the table, which ends there.
    return value() >= 9 ? const_cast<VXListLevel*>(this) : listLevelWithValue(value() + 1);
}

VXListLevel* VXListLevel::decrementListLevel() const
{
    // Unlike the upper end, level 1 yields null, so callers must test the result before using it.
    return value() <= 1 ? nullptr : listLevelWithValue(value() - 1);
}
