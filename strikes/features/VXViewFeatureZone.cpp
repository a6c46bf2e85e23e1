#include "strikes/features/VXViewFeatureZone.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/interface/VXInterfaceCursors.h"

#include "pf/Format.h"

#include <array>

namespace {

struct CursorImage {
    const char* imageName;   // none for the platform's own cursors
    pf::Point hotSpot;
};

// The images of the application's resources and their hot spots, by type.
constexpr std::array<CursorImage, VXCursorTypeCount> kCursorImages = {{
    {nullptr, {0, 0}},
    {nullptr, {0, 0}},
    {nullptr, {0, 0}},
    {"cursorHorizontal", {7, 8}},
    {"cursorVertical", {8, 6}},
    {"cursorTableLeadingSpaceRTL", {8, 6}},
    {"cursorTableLeadingSpaceLTR", {8, 6}},
    {"cursor_resize_tlbr", {8, 8}},
    {"cursor_resize_trbl", {9, 8}},
    {"cursorVertical.png", {9, 8}},
    {"cursorHorizontal.png", {9, 8}},
}};

pf::Ref<pf::Object> makeCursor(const CursorImage& entry)
{
    // The platform's arrow, hand and I-beam have no image here: the interface
    // that draws them has no seam below it yet, so they stay none.
    if (!entry.imageName)
        return nullptr;
    pf::Ref<VXInterfaceImage> image = VXInterfaceServices::shared().imageNamed(QString::fromLatin1(entry.imageName));
    return VXCursorWithImageHotSpot(image.get(), entry.hotSpot);
}

} // namespace

QString VXCursorRect::description() const
{
    return pf::stringWithFormat("cursor rect: %@ type: %lu", pf::stringFromRect(rect()),
                                static_cast<unsigned long>(cursorType_));
}

pf::Object* VXCursorRect::cursorForCursorType(int32_t cursorType)
{
    static const std::array<pf::Ref<pf::Object>, VXCursorTypeCount> cursors = [] {
        std::array<pf::Ref<pf::Object>, VXCursorTypeCount> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = makeCursor(kCursorImages[i]);
        return made;
    }();
    if (cursorType < 0 || cursorType >= VXCursorTypeCount)
        return nullptr;
    return cursors[static_cast<size_t>(cursorType)].get();
}
