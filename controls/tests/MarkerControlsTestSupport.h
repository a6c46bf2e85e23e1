#pragma once
// What the marker controls' tests share: markers of the tests' own names
// and colours (put back as they were afterwards, since markers are the
// process's), a pixel reader and a press through Qt's test events.

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"
#include "pf/String.h"
#include "pf/ui/View.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cairo.h>

#include <array>
#include <vector>

namespace markertest {

using RGB = std::array<int, 3>;

// Marker k is (k × 30, 255 − k × 30, k × 10) and named "Marker k", marker 3
// "Urgent".
inline RGB testColor(int32_t marker) { return {marker * 30, 255 - marker * 30, marker * 10}; }

class TestMarkers {
public:
    TestMarkers()
    {
        auto names = VXMarkerType::defaultMarkerNames();
        for (int32_t k = 1; k <= 8; ++k) {
            savedNames_.push_back(pf::stringValue(names->objectAtIndex(size_t(k - 1))));
            savedColors_.push_back(VXMarkerType::markerTypeWithValue(k)->vxColor());
            const RGB c = testColor(k);
            const QString name = k == 3 ? QStringLiteral("Urgent") : QStringLiteral("Marker %1").arg(k);
            VXMarkerType::setMarkerNameForMarkerType(&name, k);
            VXMarkerType::setMarkerColorForMarkerType(
                VXColor::colorWithRedGreenBlueAlpha(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1).get(), k);
        }
    }
    ~TestMarkers()
    {
        for (int32_t k = 1; k <= 8; ++k) {
            VXMarkerType::setMarkerNameForMarkerType(&savedNames_[size_t(k - 1)], k);
            VXMarkerType::setMarkerColorForMarkerType(savedColors_[size_t(k - 1)].get(), k);
        }
    }
    TestMarkers(const TestMarkers&) = delete;
    TestMarkers& operator=(const TestMarkers&) = delete;

private:
    std::vector<QString> savedNames_;
    std::vector<pf::Ref<VXColor>> savedColors_;
};

inline VXMarkerType* marker(int32_t value) { return VXMarkerType::markerTypeWithValue(value); }

// The markers' values in an array of marker types.
inline std::vector<int32_t> valuesOf(const pf::Array* markers)
{
    std::vector<int32_t> values;
    if (markers)
        for (const auto& m : *markers)
            values.push_back(static_cast<const VXMarkerType*>(m.get())->value());
    return values;
}

inline pf::Ref<pf::Array> markerArrayOf(std::initializer_list<int32_t> values)
{
    auto array = pf::MutableArray::create();
    for (int32_t v : values)
        array->addObject(pf::Ref<pf::Object>(marker(v)));
    return pf::Array::withVector(array->objects());
}

// Red, green, blue and alpha (premultiplied, as stored) at a pixel, y
// growing upwards.
inline std::array<int, 4> markerPixelAt(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    const unsigned char* p =
        cairo_image_surface_get_data(surface) + (h - 1 - yUp) * cairo_image_surface_get_stride(surface) + x * 4;
    return {p[2], p[1], p[0], p[3]};
}

inline RGB rgbAt(pf::GraphicsContext& image, int x, int yUp)
{
    const auto p = markerPixelAt(image, x, yUp);
    return {p[0], p[1], p[2]};
}

// Presses at the first point (widget pixels, y down), moves through the
// others and releases at the last, as the window system would send them.
inline void pressMoveRelease(pf::ui::View& view, const std::vector<QPoint>& path)
{
    QWidget* w = view.nativeWidget();
    int delay = 20;
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        const QPoint p = path[i];
        QTimer::singleShot(delay, w, [w, p] { QTest::mouseMove(w, p); });
        delay += 20;
    }
    const QPoint last = path.back();
    QTimer::singleShot(delay, w, [w, last] { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, last); });
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, path.front());
    uitest::settle(delay / 1000.0 + 0.05);
}

} // namespace markertest
