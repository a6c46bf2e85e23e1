#pragma once
// What a document text range addresses, read from the document's main text:
// the innermost text, its attributes, the inline object and its run, the
// floating element of a floating-element part.

#include "foundation/services/VXServiceSlot.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

class VXFloatingElement;

// How the text of a header or footer is found for a main text: from the
// effective page attributes at the part's page-range start, which layout
// resolves. Layout registers its resolver at start-up; until then no header
// or footer text is found.
class VXHooterTextResolver {
public:
    virtual ~VXHooterTextResolver() = default;
    // The text of the part's header (type 2) or footer (type 3); its height
    // and auto-height flag when asked.
    virtual pf::Ref<pf::AttributedString> resolveHooterStringForHooterDocumentPartHeightAutoHeight(
        const pf::AttributedString* mainText, const VXDocumentPart* part, double* height, bool* autoHeight) = 0;

    static VXHooterTextResolver* registeredResolver();
    static void registerResolver(VXHooterTextResolver* resolver);
    // What programs install, and what a document activates for its own work on
    // this thread (the document's services; see VXServiceSlot).
    using Slot = VXServiceSlot<VXHooterTextResolver*, VXHooterTextResolver>;
    static Slot& slot();
};

// The innermost text the range addresses (a cell's text, an inline's text, a
// comment's content); none when its part's text cannot be found.
pf::Ref<pf::AttributedString> attributedStringAtDocumentTextRange(const pf::AttributedString* mainText,
                                                                  const VXDocumentTextRange* range);
pf::Ref<pf::AttributedString> attributedSubstringFromDocumentTextRange(const pf::AttributedString* mainText,
                                                                       const VXDocumentTextRange* range);
// The attributes at the range's (real) fine offset; none past the text.
pf::Ref<pf::Dictionary> attributesAtDocumentTextRange(const pf::AttributedString* mainText, const VXDocumentTextRange* range);
VXFloatingElement* floatingElementAtDocumentTextRange(const pf::AttributedString* mainText,
                                                      const VXDocumentTextRange* range);
// The model object of the inline the location is in; none for a plain one.
pf::Ref<pf::Object> inlineAtDocumentTextRange(const pf::AttributedString* mainText, const VXDocumentTextRange* range);
// The run of the inline the location is in, in the text that encloses it.
pf::Ref<VXDocumentTextRange> rangeOfInlineAtLocation(const pf::AttributedString* mainText,
                                                     const VXDocumentTextRange* range);
