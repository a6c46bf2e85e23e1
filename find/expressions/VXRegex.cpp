/*
 * Gives the base node its defaults. Matching, emptiness, the XML and plain-text forms and
 * replacement raise, so a node type that lacks an override it needs fails at the first call
 * instead of giving a wrong answer.
 */
#include "find/expressions/VXRegex.h"

#include "pf/Exception.h"

// Declared noreturn, which lets the value-returning defaults below end without a return statement.
void VXRegexRaise(const QString& reason) { throw pf::Exception(kVXRegexErrorName, reason); }

const VXRegexMatch* VXRegex::matchInString(VXNormalizingStringIterator&, uint64_t, pf::Range, VXBackreferenceContext&,
                                           VXMatchOptions, const VXRegexMatch*) const
{
    VXRegexRaise(QStringLiteral("VXRegex matchInString not implemented by subclass"));
}

// Leaves the running group number as it is, which suits a node that neither captures nor holds
// children; others have to override it.
void VXRegex::computeGroupIndexs(VXBackreferenceContext&, int64_t*, bool) const {}

bool VXRegex::isEmpty() const
{
    VXRegexRaise(QStringLiteral("VXRegex isEmpty not implemented by subclass"));
}

void VXRegex::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder*, bool) const
{
    VXRegexRaise(QStringLiteral("VXRegex encodeWithVXXMLCoder not implemented by subclass"));
}

QString VXRegex::plainTextRepresentation(bool) const
{
    VXRegexRaise(QStringLiteral("VXRegex plainTextRepresentation not implemented by subclass"));
}

pf::Ref<pf::MutableAttributedString> VXRegex::compileReplacement(const pf::AttributedString*,
                                                                 const std::array<pf::Range, 10>&,
                                                                 const pf::Dictionary*, bool, const pf::Dictionary*,
                                                                 const VXReplaceEnvironment&) const
{
    VXRegexRaise(QStringLiteral("VXRegex compileReplacmentWithOriginalString:backreferences:externalGroup not "
                                "implemented by subclass"));
}
