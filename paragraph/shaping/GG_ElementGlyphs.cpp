// The stages that give inline elements their glyphers: document variables,
// dates, bookmarks and index marks; hidden text; inline objects; custom
// inline elements. Each glyph keeps the glyph it was pushed with when its
// object, its provider or a glypher for it is missing.

#include "paragraph/shaping/GG_ShapeGlyphs.h"
#include "paragraph/shaping/VXCustomInlineGlyphers.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"
#include "paragraph/shaping/VXMeasuredGlypher.h"

#include "document/flow/VXTextVariableProvider.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXGraphicObject.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"

#include "pf/AttributedString.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// An offset at or past the end of the text answers null, which callers take as a missing object,
// so the glyph is left as it was.
pf::Object* modelAttribute(const pf::AttributedString* text, const QString& key, uint64_t offset)
{
    if (offset >= text->length())
        return nullptr;
    return text->attributeAtIndex(key, offset, nullptr);
}

VXFontMetrics currentMetrics(const VXGGGlyph& g)
{
    // With no glypher yet, the metrics are value-initialized. Callers read this before attaching,
    // since attaching replaces the glypher asked here.
    return g.fGlyphGlypher ? g.fGlyphGlypher->metrics() : VXFontMetrics{};
}

// The glyph stores a bare pointer, so the generator has to retain the glypher for as long as the
// glyph refers to it. A null glypher changes nothing, so the pushed glyph stays.
void attachGlypher(VXGlyphGenerator* gg, uint64_t i, const pf::Ref<VXGlypher>& glypher)
{
    if (!glypher)
        return;
    GG_RetainGlypher(gg, glypher.get());
    gg->glyphs[i].fGlyphGlypher = glypher.get();
}

// Takes the effective attributes at the glyph's own character, so the string follows the text it
// stands in. Only the glypher changes here; the run and glyph id stay, unlike in
// becomeElementGlyph.
void attachStringGlypher(VXGlyphGenerator* gg, uint64_t i, const pf::AttributedString* text, const QString& string)
{
    VXInlineGlypherMaker* maker = VXInlineGlypherMaker::registeredMaker();
    const VXGGGlyph& g = gg->glyphs[i];
    if (!maker || g.fGlyphOffset >= text->length())
        return;
    const pf::Ref<VXEffectiveCharacterAttributes> attributes =
        VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(
            text->attributesAtIndex(g.fGlyphOffset, nullptr), 1.0);
    // Odd direction levels are right to left in the bidi algorithm: level 1 passes 3 here, levels
    // 0 and 2 pass 0.
    attachGlypher(gg, i, maker->stringGlypher(attributes.get(), string, (g.fGlyphDirLevel & 1) ? 3 : 0));
}

void generateDateGlyph(VXGlyphGenerator* gg, uint64_t i, const pf::AttributedString* text,
                       VXTextVariableProvider* provider)
{
    auto* date = pf::as<VXInlineDate>(modelAttribute(text, kInlineDateKey, gg->glyphs[i].fGlyphOffset));
    if (!date)
        return;
    // Type 1 shows the creation date and type 2 the opening date; other types show question marks.
    // A null string leaves the glyph as pushed, while an empty but non-null one is still passed
    // on.
    QString shown;
    if (date->dateType() == 1)
        shown = date->getStringForDate(provider->creationDate());
    else if (date->dateType() == 2)
        shown = date->getStringForDate(provider->openingDate());
    else
        shown = QStringLiteral("???");
    if (!shown.isNull())
        attachStringGlypher(gg, i, text, shown);
}

void generateBookmarkGlyph(VXGlyphGenerator* gg, uint64_t i, const pf::AttributedString* text, VXXRefMap* resolver)
{
    const uint64_t offset = gg->glyphs[i].fGlyphOffset;
    auto* bookmark = pf::as<VXBookmark>(modelAttribute(text, kInlineBookmarkKey, offset));
    VXInlineGlypherMaker* maker = VXInlineGlypherMaker::registeredMaker();
    if (!bookmark || !maker)
        return;
    // The marker is stored as an enumerated value (a number in older texts).
    const int32_t marker = VXAttributeEnumValue(modelAttribute(text, kMarkerKey, offset));
    attachGlypher(gg, i, maker->bookmarkGlypher(bookmark, currentMetrics(gg->glyphs[i]), marker,
                                                VXKimboaInfoForTarget(resolver, bookmark->xRefTargetID())));
}

void generateIndexMarkGlyph(VXGlyphGenerator* gg, uint64_t i, const pf::AttributedString* text)
{
    auto* mark = pf::as<VXIndexMark>(modelAttribute(text, kInlineIndexMarkKey, gg->glyphs[i].fGlyphOffset));
    VXInlineGlypherMaker* maker = VXInlineGlypherMaker::registeredMaker();
    if (mark && maker)
        attachGlypher(gg, i, maker->indexMarkGlypher(mark, currentMetrics(gg->glyphs[i])));
}

// The glyph becomes the element's single glyph in a run of its own that
// carries the element's metrics (scaled with the glyph when it scales).
void becomeElementGlyph(VXGlyphGenerator* gg, uint64_t i, const pf::Ref<VXGlypher>& glypher)
{
    if (!glypher)
        return;
    VXGGGlyph& g = gg->glyphs[i];
    // The attributes are duplicated into another run because neighbours may share the old one, and
    // the element's metrics must not reach them. At glyph scale 0.5 a scaleable glypher
    // contributes metrics scaled by 0.5 and the glyph keeps its scale; any other contributes its
    // metrics unchanged and the scale is reset to 1.0 below.
    const bool scaleable = VXGlypherIsScaleable(glypher.get());
    const VXFontMetrics metrics = scaleable ? ScaleMetrics(glypher->metrics(), g.fGlyphScale) : glypher->metrics();
    g.fGlyphRunIndex = GRA_DuplicateAttributesAtIndexWithFontMetrics(gg->runs, g.fGlyphRunIndex, metrics);
    attachGlypher(gg, i, glypher);
    g.fGlyphGID = VXGGInlineObjectGlyph;
    if (!scaleable)
        g.fGlyphScale = 1.0;
}

pf::Ref<VXGlypher> inlineObjectGlypher(VXInlineGlypherMaker* maker, pf::Object* object, const VXGGGlyph& g,
                                       VXXRefMap* resolver)
{
    auto* graphic = pf::as<VXGraphicObject>(object);
    if (!graphic)
        return nullptr;
    // This is looked up for the image that the graphic refers to through xrefTarget, not for the
    // graphic itself, and stays null when that target is no inline image.
    pf::Object* kimboa = nullptr;
    if (auto* image = pf::as<VXInlineImage>(graphic->xrefTarget()))
        kimboa = VXKimboaInfoForTarget(resolver, image->xRefTargetID());
    // Wrapping is tested before the kind of object, so an image or text box with a nonzero wrap
    // type gets the wrapable glypher. A graphic that neither wraps nor is an image or text box
    // ends with null and keeps its glyph.
    if (graphic->wrapAroundType() && graphic->wrapAroundType()->value() != 0)
        return maker->wrapableObjectGlypher(graphic, currentMetrics(g), kimboa);
    if (auto* image = pf::as<VXInlineImage>(graphic))
        return maker->inlineImageGlypher(image, kimboa);
    if (auto* textBox = pf::as<VXTextBox>(graphic))
        return maker->textBoxGlypher(textBox);
    return nullptr;
}

}   // namespace

// One pass serves variables, bookmarks, index marks and dates, told apart by the glyph's
// character. The provider must not be null when variable or date characters occur.
void GG_GenerateVariableGlyphs(VXGlyphGenerator* gg, const pf::AttributedString* text,
                               VXTextVariableProvider* provider, VXXRefMap* resolver)
{
    for (uint64_t i = 0; i < gg->count; ++i) {
        const uint32_t c = gg->glyphs[i].fGlyphUnicode;
        if (c >= VXGGFirstVariableCharacter && c <= VXGGLastVariableCharacter) {
            // Variables are numbered downwards from the last character: VXGGLastVariableCharacter
            // gives index 0, the character before it index 1.
            const QString value = provider->getVariableStringWithIndex(VXGGLastVariableCharacter - c);
            if (!value.isNull())
                attachStringGlypher(gg, i, text, value);
        } else if (c == VXGGBookmarkCharacter) {
            generateBookmarkGlyph(gg, i, text, resolver);
        } else if (c == VXGGIndexMarkCharacter) {
            generateIndexMarkGlyph(gg, i, text);
        } else if (c == VXGGDateCharacter) {
            generateDateGlyph(gg, i, text, provider);
        }
    }
}

void GG_GenerateHiddenTextGlyphs(VXGlyphGenerator* gg)
{
    VXInlineGlypherMaker* maker = VXInlineGlypherMaker::registeredMaker();
    if (!maker)
        return;
    for (uint64_t i = 0; i < gg->count; ++i) {
        const VXGGGlyph& g = gg->glyphs[i];
        if (g.fGlyphUnicode != VXGGHiddenTextCharacter)
            continue;
        // The author is read from the glyph's run, so the runs must already carry their author IDs
        // when this stage is called.
        const uint64_t author = GRA_RunAtIndex(gg->runs, g.fGlyphRunIndex).characterInsertionDeletionAuthorID;
        attachGlypher(gg, i, maker->hiddenTextGlypher(currentMetrics(g), author));
    }
}

void GG_GenerateInlineObjectGlyphs(VXGlyphGenerator* gg, const pf::AttributedString* text, VXXRefMap* resolver)
{
    VXInlineGlypherMaker* maker = VXInlineGlypherMaker::registeredMaker();
    if (!maker)
        return;
    for (uint64_t i = 0; i < gg->count; ++i) {
        const VXGGGlyph& g = gg->glyphs[i];
        if (g.fGlyphUnicode != VXGGInlineObjectCharacter)
            continue;
        pf::Object* object = modelAttribute(text, kInlineElementObjectKey, g.fGlyphOffset);
        if (object)
            becomeElementGlyph(gg, i, inlineObjectGlypher(maker, object, g, resolver));
    }
}

namespace {
std::mutex& customInlineFactoriesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<std::string, VXCustomInlineGlypherFactory>& customInlineFactories()
{
    // Allocated once and never freed, so the map outlives the destruction of statics at exit. Use
    // the returned reference only with the mutex held, as both callers do.
    static auto* factories = new std::unordered_map<std::string, VXCustomInlineGlypherFactory>;
    return *factories;
}
}

// A null factory removes the entry for the class, and a second registration under the same name
// replaces the first.
void VXRegisterCustomInlineGlypherFactory(const char* className, VXCustomInlineGlypherFactory factory)
{
    std::lock_guard lock(customInlineFactoriesMutex());
    if (factory)
        customInlineFactories()[className] = factory;
    else
        customInlineFactories().erase(className);
}

pf::Ref<VXGlypher> VXCustomInlineGlypherForObject(pf::Object* object)
{
    if (!object)
        return nullptr;
    // An object that makes its own glypher takes precedence over the registry, and a null from
    // copyGlypher is final: no factory is tried after it.
    if (auto* source = dynamic_cast<VXCustomInlineGlypherSource*>(object))
        return source->copyGlypher();
    // The factory is copied out under the lock and called after its release. std::mutex is not
    // recursive, so a factory that registers another one would deadlock if it were called with the
    // lock held.
    VXCustomInlineGlypherFactory factory = nullptr;
    {
        std::lock_guard lock(customInlineFactoriesMutex());
        auto found = customInlineFactories().find(object->className());
        if (found != customInlineFactories().end())
            factory = found->second;
    }
    return factory ? factory(object) : nullptr;
}

void GG_GenerateCustomInlineGlyphs(VXGlyphGenerator* gg, const pf::AttributedString* text)
{
    for (uint64_t i = 0; i < gg->count; ++i) {
        const VXGGGlyph& g = gg->glyphs[i];
        if (g.fGlyphUnicode != VXGGCustomInlineCharacter)
            continue;
        if (auto glypher = VXCustomInlineGlypherForObject(modelAttribute(text, kCustomInlineKey, g.fGlyphOffset)))
            becomeElementGlyph(gg, i, glypher);
    }
}
