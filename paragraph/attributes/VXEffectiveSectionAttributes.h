#pragma once
// The attributes of a section as the column provider and planned flachtas
// read them: resolved once from the section's overrides, else from its
// section style. The note dividers are not resolved here: note layout makes
// them for the section's frames and stores them with the setters.

#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/colors/VXColor.h"
#include "attributes/styles/section/VXLineNumberingAttributes.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

inline const QString VXFrameTooNarrowMessage = QStringLiteral("adjustAndLimitForFrameWidth: frame too narrow");

class VXEffectiveSectionAttributes : public pf::Object {
public:
    static pf::Ref<VXEffectiveSectionAttributes> effectiveSectionAttributesWithDictionary(const pf::Dictionary* attributes)
    {
        return initWithTextAttributes(attributes);
    }
    // A missing section style resolves from the default section style.
    static pf::Ref<VXEffectiveSectionAttributes> initWithTextAttributes(const pf::Dictionary* attributes);

    uint64_t columnCount() const { return columnCount_; }
    bool balanceColumns() const { return balanceColumns_; }
    double gutterWidth() const { return gutterWidth_; }
    int32_t gutterLineType() const { return gutterLineType_; }
    VXColor* gutterLineColor() const { return gutterLineColor_.get(); }
    double gutterLineWidth() const { return gutterLineWidth_; }
    double gutterLineTopDistance() const { return gutterLineTopDistance_; }
    double gutterLineBottomDistance() const { return gutterLineBottomDistance_; }
    VXBackgroundColor* backgroundColor() const { return backgroundColor_.get(); }
    double spaceAboveColumns() const { return spaceAboveColumns_; }
    VXLineNumberingAttributes* lineNumberingAttributes() const { return lineNumberingAttributes_.get(); }
    int64_t lineNumberingStartAt() const { return lineNumberingStartAt_; }
    int32_t columnOrder() const { return columnOrder_; }
    bool isBibliographySection() const { return bibliographySection_; }
    int32_t sectionStartOn() const { return sectionStartOn_; }
    // Whole points; 0 until adjustAndLimitForFrameWidth has run.
    uint64_t calculatedColumnWidth() const { return calculatedColumnWidth_; }

    // Fits the columns into the frame: whole-point widths, the gutter shrunk
    // and then columns dropped until each column is at least 5 points wide.
    // Changes the column count and gutter in place; answers the width.
    uint64_t adjustAndLimitForFrameWidth(double frameWidth);

    // The note dividers, made by note layout (none until then).
    pf::Object* footnoteDivider() const { return footnoteDivider_.get(); }
    void setFootnoteDivider(pf::Object* divider) { footnoteDivider_ = divider; }
    pf::Object* bottomNoteDivider() const { return bottomNoteDivider_.get(); }
    void setBottomNoteDivider(pf::Object* divider) { bottomNoteDivider_ = divider; }
    pf::Object* sectionNoteDivider() const { return sectionNoteDivider_.get(); }
    void setSectionNoteDivider(pf::Object* divider) { sectionNoteDivider_ = divider; }
    pf::Object* pageRangeNoteDivider() const { return pageRangeNoteDivider_.get(); }
    void setPageRangeNoteDivider(pf::Object* divider) { pageRangeNoteDivider_ = divider; }
    pf::Object* documentNoteDivider() const { return documentNoteDivider_.get(); }
    void setDocumentNoteDivider(pf::Object* divider) { documentNoteDivider_ = divider; }

    const char* className() const override { return "VXEffectiveSectionAttributes"; }

    // Use initWithTextAttributes; public only for pf::make.
    VXEffectiveSectionAttributes() = default;

private:
    uint64_t columnCount_ = 1;
    bool balanceColumns_ = false;
    double gutterWidth_ = 0;
    int32_t gutterLineType_ = 0;
    pf::Ref<VXColor> gutterLineColor_;
    double gutterLineWidth_ = 0;
    double gutterLineTopDistance_ = 0;
    double gutterLineBottomDistance_ = 0;
    pf::Ref<VXBackgroundColor> backgroundColor_;
    double spaceAboveColumns_ = 0;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributes_;
    int64_t lineNumberingStartAt_ = 1;
    int32_t columnOrder_ = 0;
    bool bibliographySection_ = false;
    int32_t sectionStartOn_ = 0;
    uint64_t calculatedColumnWidth_ = 0;
    pf::Ref<pf::Object> footnoteDivider_;
    pf::Ref<pf::Object> bottomNoteDivider_;
    pf::Ref<pf::Object> sectionNoteDivider_;
    pf::Ref<pf::Object> pageRangeNoteDivider_;
    pf::Ref<pf::Object> documentNoteDivider_;
};
