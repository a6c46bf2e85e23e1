#pragma once
// A tag inside text: one glyph drawn as a rounded badge with the tag's word
// and, when the tag store has one, its icon. The badge scales with the font
// size of its character; its metrics and width are in units of that size.

#include "attributes/values/VXTag.h"
#include "paragraph/shaping/VXMeasuredGlypher.h"

#include "pf/GraphicsContext.h"

#include <memory>

class VXImage;
class VXUnicodeTable;

// The flag a badge answers among the glypher flags.
inline constexpr uint32_t VXTagRenderingGlypherFlags = 0x10;

class VXTagRendering : public VXMeasuredGlypher {
public:
    // The icon is the store's for the tag's value, looked up now and kept.
    static pf::Ref<VXTagRendering> initWithTag(pf::Ref<VXTag> tag);

    VXTag* tag() const { return tag_.get(); }
    // The tag's icon rasterised once; none when the value has none.
    const pf::GraphicsContext* tagImage() const { return tagImage_.get(); }

    // The badge's metrics: ascent 0.9, descent 0.3 of the font size.
    const VXFontMetrics& metrics() override { return metrics_; }
    // Every character is the one badge glyph.
    uint16_t getGlyphID(uint32_t) override;
    uint32_t glypherFlags(uint32_t* defaultScript) override;
    bool isScaleable() override { return true; }
    double getGlyphWidth(uint16_t) override;
    // The badge width times each glyph's size; tracking does not widen it.
    void positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t tracking) override;
    // Only with the text's markup (VXRenderOptionStrikeMarkup), dark when
    // the render options say so.
    void drawGlyphs(const VXGlyphDrawing& drawing) override;

    // The one table shared by every badge: all characters to the badge glyph.
    static VXUnicodeTable* unicodeTable();

    // What the text's custom inlines give for a tag: a new badge. Installs
    // itself once for the tags under "custom-inline"; called by the fields
    // that show badges.
    static void registerAsTagGlypher();

    const char* className() const override { return "VXTagRendering"; }

    // Use initWithTag; public only for pf::make.
    VXTagRendering(pf::Ref<VXTag> tag, std::unique_ptr<pf::GraphicsContext> tagImage);

private:
    pf::Ref<VXTag> tag_;
    std::unique_ptr<pf::GraphicsContext> tagImage_;
    VXFontMetrics metrics_;
};

// The icon as an image context of its pixel size; none for no image or one
// that does not draw.
std::unique_ptr<pf::GraphicsContext> VXTagRenderingRasterImage(const VXImage* image);
