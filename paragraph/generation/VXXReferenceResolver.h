#pragma once
// How a cross-reference gets the text it shows: the resolver (the
// cross-reference map of the last flow) renders it from what it learnt
// about the target and about the reference itself. A resolver that cannot
// (or none) leaves the reference showing the text of an unresolved element.

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

class VXReference;

class VXXReferenceResolver {
public:
    virtual ~VXXReferenceResolver() = default;
    virtual pf::Ref<pf::AttributedString> generateRenderedStringForReferenceSurroundingAttributes(
        const VXReference* reference, const pf::Dictionary* surroundingAttributes) = 0;
};

// The text an element shows when nothing can render it.
inline const QString VXUnresolvedInlineText = QStringLiteral("<#???#>");
