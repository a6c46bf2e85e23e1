#pragma once
// The glyphers of inline elements that draw themselves, as shaping asks for
// them while it pushes a paragraph's characters. A program that draws
// installs one at start-up (VXInlineGlypherMaker::registerMaker).

#include "paragraph/shaping/VXInlineGlypherMaker.h"

class VXStrikeInlineGlypherMaker final : public VXInlineGlypherMaker {
public:
    pf::Ref<VXGlypher> stringGlypher(const VXEffectiveCharacterAttributes* attributes, const QString& string,
                                     int32_t direction) override;
    pf::Ref<VXGlypher> hiddenTextGlypher(const VXFontMetrics& metrics, uint64_t authorID) override;
    pf::Ref<VXGlypher> bookmarkGlypher(VXBookmark* bookmark, const VXFontMetrics& metrics, int32_t marker,
                                       pf::Object* kimboaInfo) override;
    pf::Ref<VXGlypher> indexMarkGlypher(VXIndexMark* indexMark, const VXFontMetrics& metrics) override;
    pf::Ref<VXGlypher> wrapableObjectGlypher(VXGraphicObject* object, const VXFontMetrics& metrics,
                                             pf::Object* kimboaInfo) override;
    pf::Ref<VXGlypher> inlineImageGlypher(VXInlineImage* image, pf::Object* kimboaInfo) override;
    // A text box set in its line (not wrapped): its rendering, whose text
    // the placed renderings' single-frame layout sets.
    pf::Ref<VXGlypher> textBoxGlypher(VXTextBox* textBox) override;

    // The maker of the strike library, made once.
    static VXStrikeInlineGlypherMaker* shared();
};
