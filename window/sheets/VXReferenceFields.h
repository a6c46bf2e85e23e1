#pragma once
// What the citation windows show of a reference of the person's library (a
// record kept as CSL-JSON): its fields by name, in the order a reader looks
// for them, a one-line summary for lists, the words a search looks in, and
// the notes the library file holds ("note" and "annote").

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The names of the people of a role ("author"), "Family, Given" joined by "; ".
QString VXReferenceNames(const QJsonObject& csl, const QString& role);
// The year the reference was issued, empty when it gives none.
QString VXReferenceYear(const QJsonObject& csl);
// "Family, Year — Title" (the key when it has no author).
QString VXReferenceSummary(const QJsonObject& csl);
// Every field shown, as (label, value), empty fields left out.
std::vector<std::pair<QString, QString>> VXReferenceFieldRows(const QJsonObject& csl);
// Its notes and annotations, each whole.
QStringList VXReferenceNotes(const QJsonObject& csl);
// Whether each word of the search is in the key, names, title, container
// or year, regardless of case; an empty search matches everything.
bool VXReferenceMatchesSearch(const QJsonObject& csl, const QString& search);
