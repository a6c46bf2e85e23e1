#pragma once
// A style as a book's style sheet names it: a short prefix for its kind
// ("ps" paragraph styles, "cs" character styles with their variation, none
// for a list level), a name the class name is made from, and the identity
// that tells two styles apart (two styles may share a name).

#include "attributes/styles/VXStyle.h"

#include "pf/Object.h"

#include <QString>

class VXCSSExporterTarsinStyle : public pf::Object {
public:
    virtual QString cssNamePrefix() const = 0;
    virtual QString styleName() const = 0;
    virtual QString styleID() const = 0;
};

// A paragraph style as the style sheet names it.
class VXCSSExporterParagraphStyle : public VXCSSExporterTarsinStyle {
public:
    explicit VXCSSExporterParagraphStyle(pf::Ref<VXStyle> style) : style_(std::move(style)) {}
    static pf::Ref<VXCSSExporterParagraphStyle> withStyle(VXStyle* style)
    {
        return pf::make<VXCSSExporterParagraphStyle>(pf::Ref<VXStyle>(style));
    }
    VXStyle* style() const { return style_.get(); }

    QString cssNamePrefix() const override { return QStringLiteral("ps"); }
    QString styleName() const override { return style_->styleName(); }
    QString styleID() const override { return style_->styleID(); }
    const char* className() const override { return "VXCSSExporterParagraphStyle"; }

private:
    pf::Ref<VXStyle> style_;
};
