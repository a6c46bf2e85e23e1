// Paragraphs for the glyph generation tests: styled text built as the text
// model holds it (a character style per run, overrides in the run's
// attributes), and the glyph array generated from it.
#pragma once

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "paragraph/chunks/VXInlineAccessString.h"
#include "paragraph/generation/VXParagraphGlyphs.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include <memory>
#include <utility>
#include <vector>

// Ties GG_Alloc to GG_Dispose, so an array is given back however a test ends, also when a failed
// ASSERT returns early.
struct ParagraphGlyphsDeleter {
    void operator()(VXGlyphGenerator* gg) const { GG_Dispose(gg); }
};
using ParagraphGlyphArray = std::unique_ptr<VXGlyphGenerator, ParagraphGlyphsDeleter>;

// To be called before any glyph is made. Hand-made glyphs read their direction and joining class
// from the Unicode database as they are added. A test fixture may call this before each of its
// tests, so both calls must bear being repeated in one process.
inline void prepareParagraphTests()
{
    VXUDB_Initialize();
    VXRegisterCharacterFontConcrete();
}

// Filled by position in the tests, as in {"Noto Serif", "Regular", 12, true, 0x80}: family, face,
// size, ligatures, features. Moving or inserting a field changes the meaning of those lists, so a
// new one belongs at the end, with a default. The family is the one field without a default.
struct StyleChoice {
    const char* family;
    const char* face = "Regular";
    double size = 12;
    bool ligatures = true;
    uint32_t features = 0;   // VXOpenTypeFeatures bits beyond the standard ligatures
    bool red = false;        // the text red instead of black
    bool underlined = false;
};

// The family, face, size and black colour go in at creation. The rest is set as attributes in
// variation 0 afterwards.
inline pf::Ref<VXCharacterStyle> makeStyle(const StyleChoice& choice)
{
    pf::Ref<VXCharacterStyle> style =
        VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(choice.family, choice.face, choice.size,
                                                            VXColor::colorWithWhite(0).get());
    // Ligatures and feature bits are written even at their default values, so the style states
    // them outright; red and underline are written just when chosen.
    style->setAttributeForKeyInVariation(choice.ligatures ? VXBool::yes() : VXBool::no(), kCharacterLigaturesKey, 0);
    style->setAttributeForKeyInVariation(VXOpenTypeFeatures::featuresWithValue(choice.features).get(),
                                         kCharacterOpenTypeFeatureKey, 0);
    if (choice.red)
        style->setAttributeForKeyInVariation(VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1).get(), kCharacterColorKey, 0);
    if (choice.underlined)
        style->setAttributeForKeyInVariation(VXLineType::lineTypeWithValue(1), kCharacterLineTypeKey, 0);
    return style;
}

// The dictionary takes a reference to a non-const object, hence the cast. Nothing here changes the
// style.
inline pf::Ref<pf::Dictionary> styleAttributes(const VXCharacterStyle* style)
{
    pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::create();
    d->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXCharacterStyle*>(style)), kCharacterStyleKey);
    return d;
}

// A text of runs, each in its own attributes.
inline pf::Ref<pf::MutableAttributedString> styledText(
    const std::vector<std::pair<QString, pf::Ref<pf::Dictionary>>>& runs)
{
    // Runs are appended in order, so a run starts at the sum of the lengths of those before it, in
    // UTF-16 units. An empty list gives an empty text.
    pf::Ref<pf::MutableAttributedString> text = pf::MutableAttributedString::create();
    for (const auto& [string, attributes] : runs)
        text->appendAttributedString(pf::AttributedString::create(string, attributes).get());
    return text;
}

// The array exists as soon as the struct does, while access stays null until generateParagraph
// fills it. Both are kept with the result, so they live as long as the glyphs are looked at.
struct GeneratedParagraph {
    ParagraphGlyphArray glyphs{GG_Alloc()};
    pf::Ref<VXInlineAccessString> access;
    uint64_t end = 0;
};

// Generates the one paragraph of the text that starts at the given offset. The providers may be
// left null by texts without variables, titles or cross references.
inline std::unique_ptr<GeneratedParagraph> generateParagraph(const pf::AttributedString* text, uint64_t offset,
                                                             int32_t direction, bool expandStoryPoints = false,
                                                             VXTextVariableProvider* variables = nullptr,
                                                             VXAutotitleResolver* autotitles = nullptr,
                                                             VXXRefMap* xrefs = nullptr)
{
    auto p = std::make_unique<GeneratedParagraph>();
    // Made over the whole text, not just the paragraph, so that the offset counts from the same
    // start in both strings.
    p->access = VXInlineAccessString::initWithMainString(text->string());
    // The request carries borrowed pointers, which p and the caller keep alive during the call.
    // Designated initialisers must follow the order in which the request declares its fields.
    p->end = NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
        VXParagraphGlyphsRequest{.string = text,
                                 .offset = offset,
                                 .direction = direction,
                                 .glyphs = p->glyphs.get(),
                                 .inlineAccessString = p->access.get(),
                                 .variableProvider = variables,
                                 .autotitleResolver = autotitles,
                                 .xrefResolver = xrefs,
                                 .frameWidth = 500,
                                 .expandStoryPointsInline = expandStoryPoints});
    return p;
}
