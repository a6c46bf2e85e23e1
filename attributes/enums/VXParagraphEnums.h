#pragma once
// Enumerated values of paragraphs, tab stops and list levels.

#include "attributes/enums/VXEnum.h"

#include "pf/Geometry.h"

#include <mutex>

VX_ENUM_CLASS_BEGIN(VXParagraphDirection, paragraphDirectionWithValue, Localized,
    {0, "ltr", "Left to Right"},
    {1, "rtl", "Right to Left"})
    static VXParagraphDirection* leftToRight() { return paragraphDirectionWithValue(0); }
    static VXParagraphDirection* rightToLeft() { return paragraphDirectionWithValue(1); }
    static VXParagraphDirection* paragraphDirectionWithIsRTL(bool isRTL) { return isRTL ? rightToLeft() : leftToRight(); }
    // The direction of text read in that encoding (a VXEncoding value).
    static VXParagraphDirection* paragraphDirectionWithEncodingValue(int32_t encodingValue);
    bool isRTL() const { return value() == 1; }
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXParagraphAlignment, alignmentWithValue, Localized,
    {0, "start", "Start"},
    {1, "center", "Centre"},
    {2, "end", "End"},
    {3, "justify", "Justify"})

VX_ENUM_CLASS(VXKeepLinesType, keepLinesTypeWithValue, Localized,
    {0, "all", "Keep entire paragraph together"},
    {1, "separate-first-last", "Separate Start and End"})

VX_ENUM_CLASS_BEGIN(VXTabType, tabTypeWithValue, Localized,
    {0, "combo-margin", "Combo Tab"},
    {1, "combo-indent", "Combo Tab"},
    {2, "regular", "Regular Tab"},
    {3, "indent", "Indent Tab"},
    {4, "reverse", "Reverse Tab"},
    {5, "center", "Centre Tab"},
    {6, "decimal", "Decimal Tab"})
    static VXTabType* marginTab() { return tabTypeWithValue(0); }
    static VXTabType* indentTab() { return tabTypeWithValue(1); }
    static VXTabType* regularTab() { return tabTypeWithValue(2); }
    static VXTabType* strongTab() { return tabTypeWithValue(3); }
    static VXTabType* oppositeTab() { return tabTypeWithValue(4); }
    static VXTabType* centerTab() { return tabTypeWithValue(5); }
    static VXTabType* decimalTab() { return tabTypeWithValue(6); }
    // Every type but the two halves of a combo tab.
    bool isSingularTab() const { return value() > 1; }

    // The appearance-dependent icon of the type.
    pf::Ref<VXInterfaceImage> imageDescription() const override;
    pf::Ref<VXInterfaceImage> cursorImage() const;
    pf::Point cursorImageHotSpot() const;
    // Made from the cursor image on first request, then kept by the instance.
    pf::Ref<pf::Object> cursor() const;

private:
    QString cursorImageName() const;

    mutable std::mutex cursorLock_;
    mutable pf::Ref<pf::Object> cursor_;
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXTabLeaderType, tabLeaderTypeWithValue, None,
    {0, "none", nullptr}, {1, "dot", nullptr}, {2, "dash", nullptr}, {3, "asterisk", nullptr},
    {4, "bullet", nullptr}, {5, "underscore", nullptr}, {6, "ellipsis", nullptr})

VX_ENUM_CLASS_BEGIN(VXListLevel, listLevelWithValue, None,
    {1, "1", nullptr}, {2, "2", nullptr}, {3, "3", nullptr}, {4, "4", nullptr}, {5, "5", nullptr},
    {6, "6", nullptr}, {7, "7", nullptr}, {8, "8", nullptr}, {9, "9", nullptr})
    static VXListLevel* lowestLevel() { return listLevelWithValue(1); }
    // The next level; level 9 stays itself.
    VXListLevel* incrementListLevel() const;
    // The previous level; none below level 2.
    VXListLevel* decrementListLevel() const;
    // The level as decimal text.
    QString listLevel() const { return QString::number(value()); }
VX_ENUM_CLASS_END
