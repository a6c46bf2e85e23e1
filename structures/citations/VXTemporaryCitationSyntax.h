#pragma once
// The plain-text form of a citation as the user types it or the reference
// manager receives it («Smith, 2001 #123»), and the string operations every
// user of that form shares: filtering, the option prefix ("!" self-remove,
// "*" don't enclose, "_" no superscript), the group separator ";", the
// extras after "@", the citation made from such text, and the short form
// that lists show.
//
// filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript
// is declared with the scanning operations (VXCitationScanning.h).

#include "structures/citations/VXExternalCitation.h"

#include "pf/Dictionary.h"

#include <QString>
#include <QStringList>

// Takes off one enclosing pair ("[" … "]" or "|" … "|") and removes every
// "{", "}" and "~".
void filterForTempCitation(QString* tempCitation);
QString stringByFilteringForTempCitation(const QString& tempCitation);
// The text up to its first "@".
QString stripCitationExtras(const QString& tempCitation);
// The single citations of a group: split at ";", extras cut, trimmed,
// empty ones left out.
QStringList breakToIndividualCitationsAndStripExras(const QString& tempCitation);
// A citation of the text (prefix, U+0003, citation, U+0003, suffix gives the
// prefix and suffix texts too), its options taken off; none when no text
// remains.
pf::Ref<VXExternalCitation> stringToCitationPrefixTextSuffixText(const QString& text, const pf::Dictionary* attributes,
                                                                 QString* prefixText, QString* suffixText);
// The short form shown in citation lists: the record number cut, with
// abbreviate " & " for " and ", "+" for " et al." and '99 for 1999.
QString stringByStrippingCitationForDisplay(const QString& tempCitation, bool abbreviate);
