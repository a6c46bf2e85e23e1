#pragma once
// The character style and variation, and the list style and level, that get
// a class of their own in a book's style sheet.

#include "web/css/VXCSSExporterTarsinStyle.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"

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

// One level of a list style: its lists share the class, whose rule gives
// the level's numbering.
class VXCSSExporterListStyleAndLevelPair : public VXCSSExporterTarsinStyle {
public:
    VXCSSExporterListStyleAndLevelPair(pf::Ref<VXListStyle> style, int32_t level) : style_(std::move(style)), level_(level) {}
    VXListStyle* style() const { return style_.get(); }
    int32_t level() const { return level_; }

    QString cssNamePrefix() const override { return QString(); }
    QString styleName() const override { return QStringLiteral("%1__%2").arg(style_->styleName()).arg(level_); }
    QString styleID() const override { return QStringLiteral("%1:%2").arg(style_->styleID()).arg(level_); }
    const char* className() const override { return "VXCSSExporterListStyleAndLevelPair"; }

private:
    pf::Ref<VXListStyle> style_;
    int32_t level_;
};
