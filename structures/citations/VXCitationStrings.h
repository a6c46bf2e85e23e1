#pragma once
// Operations on the plain text of citations that the citation lists and the
// reference-manager link use.

#include <QString>
#include <QStringList>

// The option characters that may open a citation component: ! $ % & * - = [ ^ _ ~.
bool isSkippablePrefix(char16_t c);
// One component as the reference manager knows it: without leading white
// space and one leading option character, without sections enclosed in
// backslashes, and without "@" and the page numbers after it.
QString stringByStrippingCitationToCanonical(const QString& s);
// The record numbers written after "#" in a temporary citation.
QStringList extractBookendsRecordIDs(const QString& s);
