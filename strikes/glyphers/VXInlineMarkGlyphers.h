/*
 * Each glypher here keeps a reference or an id for the thing it stands for and leaves width,
 * metrics and glyph ids to VXPlaceholderGlypher. Objects are made through the static factories,
 * and their members have no setters. VXCGStrike compares glyphers by address when it shares looks,
 * so two glyphers for the same object do not share one.
 */
#pragma once
// Inline elements that take no room and draw nothing of their own: index
// marks, graphics that text wraps around (drawn by their wrapped rendering),
// and hidden text, which on screen shows a small triangle in its author's
// colour.

#include "strikes/glyphers/VXPlaceholderGlypher.h"

#include "structures/indexes/VXIndexMark.h"

class VXGraphicObject;

class VXIndexMarkRendering : public VXPlaceholderGlypher {
public:
    static pf::Ref<VXIndexMarkRendering> initWithIndexMarkObject(pf::Ref<VXIndexMark> indexMark,
                                                                 const VXFontMetrics& metrics);
    // The pointer is borrowed: it stays valid as long as this glypher or another owner holds the
    // mark.
    VXIndexMark* indexMarkObject() const { return indexMark_.get(); }
    const char* className() const override { return "VXIndexMarkRendering"; }

    // Public because pf::make constructs the object from the factory.
    VXIndexMarkRendering(pf::Ref<VXIndexMark> indexMark, const VXFontMetrics& metrics);

private:
    pf::Ref<VXIndexMark> indexMark_;
};

class VXWrapableInlineGraphicObjectGlypher : public VXPlaceholderGlypher {
public:
    static pf::Ref<VXWrapableInlineGraphicObjectGlypher> initWithGraphicObject(pf::Ref<pf::Object> graphicObject,
                                                                               const VXFontMetrics& metrics,
                                                                               pf::Ref<pf::Object> kimboaInfo);
    pf::Object* graphicObject() const { return graphicObject_.get(); }
    // Set once at construction, unlike in VXBookmarkRendering, which can replace its own later; it
    // may be null if the factory was given none.
    pf::Object* kimboaInfo() const { return kimboaInfo_.get(); }
    const char* className() const override { return "VXWrapableInlineGraphicObjectGlypher"; }

    VXWrapableInlineGraphicObjectGlypher(pf::Ref<pf::Object> graphicObject, const VXFontMetrics& metrics,
                                         pf::Ref<pf::Object> kimboaInfo);

private:
    pf::Ref<pf::Object> graphicObject_;
    pf::Ref<pf::Object> kimboaInfo_;
};

class VXHiddenTextGlypher : public VXPlaceholderGlypher {
public:
    static pf::Ref<VXHiddenTextGlypher> initWithMetrics(const VXFontMetrics& metrics, uint64_t authorID);
    uint64_t authorID() const { return authorID_; }
    void drawGlyphs(const VXGlyphDrawing& drawing) override;
    const char* className() const override { return "VXHiddenTextGlypher"; }

    VXHiddenTextGlypher(const VXFontMetrics& metrics, uint64_t authorID);

private:
    // Only the id is stored, not a colour, so a changed author colour shows at the next drawing.
    uint64_t authorID_;
};
