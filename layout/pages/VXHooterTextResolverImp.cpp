/*
 * Goes from the part to the page attributes at its range start, then to the spread part of its
 * page type, and reads the text, height and automatic flag there. It keeps no state, so one shared
 * instance serves.
 */
#include "layout/pages/VXHooterTextResolverImp.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXFloat.h"
#include "text/parts/VXDocumentPart.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"

namespace {

VXSpreadPartAttributes* spreadPartOfHooter(const VXEffectivePageAttributes* attributes, const VXDocumentPart* part)
{
    return attributes ? attributes->spreadPartAttributesForPageType(part->pageType()) : nullptr;
}

} // namespace

VXHooterTextResolverImp* VXHooterTextResolverImp::shared()
{
    static VXHooterTextResolverImp resolver;
    return &resolver;
}

pf::Ref<pf::AttributedString> VXHooterTextResolverImp::resolveHooterStringForHooterDocumentPartHeightAutoHeight(
    const pf::AttributedString* mainText, const VXDocumentPart* part, double* height, bool* autoHeight)
{
    // Both outputs are cleared before the early returns, so a caller that gets no text still reads
    // defined values.
    if (height)
        *height = 0;
    if (autoHeight)
        *autoHeight = false;
    // A start equal to the length is outside too: a text of 100 characters has its last attributes
    // at 99.
    if (!mainText || !part || part->pageRangeStart() >= mainText->length())
        return nullptr;
    const pf::Ref<VXEffectivePageAttributes> attributes =
        VXEffectivePageAttributes::initWithPageAttributes(mainText->attributesAtIndex(part->pageRangeStart(), nullptr));
    VXSpreadPartAttributes* spread = spreadPartOfHooter(attributes.get(), part);
    if (!spread)
        return nullptr;
    // A part of another type than kDP_Header is read as a footer.
    const bool header = part->type() == kDP_Header;
    if (height) {
        VXFloat* value = header ? spread->headerHeight() : spread->footerHeight();
        *height = value ? value->number() : 0;
    }
    if (autoHeight)
        *autoHeight = VXBool::isYes(header ? spread->autoHeaderHeight() : spread->autoFooterHeight());
    return pf::Ref<pf::AttributedString>(header ? spread->headerText() : spread->footerText());
}
