/*
 * Converts between a list of named elements and the text of a token field, and draws each element
 * as a badge in that text. One element is one placeholder character with the element as its
 * attribute, which is why element indexes and character offsets agree in a freshly made string and
 * part once typed characters stand between the badges. The glypher factory registered here turns
 * the attribute into a VXNamedElementRendering, which measures and draws the badge for the
 * typesetter.
 */
#include "window/story/VXNamedElement.h"

#include "controls/drawing/VXControlDrawing.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "foundation/strings/VXStringAdditions.h"
#include "paragraph/shaping/VXCustomInlineGlyphers.h"
#include "strikes/glyphers/VXPlaceholderGlypher.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <QHash>

#include <algorithm>
#include <mutex>

namespace {

// Case folded, the marks of decomposed letters dropped.
QString folded(const QString& string)
{
    // Form D splits an accented letter into its base and a combining mark, and the loop drops the
    // mark: "José" becomes "jose". A letter with no decomposition, such as "ø", stays as it is.
    const QString decomposed = string.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            result.append(c);
    return result.toCaseFolded();
}

VXNamedElement* elementAt(const pf::AttributedString* string, uint64_t index)
{
    return dynamic_cast<VXNamedElement*>(string->attributeAtIndex(kCustomInlineKey, index, nullptr));
}

pf::Ref<VXGlypher> glypherForElement(pf::Object* object)
{
    auto* element = dynamic_cast<VXNamedElement*>(object);
    return element ? pf::make<VXNamedElementRendering>(pf::Ref<VXNamedElement>(element)) : nullptr;
}

} // namespace

bool VXNamedElement::evaluatePartialNameString(const QString& string) const
{
    // An empty string is contained in every name and so matches them all.
    return folded(name_).contains(folded(string));
}

bool VXNamedElement::isEqual(const pf::Object* other) const
{
    if (other == this)
        return true;
    const auto* element = dynamic_cast<const VXNamedElement*>(other);
    // Names are compared exactly here, unlike in the partial match, and an element without an
    // object differs from one of the same name that has one.
    return element && element->name_ == name_ && VXObjectsOrNilsEqual(element->representedObject_.get(), representedObject_.get());
}

// Equal elements have equal names, so the name alone is enough; elements that share a name but not
// an object merely collide.
size_t VXNamedElement::hash() const { return qHash(name_); }

void VXNamedElement::registerAsElementGlypher()
{
    static std::once_flag once;
    std::call_once(once, [] { VXRegisterCustomInlineGlypherFactory("VXNamedElement", glypherForElement); });
}

pf::Ref<pf::AttributedString> VXNamedElementTokenString(const pf::Array* elements, uint64_t* index)
{
    auto string = pf::MutableAttributedString::create();
    const uint64_t count = elements ? elements->count() : 0;
    for (uint64_t i = 0; i < count; ++i) {
        auto attributes = pf::Dictionary::withStringKeys({{kCustomInlineKey, pf::Ref<pf::Object>(elements->objectAtIndex(i))}});
        string->appendAttributedString(pf::AttributedString::create(QString(QChar(VXCustomInlineCharacter)), attributes).get());
    }
    string->appendAttributedString(pf::AttributedString::create(eotString()).get());
    // With one character for each element the index is already the offset and only needs its
    // limit: for three elements, 5 comes out as 3, just before the end mark.
    if (index)
        *index = std::min(*index, count);
    return string;
}

pf::Ref<pf::Array> VXNamedElementsInTokenString(const pf::AttributedString* string, uint64_t* offset)
{
    auto elements = pf::MutableArray::create();
    const QString text = string ? string->string() : QString();
    const uint64_t reference = offset ? *offset : 0;
    uint64_t before = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QChar(VXCustomInlineCharacter))
            continue;
        VXNamedElement* element = elementAt(string, uint64_t(i));
        if (!element)
            continue;
        elements->addObject(pf::Ref<pf::Object>(element));
        // Typed characters are not counted. In badge, "ab", badge, an offset of 3 comes out as 1,
        // since only the first badge lies before it.
        if (uint64_t(i) < reference)
            ++before;
    }
    if (offset)
        *offset = before;
    return elements;
}

pf::Range VXNamedElementTypedRange(const pf::AttributedString* string)
{
    const QString text = string ? string->string() : QString();
    qsizetype end = text.size();
    if (end > 0 && text.endsWith(eotString()))
        --end;
    qsizetype start = 0;
    // Leading badges are skipped, then the run goes up to the next badge or the end: badge, badge,
    // "Jo", badge gives (2, 2). A later typed run is not reported.
    while (start < end && text[start] == QChar(VXCustomInlineCharacter))
        ++start;
    if (start >= end)
        return pf::makeRange(pf::NotFound, 0);
    qsizetype stop = start;
    while (stop < end && text[stop] != QChar(VXCustomInlineCharacter))
        ++stop;
    return pf::makeRange(uint64_t(start), uint64_t(stop - start));
}

VXNamedElementRendering::VXNamedElementRendering(pf::Ref<VXNamedElement> element) : element_(std::move(element))
{
    VXTagBadgeFontMetrics(&metrics_);
}

uint16_t VXNamedElementRendering::getGlyphID(uint32_t) { return VXPlaceholderGlyphID; }

uint32_t VXNamedElementRendering::glypherFlags(uint32_t* defaultScript)
{
    if (defaultScript)
        *defaultScript = 0;
    return 0x10;
}

double VXNamedElementRendering::getGlyphWidth(uint16_t)
{
    // The width is for a size of 1; positionGlyphs multiplies it by the scale of each glyph.
    return VXTagBadgeWidth(element_ ? element_->name() : QString(), false, nullptr);
}

void VXNamedElementRendering::positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t)
{
    const double width = getGlyphWidth(VXPlaceholderGlyphID);
    for (uint64_t i = 0; i < count; ++i) {
        glyphs[i].fGlyphX.fFloat = width * glyphs[i].fGlyphScale;
        // The tracking argument is left unused and the extra is zeroed, so tracking does not widen
        // a badge.
        glyphs[i].fGlyphTrackingExtra.fFloat = 0;
    }
}

void VXNamedElementRendering::drawGlyphs(const VXGlyphDrawing& drawing)
{
    // Without the markup option nothing is drawn, but the badge keeps its width in the line.
    if (!drawing.context || !(drawing.renderOptions & VXRenderOptionStrikeMarkup))
        return;
    VXDrawTagBadge(drawing.context, element_ ? element_->name() : QString(), false, nullptr, drawing.rtl,
                   drawing.renderOptions & VXRenderOptionDarkAppearance, drawing.scale, drawing.atPoint.x,
                   drawing.atPoint.y);
}
