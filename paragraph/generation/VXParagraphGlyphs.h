// One paragraph of the text model becomes a glyph array: run by run, each
// character is pushed with the glyph its effective attributes give it
// (embedding markers where a style asks for an explicit direction), each
// inline element (citation, hyperlink, live locator, table formula, story
// point, cross-reference, autotitle, note) is pushed as the text it shows,
// and the array then goes through the shaping pipeline.
#pragma once

#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <QString>

#include <cstdint>

class VXAutotitleResolver;
class VXEffectiveCharacterAttributes;
class VXInlineAccessString;
class VXTextVariableProvider;
class VXXRefMap;

// The paragraph of the string at the offset whose glyphs go into the glyph
// array. direction is the paragraph's as a bidi class: 0 left to right, 3
// right to left. frameWidth plays no part; expandStoryPointsInline shows
// story points by name, each on a line of its own. The access string, the
// providers and the resolvers may be none.
//
// A long paragraph may be shaped a stretch at a time: end then stops the
// walk before the paragraph's break (at a place where nothing before it
// changes what follows, see VXParagraphChunks.h), and keepsInlineTexts
// leaves the access string's texts of earlier stretches in place.
struct VXParagraphGlyphsRequest {
    const pf::AttributedString* string = nullptr;
    uint64_t offset = 0;
    int32_t direction = 0;
    VXGlyphGenerator* glyphs = nullptr;
    VXInlineAccessString* inlineAccessString = nullptr;
    VXTextVariableProvider* variableProvider = nullptr;
    VXAutotitleResolver* autotitleResolver = nullptr;
    VXXRefMap* xrefResolver = nullptr;
    double frameWidth = 0;
    bool expandStoryPointsInline = false;
    uint64_t end = UINT64_MAX;
    bool keepsInlineTexts = false;
};

// Answers the model offset just after the paragraph (after its paragraph
// break, or the end of the text), or the end asked for when it comes first.
uint64_t NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
    const VXParagraphGlyphsRequest& request);

// Pushing characters.
void GG_ResetForCharacterPushing(VXGlyphGenerator* gg, int32_t direction);
void GG_PushCharacter(VXGlyphGenerator* gg, const VXGGGlyph& glyph, const VXEffectiveCharacterAttributes* attributes);
void GG_PushInlineStringGlyph(VXGlyphGenerator* gg, VXGGGlyph glyph, const VXEffectiveCharacterAttributes* attributes);

// The end of the stretch from offset over which the attribute holds the same
// object (by identity); the string's length when it runs to the end.
uint64_t find_inline_end(const pf::AttributedString* string, uint64_t offset, const QString& key);

// A copy of the glyph that shows the string in place of its character, in
// the effective attributes of the model at the glyph's offset. The glypher
// is kept alive only by the returned reference; callers that keep the glyph
// keep the reference too. Without a registered glypher maker the glyph comes
// back unchanged.
VXGGGlyph stringGlyphFromGlyphGGString(const pf::AttributedString* model, VXGGGlyph glyph, const QString& string,
                                       pf::Ref<VXGlypher>* glypher);

// The pushes of inline elements; each answers the offset after the element.
// What every push shares (the model, the array, the access string and the
// run the element stands in) travels in one record.
struct VXInlinePush {
    const pf::AttributedString* model;
    VXGlyphGenerator* glyphs;
    VXInlineAccessString* inlineAccessString;
    const VXGlyphRunAttributes& surroundingRun;
};
uint64_t pushInlineAttributedStringStartOffsetEndOffsetObjectDictSurroundingRunGlyphAttributesGlyphsInlineAccessStringIsHyperlinkIsExpandedStoryPoint(
    const VXInlinePush& push, const pf::AttributedString* rendered, uint64_t startOffset, uint64_t endOffset,
    pf::Dictionary* objectDict, bool isHyperlink, bool isExpandedStoryPoint);
uint64_t pushExternalCitationStartingAtCitationObjectSurroundingRunGlyphAttributesGlyphsInlineAccessString(const VXInlinePush& push, uint64_t offset, pf::Object* citation);
uint64_t pushHyperlinkStartingAtHyperlinkObjectSurroundingRunGlyphAttributesGlyphsInlineAccessString(const VXInlinePush& push, uint64_t offset, pf::Object* hyperlink);
uint64_t pushLiveLocatorStartingAtLiveLocatorObjectSurroundingRunGlyphAttributesSurroundingAttributesGlyphsInlineAccessString(const VXInlinePush& push, uint64_t offset, pf::Object* liveLocator,
                                   const pf::Dictionary* surroundingAttributes);
uint64_t pushTableFormulaStartingAtTableFormulaObjectSurroundingRunGlyphAttributesSurroundingAttributesGlyphsInlineAccessString(const VXInlinePush& push, uint64_t offset, pf::Object* tableFormula,
                                    const pf::Dictionary* surroundingAttributes);
uint64_t pushStoryPointStartingAtStoryPointObjectSurroundingRunGlyphAttributesSurroundingAttributesGlyphsInlineAccessStringBuildExpanded(const VXInlinePush& push, uint64_t offset, pf::Object* storyPoint,
                                  const pf::Dictionary* surroundingAttributes, bool buildExpanded);
uint64_t pushReferenceStartingAtReferenceObjectSurroundingRunGlyphAttributesGlyphsXrefResolverInlineAccessString(const VXInlinePush& push, uint64_t offset, pf::Object* reference,
                                 VXXRefMap* xrefResolver);
uint64_t pushAutotitleStartingAtAutotitleObjectSurroundingRunGlyphAttributesGlyphsAutotitleResolverXrefResolverVariableProviderInlineAccessString(const VXInlinePush& push, uint64_t offset, pf::Object* autotitle,
                                 VXAutotitleResolver* autotitleResolver, VXXRefMap* xrefResolver,
                                 VXTextVariableProvider* variableProvider);
uint64_t pushNoteStartingAtAttributesGlyphs(const VXInlinePush& push, uint64_t offset, pf::Object* note);

// The surrounding character attributes of an element: the model's
// attributes at the offset without paragraph, section, page and inline keys.
pf::Ref<pf::MutableDictionary> VXSurroundingCharacterAttributes(const pf::AttributedString* model, uint64_t offset);
