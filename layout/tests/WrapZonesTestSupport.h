#pragma once
// Graphic objects and segment comparisons for the wrap-zone tests.

#include "layout/wrap/VXLineWrappingZones.h"
#include "layout/wrap/VXWrapZone.h"

#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"

#include "pf/AttributedString.h"

#include <gtest/gtest.h>

#include <vector>

namespace wraptest {

inline void setWrap(VXGraphicObject* object, int32_t type, double extraSpace)
{
    object->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(type));
    object->setWrapAroundExtraSpace(extraSpace);
}

// An image without a frame line: its bounds are its frame size.
inline pf::Ref<VXInlineImage> image(double w, double h, int32_t type, double extraSpace = 0, QString targetID = {})
{
    VXInlineImage::ImageValues values;
    values.xRefTargetID = targetID;
    values.imageTitle = QStringLiteral("Figure");
    auto object = VXInlineImage::initWithImageValuesFrameValuesRuntimeID(
        values, VXInlineImage::defaultFrameValues(pf::makeSize(w, h), 0), 0);
    setWrap(object.get(), type, extraSpace);
    return object;
}

// A text box with its 1-point frame line: bounds one point larger each way.
inline pf::Ref<VXTextBox> textBox(double w, double h, int32_t type, double extraSpace = 0)
{
    auto box = VXTextBox::initWithTextFrameSize(pf::AttributedString::create(QStringLiteral("boxed\x03")).get(),
                                                pf::makeSize(w, h));
    setWrap(box.get(), type, extraSpace);
    return box;
}

inline VXWrapZone zone(double x, double y, double w, double h, int32_t type, double extraSpace = 0)
{
    return {pf::makeRect(x, y, w, h), extraSpace, type};
}

// The segments of a line from segment 0 on, as the line setter takes them.
inline std::vector<VXFloatRange> segmentsOf(const VXLineWrappingZones* zones, bool rtl, double width)
{
    std::vector<VXFloatRange> segments;
    for (uint64_t i = 0; zones && i < zones->segmentCount(); ++i)
        segments.push_back(zones->segmentAtIndexRtlFrameWidth(i, rtl, width));
    return segments;
}

inline ::testing::AssertionResult sameSegments(const std::vector<VXFloatRange>& got, const std::vector<VXFloatRange>& want)
{
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < got.size(); ++i)
        same = std::abs(got[i].location - want[i].location) < 1e-9 && std::abs(got[i].length - want[i].length) < 1e-9;
    if (same)
        return ::testing::AssertionSuccess();
    auto text = [](const std::vector<VXFloatRange>& s) {
        std::string out;
        for (const VXFloatRange& r : s)
            out += "{" + std::to_string(r.location) + ", " + std::to_string(r.length) + "} ";
        return out.empty() ? std::string("none") : out;
    };
    return ::testing::AssertionFailure() << "segments " << text(got) << "expected " << text(want);
}

} // namespace wraptest
