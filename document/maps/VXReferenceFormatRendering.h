#pragma once
// What a cross-reference shows: its format's elements rendered from what the
// last flow learnt about the target (and about the reference itself, for a
// page phrase that depends on where the two lie), then one closing mark.
// Formats belong to the model, below the layer that knows where things were
// laid out, so these are free functions whose first parameter is the format
// or element.

#include "structures/objects/VXReferenceFormat.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <QString>

#include <cstdint>

class VXAutotitleConfiguration;
class VXTextVariableProvider;
class VXXRefKimboaInfo;

// Shown for a title or numbering that nothing tells.
inline const QString VXReferenceUnknownTitleString = QStringLiteral("?");

// The text of a page-number element for this target seen from this
// reference; either info may be missing (then both count as page 0).
QString VXReferenceFormatElementPageNumberFormatString(const VXReferenceFormatElement* element,
                                                       const VXXRefKimboaInfo* targetInfo,
                                                       const VXXRefKimboaInfo* referenceInfo);

pf::Ref<pf::AttributedString> VXReferenceFormatElementRenderedString(const VXReferenceFormatElement* element,
                                                                     const VXXRefKimboaInfo* targetInfo,
                                                                     const VXXRefKimboaInfo* referenceInfo,
                                                                     const VXAutotitleConfiguration* configuration,
                                                                     const VXTextVariableProvider* variableProvider,
                                                                     const pf::Dictionary* surroundingAttributes);
// How many characters the element takes in the text model: the longest it
// can render, so that a change of page phrase does not change the run.
uint64_t VXReferenceFormatElementRenderedLength(const VXReferenceFormatElement* element,
                                                const VXXRefKimboaInfo* targetInfo,
                                                const VXAutotitleConfiguration* configuration);

// The elements in order, closed by U+F41B, or U+F41A alone when they render
// nothing.
pf::Ref<pf::AttributedString> VXReferenceFormatRenderedString(const VXReferenceFormat* format,
                                                              const VXXRefKimboaInfo* targetInfo,
                                                              const VXXRefKimboaInfo* referenceInfo,
                                                              const VXAutotitleConfiguration* configuration,
                                                              const VXTextVariableProvider* variableProvider,
                                                              const pf::Dictionary* surroundingAttributes);
// The elements' lengths and one for the closing mark.
uint64_t VXReferenceFormatRenderedLength(const VXReferenceFormat* format, const VXXRefKimboaInfo* targetInfo,
                                         const VXAutotitleConfiguration* configuration);
