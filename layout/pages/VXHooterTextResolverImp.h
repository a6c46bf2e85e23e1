#pragma once
// The header and footer texts of a main text as the page model shows them:
// read from the effective page attributes at the part's page-range start,
// from the spread part of the part's page type (first, odd or even).

#include "structures/ranges/VXDocumentTextRangeAccess.h"

class VXHooterTextResolverImp : public VXHooterTextResolver {
public:
    // None (and height 0, no auto height) when the part's page range lies
    // outside the text or its page type has no spread part.
    pf::Ref<pf::AttributedString> resolveHooterStringForHooterDocumentPartHeightAutoHeight(
        const pf::AttributedString* mainText, const VXDocumentPart* part, double* height, bool* autoHeight) override;

    static VXHooterTextResolverImp* shared();
};
