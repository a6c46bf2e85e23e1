/*
 * Shows the placeholders of an index's heading and cross-reference formats as one-glyph badges, in
 * the text and as menu pictures. The base class does the measuring, placing and drawing through
 * the virtual displayString, so a subclass supplies little more than its word.
 * registerAsFormatElementGlypher connects each element class to its own factory, and the factories
 * return null for elements that stay plain text.
 */
#include "controls/tags/VXIndexFormatElementRendering.h"

#include "controls/drawing/VXControlDrawing.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/index/VXIndexFormats.h"
#include "paragraph/shaping/VXCustomInlineGlyphers.h"
#include "strikes/glyphers/VXPlaceholderGlypher.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <cmath>
#include <mutex>

namespace {

// The badges tell the tags' flag: drawn markup, never text.
constexpr uint32_t kIndexFormatElementGlypherFlags = 0x10;
// The insert menu's pictures: the badge at the menu's text size.
constexpr double kIndexMenuBadgeSize = 11;
constexpr int kIndexMenuPictureHeight = 16;

// The element serves just to check its type. The badge's word is fixed, so the rendering keeps
// nothing of it.
pf::Ref<VXGlypher> glypherForGroupElement(pf::Object* object)
{
    auto* element = dynamic_cast<VXIndexGroupFormatElement*>(object);
    if (!element || element->type() != VXIndexGroupFormatElement::GroupLetter)
        return nullptr;
    return pf::make<VXIndexGroupFormatElementRendering>();
}

pf::Ref<VXGlypher> glypherForReferenceElement(pf::Object* object)
{
    auto* element = dynamic_cast<VXIndexRecordReferenceFormatElement*>(object);
    if (!element || element->type() == VXIndexRecordReferenceFormatElement::FreeText
        || element->type() == VXIndexRecordReferenceFormatElement::EndOfText)
        return nullptr;
    return VXIndexRecordReferenceFormatElementRendering::initWithType(element->type());
}

} // namespace

// displayString is still pure virtual while this runs and must not be called here; the metrics do
// not need it.
VXIndexFormatElementRendering::VXIndexFormatElementRendering() { VXTagBadgeFontMetrics(&metrics_); }

// The picture is drawn left to right and in the light appearance, whatever the interface uses. It
// is null when no image can be created, so callers must check.
std::unique_ptr<pf::GraphicsContext> VXIndexFormatElementRendering::menuPicture() const
{
    const QString text = displayString();
    // The badge's width is rounded up and a point is added on either side, which is why it is
    // drawn at x 1. A width of 5.3 gives 58.3, then 59, and an image 61 wide.
    const int width = int(std::ceil(VXTagBadgeWidth(text, false, nullptr) * kIndexMenuBadgeSize)) + 2;
    std::unique_ptr<pf::GraphicsContext> picture = pf::GraphicsContext::createImage(width, kIndexMenuPictureHeight);
    // The baseline lies at 8 - 3.3 = 4.7. With a descent of 0.3 and an ascent of 0.9 of the size,
    // the badge spans 1.4 to 14.6 and so sits centred in the height of 16.
    if (picture)
        VXDrawTagBadge(picture.get(), text, false, nullptr, false, false, kIndexMenuBadgeSize, 1,
                       kIndexMenuPictureHeight / 2.0 - 0.3 * kIndexMenuBadgeSize);
    return picture;
}

uint16_t VXIndexFormatElementRendering::getGlyphID(uint32_t) { return VXPlaceholderGlyphID; }

uint32_t VXIndexFormatElementRendering::glypherFlags(uint32_t* defaultScript)
{
    if (defaultScript)
        *defaultScript = 0;
    return kIndexFormatElementGlypherFlags;
}

// In units of the font size, from the same word and arrow setting that drawGlyphs uses; the two
// must stay alike or the badge would not fit its room.
double VXIndexFormatElementRendering::getGlyphWidth(uint16_t) { return VXTagBadgeWidth(displayString(), hasPopup(), nullptr); }

void VXIndexFormatElementRendering::positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t)
{
    const double width = getGlyphWidth(VXPlaceholderGlyphID);
    for (uint64_t i = 0; i < count; ++i) {
        // The advance is the unit width times the glyph's own scale. Tracking is cleared so that
        // letter spacing does not widen a badge.
        glyphs[i].fGlyphX.fFloat = width * glyphs[i].fGlyphScale;
        glyphs[i].fGlyphTrackingExtra.fFloat = 0;
    }
}

void VXIndexFormatElementRendering::drawGlyphs(const VXGlyphDrawing& drawing)
{
    // Output without markup shows no badge, though the glyph keeps its width.
    if (!drawing.context || !(drawing.renderOptions & VXRenderOptionStrikeMarkup))
        return;
    VXDrawTagBadge(drawing.context, displayString(), hasPopup(), nullptr, drawing.rtl,
                   (drawing.renderOptions & VXRenderOptionDarkAppearance) != 0, drawing.scale, drawing.atPoint.x,
                   drawing.atPoint.y);
}

void VXIndexFormatElementRendering::registerAsFormatElementGlypher()
{
    static std::once_flag once;
    // One flag covers both classes, so they are registered together or not at all.
    std::call_once(once, [] {
        VXRegisterCustomInlineGlypherFactory("VXIndexGroupFormatElement", glypherForGroupElement);
        VXRegisterCustomInlineGlypherFactory("VXIndexRecordReferenceFormatElement", glypherForReferenceElement);
    });
}

QString VXIndexGroupFormatElementRendering::displayString() const { return VXLocalizedString("Group Letter"); }

QString VXIndexRecordReferenceFormatElementRendering::displayString() const
{
    switch (type_) {
    case VXIndexRecordReferenceFormatElement::ReferenceBody:
        return VXLocalizedString("Reference Body");
    case VXIndexRecordReferenceFormatElement::RecordName:
        return VXLocalizedString("Record Name");
    case VXIndexRecordReferenceFormatElement::SuperName:
        return VXLocalizedString("Super Record Name");
    default:
        return QStringLiteral("???");
    }
}
