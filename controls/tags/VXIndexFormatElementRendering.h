#pragma once
// The placeholder elements of an index's group heading and cross-reference
// formats inside their format editors: each one glyph drawn as a badge with
// the element's name ("Group Letter", "Record Name"…), never with a pop-up
// arrow, since no element has a choice to make. Free text and the end of
// text are never tokens: they are typed as themselves.

#include "paragraph/shaping/VXMeasuredGlypher.h"

#include "pf/GraphicsContext.h"

#include <QString>

#include <cstdint>
#include <memory>

class VXIndexFormatElementRendering : public VXMeasuredGlypher {
public:
    VXIndexFormatElementRendering();

    virtual QString displayString() const = 0;
    bool hasPopup() const { return false; }
    // The badge alone, as the insert menu's items show it.
    std::unique_ptr<pf::GraphicsContext> menuPicture() const;

    const VXFontMetrics& metrics() override { return metrics_; }
    uint16_t getGlyphID(uint32_t) override;
    uint32_t glypherFlags(uint32_t* defaultScript) override;
    bool isScaleable() override { return true; }
    double getGlyphWidth(uint16_t) override;
    void positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t tracking) override;
    void drawGlyphs(const VXGlyphDrawing& drawing) override;

    // Installs, once, the badges for both element classes under
    // "custom-inline".
    static void registerAsFormatElementGlypher();

private:
    VXFontMetrics metrics_;
};

class VXIndexGroupFormatElementRendering : public VXIndexFormatElementRendering {
public:
    QString displayString() const override;
    const char* className() const override { return "VXIndexGroupFormatElementRendering"; }
};

class VXIndexRecordReferenceFormatElementRendering : public VXIndexFormatElementRendering {
public:
    explicit VXIndexRecordReferenceFormatElementRendering(int32_t type) : type_(type) {}
    static pf::Ref<VXIndexRecordReferenceFormatElementRendering> initWithType(int32_t type)
    {
        return pf::make<VXIndexRecordReferenceFormatElementRendering>(type);
    }
    int32_t type() const { return type_; }
    // The type's title; "???" for a type that names no placeholder.
    QString displayString() const override;
    const char* className() const override { return "VXIndexRecordReferenceFormatElementRendering"; }

private:
    int32_t type_;
};
