/*
 * Answers shaping's requests for inline elements by making the matching strike glypher and
 * returning it as the common glypher type. Each request passes its arguments on to one factory and
 * stores nothing in the maker, so a single shared maker can serve them.
 */
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"

#include "strikes/glyphers/VXBookmarkRendering.h"
#include "strikes/glyphers/VXInlineMarkGlyphers.h"
#include "strikes/lines/VXStringGlyphGlypher.h"
#include "strikes/images/VXInlineImageRendering.h"
#include "strikes/textboxes/VXTextBoxRendering.h"

#include "structures/objects/VXGraphicObject.h"

pf::Ref<VXGlypher> VXStrikeInlineGlypherMaker::stringGlypher(const VXEffectiveCharacterAttributes* attributes,
                                                             const QString& string, int32_t direction)
{
    // The two false values leave the text without a frame, on screen and in print.
    return VXStringGlyphGlypher::initWithEffectiveCharacterAttributes(attributes, string, direction, false, false);
}

pf::Ref<VXGlypher> VXStrikeInlineGlypherMaker::hiddenTextGlypher(const VXFontMetrics& metrics, uint64_t authorID)
{
    return VXHiddenTextGlypher::initWithMetrics(metrics, authorID);
}

pf::Ref<VXGlypher> VXStrikeInlineGlypherMaker::bookmarkGlypher(VXBookmark* bookmark, const VXFontMetrics& metrics,
                                                               int32_t marker, pf::Object* kimboaInfo)
{
    auto glypher = VXBookmarkRendering::initWithBookmarkObject(pf::Ref<VXBookmark>(bookmark), metrics, marker);
    // The factory has no parameter for this info, so it is set before the glypher is handed out.
    glypher->setKimboaInfo(pf::Ref<pf::Object>(kimboaInfo));
    return glypher;
}

pf::Ref<VXGlypher> VXStrikeInlineGlypherMaker::indexMarkGlypher(VXIndexMark* indexMark, const VXFontMetrics& metrics)
{
    return VXIndexMarkRendering::initWithIndexMarkObject(pf::Ref<VXIndexMark>(indexMark), metrics);
}

pf::Ref<VXGlypher> VXStrikeInlineGlypherMaker::wrapableObjectGlypher(VXGraphicObject* object,
                                                                     const VXFontMetrics& metrics,
                                                                     pf::Object* kimboaInfo)
{
    return VXWrapableInlineGraphicObjectGlypher::initWithGraphicObject(pf::Ref<pf::Object>(object), metrics,
                                                                       pf::Ref<pf::Object>(kimboaInfo));
}

pf::Ref<VXGlypher> VXStrikeInlineGlypherMaker::inlineImageGlypher(VXInlineImage* image, pf::Object* kimboaInfo)
{
    return VXInlineImageRendering::initWithInlineImageKimboaInfo(image, kimboaInfo);
}

pf::Ref<VXGlypher> VXStrikeInlineGlypherMaker::textBoxGlypher(VXTextBox* textBox)
{
    // Without a text box there is no glypher, so the caller has to be ready for null.
    return textBox ? VXTextBoxRendering::initWithTextBox(textBox) : nullptr;
}

VXStrikeInlineGlypherMaker* VXStrikeInlineGlypherMaker::shared()
{
    // Made on the first call and kept until the program ends; the language runs this
    // initialisation once even when threads arrive together. Callers get a pointer they do not own
    // and must not delete.
    static VXStrikeInlineGlypherMaker maker;
    return &maker;
}
