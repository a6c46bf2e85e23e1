#pragma once
// The character style and variation, and the list style and level, that get
// a class of their own in a book's style sheet.

#include "exchange/rtf-html-pdf/css/VXCSSExporterTarsinStyle.h"

#include "model/attributes/enums/VXCharacterEnums.h"
#include "model/attributes/styles/character/VXCharacterStyle.h"

class VXCSSExporterCharacterStyleAndVariationPair : public VXCSSExporterTarsinStyle {
public:
    VXCSSExporterCharacterStyleAndVariationPair(pf::Ref<VXCharacterStyle> style, int32_t variation)
        : style_(std::move(style)), variation_(variation)
    {
    }
    VXCharacterStyle* style() const { return style_.get(); }
    int32_t variation() const { return variation_; }

    QString cssNamePrefix() const override { return QStringLiteral("cs"); }
    // The base variation is the style itself; another adds its XML name.
    QString styleName() const override { return withVariation(style_->styleName(), QStringLiteral("__")); }
    QString styleID() const override { return withVariation(style_->styleID(), QStringLiteral(":")); }
    const char* className() const override { return "VXCSSExporterCharacterStyleAndVariationPair"; }

private:
    QString withVariation(const QString& base, const QString& separator) const
    {
        if (variation_ == 0)
            return base;
        return base + separator +
               VXCharacterStyleVariation::xmlValueWithInstance(VXCharacterStyleVariation::characterStyleVariationWithValue(variation_));
    }

    pf::Ref<VXCharacterStyle> style_;
    int32_t variation_;
};
