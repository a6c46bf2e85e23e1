/*
 * Turns a CSL-JSON record into the texts shown and searched, without changing it. The functions
 * lean on Qt's JSON defaults: a missing key, a wrong type or an index past the end gives an empty
 * value, so incomplete records yield empty strings instead of needing checks at each step. Plain
 * fields go through textOf(), while names and the year have their own readers, which the rows, the
 * summary and the search share.
 */
#include "window/sheets/VXReferenceFields.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

// Accepts numbers as well as strings, since a volume may be stored as "12" or 12; both give "12".
// Null, booleans, arrays and objects give an empty text.
QString textOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble())
        return QString::number(value.toDouble());
    return QString();
}

} // namespace

QString VXReferenceNames(const QJsonObject& csl, const QString& role)
{
    QStringList names;
    for (const QJsonValue& person : csl.value(role).toArray()) {
        const QJsonObject name = person.toObject();
        const QString family = textOf(name.value(QStringLiteral("family")));
        const QString given = textOf(name.value(QStringLiteral("given")));
        const QString literal = textOf(name.value(QStringLiteral("literal")));
        // The family name comes first and the given name is optional; literal, used for names
        // without parts such as institutions, counts only when there is no family name. An entry
        // with neither adds nothing, so no stray "; " appears.
        if (!family.isEmpty())
            names.append(given.isEmpty() ? family : family + QStringLiteral(", ") + given);
        else if (!literal.isEmpty())
            names.append(literal);
    }
    return names.join(QStringLiteral("; "));
}

QString VXReferenceYear(const QJsonObject& csl)
{
    const QJsonObject issued = csl.value(QStringLiteral("issued")).toObject();
    // The dates are nested arrays with the year first: [[2019, 5, 3]] gives 2019, and a range such
    // as [[2019], [2021]] gives its first year, 2019. With no such parts, the literal date text
    // below is used.
    const QJsonValue year = issued.value(QStringLiteral("date-parts")).toArray().at(0).toArray().at(0);
    if (year.isDouble())
        return QString::number(year.toInt());
    if (year.isString())
        return year.toString();
    return textOf(issued.value(QStringLiteral("literal")));
}

QString VXReferenceSummary(const QJsonObject& csl)
{
    QString who;
    // Editors are tried only when the first author gives no name, and only the first person of a
    // role is used, which keeps the line short for lists.
    for (const char* role : {"author", "editor"}) {
        const QJsonObject first = csl.value(QLatin1String(role)).toArray().at(0).toObject();
        who = textOf(first.value(QStringLiteral("family")));
        if (who.isEmpty())
            who = textOf(first.value(QStringLiteral("literal")));
        if (!who.isEmpty())
            break;
    }
    if (who.isEmpty())
        who = textOf(csl.value(QStringLiteral("id")));
    const QString year = VXReferenceYear(csl);
    const QString title = textOf(csl.value(QStringLiteral("title")));
    // Each separator is added only along with its part: a record without a year reads "Family —
    // Title", and one without a title ends after the year.
    QString summary = year.isEmpty() ? who : who + QStringLiteral(", ") + year;
    if (!title.isEmpty())
        summary += QStringLiteral(" \u2014 ") + title;
    return summary;
}

std::vector<std::pair<QString, QString>> VXReferenceFieldRows(const QJsonObject& csl)
{
    std::vector<std::pair<QString, QString>> rows;
    // Drops empty values, so the rows vary in number and must be found by label, not by position.
    // The order of the calls below is the order shown.
    const auto add = [&rows](const QString& label, const QString& value) {
        if (!value.isEmpty())
            rows.emplace_back(label, value);
    };
    add(QStringLiteral("Key"), textOf(csl.value(QStringLiteral("id"))));
    add(QStringLiteral("Type"), textOf(csl.value(QStringLiteral("type"))));
    add(QStringLiteral("Author"), VXReferenceNames(csl, QStringLiteral("author")));
    add(QStringLiteral("Editor"), VXReferenceNames(csl, QStringLiteral("editor")));
    add(QStringLiteral("Title"), textOf(csl.value(QStringLiteral("title"))));
    add(QStringLiteral("In"), textOf(csl.value(QStringLiteral("container-title"))));
    add(QStringLiteral("Year"), VXReferenceYear(csl));
    add(QStringLiteral("Volume"), textOf(csl.value(QStringLiteral("volume"))));
    add(QStringLiteral("Issue"), textOf(csl.value(QStringLiteral("issue"))));
    add(QStringLiteral("Pages"), textOf(csl.value(QStringLiteral("page"))));
    add(QStringLiteral("Publisher"), textOf(csl.value(QStringLiteral("publisher"))));
    add(QStringLiteral("Place"), textOf(csl.value(QStringLiteral("publisher-place"))));
    add(QStringLiteral("DOI"), textOf(csl.value(QStringLiteral("DOI"))));
    add(QStringLiteral("URL"), textOf(csl.value(QStringLiteral("URL"))));
    return rows;
}

QStringList VXReferenceNotes(const QJsonObject& csl)
{
    QStringList notes;
    // A "note" comes before an "annote", and blank ones are left out, so the list holds up to two
    // texts.
    for (const char* field : {"note", "annote"})
        if (const QString text = textOf(csl.value(QLatin1String(field))); !text.isEmpty())
            notes.append(text);
    return notes;
}

bool VXReferenceMatchesSearch(const QJsonObject& csl, const QString& search)
{
    // Runs of spaces, tabs and line breaks count as one separator, and a search of nothing else
    // has no words and matches.
    const QStringList words = search.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    // Fields are joined by a line break, which no search word can contain, so a word cannot match
    // across the end of one field and the start of the next.
    const QString haystack = QStringList{textOf(csl.value(QStringLiteral("id"))),
                                         VXReferenceNames(csl, QStringLiteral("author")),
                                         VXReferenceNames(csl, QStringLiteral("editor")),
                                         textOf(csl.value(QStringLiteral("title"))),
                                         textOf(csl.value(QStringLiteral("container-title"))), VXReferenceYear(csl)}
                                 .join(QLatin1Char('\n'));
    // Words may be found in different fields and in any order, and parts of words count: "201
    // index" matches a title with "Indexes" issued in 2019.
    for (const QString& word : words)
        if (!haystack.contains(word, Qt::CaseInsensitive))
            return false;
    return true;
}
