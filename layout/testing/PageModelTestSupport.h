#pragma once
// Page styles and page-range attributes for the page model, page map and
// planned page tests: spread parts with chosen headers and footers, margins,
// and the text attributes that start a page range.

#include "layout/testing/LineSettingTestSupport.h"
#include "layout/pages/VXNewPageModel.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/styles/page/VXPageStyle.h"

#include "pf/Dictionary.h"

namespace pagetest {

// A header or footer of a spread part: shown when the text is not null.
// The height is the user's, a least for the room, unless automatic.
struct Hooter {
    const char* text = nullptr;
    double height = 20;
    bool automatic = false;
};

struct SpreadSetup {
    Hooter header{};
    Hooter footer{};
};

// Header and footer texts set in DejaVu Sans 12 pt at an exact pitch of
// 17 points, so that their heights count their lines.
inline pf::Ref<pf::AttributedString> hooterText(const QString& text)
{
    auto attributes = linetest::paragraphAttributes({})->mutableCopy();
    auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
    style->setAttributeForKey(VXLineSpacing::initWithMethodNumber(1, 17).get(), xml_line_spacing);
    return pf::AttributedString::create(text, attributes);
}

inline pf::Ref<VXSpreadPartAttributes> spreadPart(const SpreadSetup& spec)
{
    VXSpreadPartAttributes::Values values = VXSpreadPartAttributes::create()->values();
    values.hasHeader = pf::Ref<VXBool>(spec.header.text ? VXBool::yes() : VXBool::no());
    values.hasFooter = pf::Ref<VXBool>(spec.footer.text ? VXBool::yes() : VXBool::no());
    if (spec.header.text)
        values.headerText = hooterText(QString::fromUtf8(spec.header.text));
    if (spec.footer.text)
        values.footerText = hooterText(QString::fromUtf8(spec.footer.text));
    values.headerHeight = VXFloat::floatWithNumber(spec.header.height);
    values.footerHeight = VXFloat::floatWithNumber(spec.footer.height);
    values.autoHeaderHeight = pf::Ref<VXBool>(spec.header.automatic ? VXBool::yes() : VXBool::no());
    values.autoFooterHeight = pf::Ref<VXBool>(spec.footer.automatic ? VXBool::yes() : VXBool::no());
    return VXSpreadPartAttributes::initWithValues(std::move(values));
}

struct StyleSpec {
    SpreadSetup odd{}, even{}, first{};
    bool differentFirst = false;
    bool differentOddEven = false;
    int32_t numberType = 0;
    // top, bottom, outer, inner
    double top = 72, bottom = 72, outer = 72, inner = 72;
    bool facingPages = false;
    bool landscape = false;
};

inline pf::Ref<VXPageStyle> pageStyle(const StyleSpec& spec)
{
    auto style = VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(
        QStringLiteral("Page"), VXParagraphStyle::defaultParagraphStyle(), VXCharacterStyle::defaultCharacterStyle());
    style->setOddAttributes(spreadPart(spec.odd).get());
    style->setEvenAttributes(spreadPart(spec.even).get());
    style->setFirstAttributes(spreadPart(spec.first).get());
    style->setDifferentFirstPage(spec.differentFirst ? VXBool::yes() : VXBool::no());
    style->setDifferentOddAndEven(spec.differentOddEven ? VXBool::yes() : VXBool::no());
    style->setNumberType(VXPageNumberType::pageNumberTypeWithValue(spec.numberType));
    style->setMarginsAndOrientation(VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
                                        spec.facingPages, spec.landscape, spec.top, spec.bottom, spec.outer, spec.inner)
                                        .get());
    return style;
}

// The text attributes where a page range starts; a restart origin of 0 or
// less means no restart.
inline pf::Ref<pf::MutableDictionary> rangeAttributes(const StyleSpec& spec, int64_t restartAt = 0, int32_t startOn = 0)
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(pageStyle(spec)), kPageStyleKey);
    if (restartAt > 0) {
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), kPageNumberingRestartOn);
        attributes->setObjectForKey(pf::numLongLong(restartAt), kPageNumberingRestartOrigin);
    }
    if (startOn)
        attributes->setObjectForKey(pf::num(startOn), kPageSectionStartOn);
    return attributes;
}

inline pf::Ref<VXEffectivePageAttributes> pageAttributes(const StyleSpec& spec)
{
    return VXEffectivePageAttributes::initWithPageAttributes(rangeAttributes(spec).get());
}

inline pf::Ref<VXNewPageModel> pageModel(pf::Size paper, const StyleSpec& spec, int64_t pageNumber = 1,
                                         uint64_t indexInRange = 0)
{
    auto attributes = pageAttributes(spec);
    auto model = VXNewPageModel::initWithPageBoundsMarginsRtlBindingAttributesPlannedFloatingElementsIndexInPageRangeIsFirstPageInRange(
        pf::Rect{{0, 0}, paper}, attributes->marginsAndOrientation()->pageMargins(), false, attributes, nullptr,
        indexInRange, indexInRange == 0);
    model->setPageNumber(pageNumber);
    return model;
}

inline constexpr pf::Size kA4{595.28, 841.89};
inline constexpr pf::Size kLetter{612, 792};

} // namespace pagetest
