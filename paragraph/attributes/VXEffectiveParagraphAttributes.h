#pragma once
// The attributes of a paragraph as the line provider and line setter read
// them: resolved once from the paragraph's overrides, else from its paragraph
// style, with list and continuation margins, the hyphenator and the packed
// keep options worked out. Read-only after it is made, except the tabs.
//
// The hyphenator and the keep options of a paragraph without overrides of
// them are the style's cached ones, so every paragraph of a style (and so of
// a language's dictionary) shares one hyphenator.

#include "paragraph/attributes/VXListEnclosingLevels.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/tabs/VXTabGroup.h"
#include "typesetting/hyphenation/VXHyphenator.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXAutotitleConfiguration;
class VXParagraphStyle;

// The paragraph alignments (VXParagraphAlignment values).
enum : int32_t {
    VXParagraphAlignmentStart = 0,
    VXParagraphAlignmentCenter = 1,
    VXParagraphAlignmentEnd = 2,
    VXParagraphAlignmentJustify = 3,
};

// The keep options word: 0 keeps nothing; VXKeepWholeParagraph keeps all
// lines together; otherwise byte 0 is the count of first lines kept together
// (1 to 50), byte 1 that of last lines (1 to 50), and bits 16 on the count of
// following lines kept with the paragraph (0 to 10).
inline constexpr uint32_t VXKeepWholeParagraph = 255;
inline uint32_t VXKeepFirstLines(uint32_t keepOptions) { return keepOptions & 0xFF; }
inline uint32_t VXKeepLastLines(uint32_t keepOptions) { return (keepOptions >> 8) & 0xFF; }
inline uint32_t VXKeepWithNextLines(uint32_t keepOptions) { return keepOptions >> 16; }

inline const QString VXNoParagraphStyleOrDirectionMessage = QStringLiteral("No Paragraph style or direction attribute in text!");

class VXEffectiveParagraphAttributes : public pf::Object {
public:
    // `configuration` (or none) gives the continuation margins of autotitle
    // streams. A dictionary without "direction" or "paragraph-style" is
    // logged and resolved from what it has (missing values are zero).
    static pf::Ref<VXEffectiveParagraphAttributes> initWithTextAttributesAutotitleConfiguration(
        const pf::Dictionary* attributes, const VXAutotitleConfiguration* configuration);

    // The value of the paragraph's VXParagraphDirection.
    int32_t direction() const { return direction_; }
    static constexpr int32_t kRightToLeftDirection = 1;
    bool isRightToLeft() const { return direction_ == kRightToLeftDirection; }
    int32_t alignment() const { return alignment_; }
    double startMargin() const { return startMargin_; }
    double endMargin() const { return endMargin_; }
    double indent() const { return indent_; }
    // The margins lines actually start at: the paragraph's own, moved by a
    // list level or an autotitle stream's continuation margins.
    double realStartMargin() const { return realStartMargin_; }
    double realIndent() const { return realIndent_; }
    double symbolPosition() const { return symbolPosition_; }
    VXListLevelAttributes* currentListLevelAttributes() const { return currentListLevelAttributes_.get(); }
    int32_t currentListLevel() const { return currentListLevel_; }   // 1-based; 0 outside lists
    double listMarginLimit() const { return listMarginLimit_; }
    int64_t listStartAt() const { return listStartAt_; }
    // The levels above, when the level's label shows their numbers.
    const VXListEnclosingLevels& listEnclosingLevels() const { return listEnclosingLevels_; }

    VXTabGroup* tabs() const { return tabs_.get(); }
    void setTabs(VXTabGroup* tabs) { tabs_ = tabs; }

    int32_t lineSpacingMethod() const { return lineSpacingMethod_; }
    double lineSpacingNumber() const { return lineSpacingNumber_; }
    double spaceAbove() const { return spaceAbove_; }
    double spaceBelow() const { return spaceBelow_; }
    bool spaceAboveAtTop() const { return spaceAboveAtTop_; }
    double whitespaceCompressionLimit() const { return whitespaceCompressionLimit_; }   // percent
    uint32_t keepOptions() const { return keepOptions_; }
    // None when the paragraph is not hyphenated or its dictionary is missing.
    VXHyphenator* hyphenator() const { return hyphenator_.get(); }
    bool isContinuationParagraph() const { return continuationParagraph_; }

    const char* className() const override { return "VXEffectiveParagraphAttributes"; }

    // Use initWithTextAttributesAutotitleConfiguration; public only for pf::make.
    VXEffectiveParagraphAttributes() = default;

private:
    void resolveListMarginsAttributes(int32_t listLevel, const pf::Dictionary* attributes);
    void resolveContinuationStreamMarginsForStreamAttributesAutotitleConfiguration(
        const QString& stream, const pf::Dictionary* attributes, const VXAutotitleConfiguration* configuration);
    void resolveHyphenatorWithAttributesParagraphStyle(const pf::Dictionary* attributes, VXParagraphStyle* style);
    void resolveKeepOptionsWithAttributesParagraphStyle(const pf::Dictionary* attributes, VXParagraphStyle* style);

    int32_t direction_ = 0;
    int32_t alignment_ = VXParagraphAlignmentStart;
    double startMargin_ = 0;
    double endMargin_ = 0;
    double indent_ = 0;
    double realStartMargin_ = 0;
    double realIndent_ = 0;
    double symbolPosition_ = 0;
    pf::Ref<VXListLevelAttributes> currentListLevelAttributes_;
    int32_t currentListLevel_ = 0;
    double listMarginLimit_ = 0;
    int64_t listStartAt_ = 0;
    VXListEnclosingLevels listEnclosingLevels_;
    pf::Ref<VXTabGroup> tabs_;
    int32_t lineSpacingMethod_ = 0;
    double lineSpacingNumber_ = 0;
    double spaceAbove_ = 0;
    double spaceBelow_ = 0;
    bool spaceAboveAtTop_ = false;
    double whitespaceCompressionLimit_ = 0;
    uint32_t keepOptions_ = 0;
    pf::Ref<VXHyphenator> hyphenator_;
    bool continuationParagraph_ = false;
};

