/*
 * Looks the text and width up in a small process-wide list and lays the text out only when no
 * entry matches. The mutex is released during layout, so two threads may measure one text at once.
 */
#include "layout/pages/VXHooterHeightMeasure.h"

#include "layout/pages/VXSingleFrameLayoutEngine.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace {

struct Measured {
    pf::Ref<pf::AttributedString> text;   // held, so its address names no other text
    double width = 0;
    double height = 0;
};

constexpr size_t kKeptHeights = 32;

} // namespace

double VXHooterHeightMeasure::heightOfTextAtWidth(const pf::AttributedString* text, double width)
{
    if (!text || text->length() == 0 || width <= 0)
        return 0;
    static std::mutex lock;
    static std::vector<Measured> kept;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const Measured& m : kept)
            if (m.text.get() == text && m.width == width)
                return m.height;
    }
    // The cast to float drops a tiny excess before the rounding up: 24.0000001 becomes 24, not 25.
    const double height = std::ceil(static_cast<float>(VXSingleFrameLayoutEngine::frameHeightForTextFrameWidth(text, width)));
    std::lock_guard<std::mutex> guard(lock);
    if (kept.size() >= kKeptHeights)
        kept.erase(kept.begin());
    kept.push_back({pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text)), width, height});
    return height;
}
