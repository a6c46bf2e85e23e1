#pragma once
// Rendering an autotitle format for one autotitle: its elements in order
// (free text, tabs, the autotitle's own number and its ancestors' in each
// stream's number system, the title, the page number, line breaks and
// document variables), then the terminator, in the surrounding attributes.
// The formats belong to the styles, below the layer that numbers them, so
// these are free functions whose first parameter is the format or element.

#include "attributes/styles/autotitle/VXAutotitleFormat.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"

#include <QString>

#include <cstdint>

class VXAutotitleConfiguration;
class VXAutotitleRenderingInfo;
class VXPageInfoProvider;
class VXTextVariableProvider;

// Shown for a number or page number that cannot or must not be computed.
inline const QString VXAutotitleUnknownNumberString = QStringLiteral("#");

// How one rendering goes; each caller sets what it needs.
struct VXAutotitleRenderingOptions {
    // The attributes of the place the rendering stands in; none renders plain
    // text (and paragraph attributes are not added).
    const pf::Dictionary* surroundingAttributes = nullptr;
    // The title takes the rendering's character attributes, each run keeping
    // its own style variation (`ignoreVariation` maps to the rendering's).
    bool variationsOnly = false;
    int32_t ignoreVariation = 0;
    // Passed along for references; the elements do not use it.
    bool formatForXRef = false;
    // Numbers, page numbers and variables as one inline string each (U+F700).
    bool allowInlineStrings = false;
    // Without it, line breaks inside the title become spaces.
    bool allowLineBreaks = false;
    // Numbers and page numbers as "#" (a heading in deleted text).
    bool formatForIgnored = false;
    // The page number as a live locator aimed at the autotitle.
    bool useLiveLocators = false;
    const VXPageInfoProvider* pageModel = nullptr;
    const VXTextVariableProvider* variableProvider = nullptr;
    // Document variables inside the title as their text.
    bool expandVariablesInTitle = false;
    // Appended at the end; 0 for none.
    char16_t terminateWith = 0;
};

// One U+F700 showing the string, in the element's attributes when it has
// any, else the surrounding ones.
pf::Ref<pf::AttributedString> inlineStringElementWithStringElementCharacterAttributesSourroundingCharacterAttributes(
    const QString& string, const pf::Dictionary* elementCharacterAttributes,
    const pf::Dictionary* surroundingCharacterAttributes);

// One element of the given type, text, specifier (level or variable number)
// and character attributes.
pf::Ref<pf::AttributedString> attributedStringWithElementTypeElementTextElementSpecifierElementCharacterAttributes(
    int32_t type, const QString& text, int64_t specifier, const pf::Dictionary* elementCharacterAttributes,
    const VXAutotitleRenderingInfo* renderingInfo, const pf::Dictionary* surroundingCharacterAttributes,
    const VXAutotitleConfiguration* configuration, const VXAutotitleRenderingOptions& options);
pf::Ref<pf::AttributedString> attributedStringWithRenderingInfo(const VXAutotitleFormatElement* element,
                                                                const VXAutotitleRenderingInfo* renderingInfo,
                                                                const pf::Dictionary* surroundingCharacterAttributes,
                                                                const VXAutotitleConfiguration* configuration,
                                                                const VXAutotitleRenderingOptions& options);

// The whole format. The title range, when asked for, tells where the title
// landed ({all bits set, 0} without a title element).
pf::Ref<pf::AttributedString> attributedStringWithRenderingInfo(const VXAutotitleFormat* format,
                                                                const VXAutotitleRenderingInfo* renderingInfo,
                                                                const VXAutotitleConfiguration* configuration,
                                                                const VXAutotitleRenderingOptions& options,
                                                                pf::Range* titleRange = nullptr);
