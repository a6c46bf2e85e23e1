/*
 * Turns BibTeX or CSL-JSON bytes into a library of CSL records, and finds those records again by
 * key or by family name and year. Both formats end in addRecord, which refuses a second use of a
 * key and derives the fields used for matching, so lookups need not know where a record came from.
 * An entry that cannot be read becomes a problem in the library's list and the rest still load;
 * broken limits, bad JSON or an unreadable file give a null library and a reason. Loading by path
 * adds the path and modification time, which the one-library cache at the end compares before it
 * answers without reading again.
 */
#include "libraries/references/VXReferenceLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <functional>



namespace {

// ---- BibTeX ----

struct BibTeXFailure {
    // Thrown to give up one entry. It is put after "The entry at line N cannot be read: ", so it
    // is worded as the end of a sentence.
    QString reason;
};

// Several BibTeX types share a CSL type. One that is not listed becomes "document" in recordOf, so
// an unknown type does not lose the entry.
const QHash<QString, QString>& bibtexTypes()
{
    static const QHash<QString, QString> types = {
        {"article", "article-journal"}, {"book", "book"},           {"booklet", "pamphlet"},
        {"inbook", "chapter"},          {"incollection", "chapter"}, {"inproceedings", "paper-conference"},
        {"conference", "paper-conference"}, {"manual", "report"},   {"mastersthesis", "thesis"},
        {"phdthesis", "thesis"},        {"proceedings", "book"},     {"techreport", "report"},
        {"unpublished", "manuscript"},  {"misc", "document"},        {"online", "webpage"},
    };
    return types;
}

// Only fields whose CSL value is plain text belong here. Authors, editors and the year become
// lists or objects and have branches of their own in recordOf; a field known to neither place is
// dropped.
const QHash<QString, QString>& bibtexFields()
{
    static const QHash<QString, QString> fields = {
        {"title", "title"},       {"journal", "container-title"}, {"booktitle", "container-title"},
        {"volume", "volume"},     {"number", "issue"},            {"pages", "page"},
        {"publisher", "publisher"}, {"address", "publisher-place"}, {"doi", "DOI"},
        {"url", "URL"},           {"isbn", "ISBN"},               {"issn", "ISSN"},
        {"edition", "edition"},   {"note", "note"},               {"annote", "annote"},
        {"abstract", "abstract"}, {"series", "collection-title"}, {"school", "publisher"},
        {"institution", "publisher"}, {"organization", "publisher"}, {"language", "language"},
    };
    return fields;
}

// A reader in one pass over the text: pos_ only moves forward, and each helper leaves it just
// after what it took. A finished entry is handed to add_, a failed one is told to problem_.
class BibTeXReader {
public:
    BibTeXReader(const QString& text, VXReferenceLibrary* library,
                 const std::function<void(VXReferenceRecord)>& add, const std::function<void(const QString&)>& problem)
        : text_(text), add_(add), problem_(problem)
    {
        (void)library;
        // The month names count as macros defined beforehand: the map holds nothing when "jan"
        // goes in, so it gets "1", and "dec" gets "12". Without them "month = jan" would be an
        // undefined name and would fail its whole entry, although recordOf has no use for the
        // month.
        for (const char* month : {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"})
            macros_.insert(QString::fromLatin1(month), QString::number(macros_.size() + 1));
    }

    // False when the entry count runs over.
    bool read()
    {
        // Counts reference entries only; macros, comments and stray "@" signs are not counted.
        // Entries whose key is later refused as a duplicate do count.
        qsizetype entries = 0;
        while (true) {
            pos_ = text_.indexOf(QLatin1Char('@'), pos_);
            if (pos_ < 0)
                return true;
            const qsizetype start = pos_;
            ++pos_;
            try {
                if (readEntry() && ++entries > VXReferenceLibraryMaximumEntries)
                    return false;
            } catch (const BibTeXFailure& failure) {
                problem_(QStringLiteral("The entry at line %1 cannot be read: %2").arg(lineOf(start)).arg(failure.reason));
                // Reading goes on at the next "@" after the place of the failure. Nothing of the
                // failed entry was added, since add_ is called only once its closing character has
                // been read.
                pos_ = std::max(pos_, start + 1);
            }
        }
    }

private:
    [[noreturn]] void fail(const QString& reason) { throw BibTeXFailure{reason}; }

    qsizetype lineOf(qsizetype at) const { return text_.left(at).count(QLatin1Char('\n')) + 1; }
    bool atEnd() const { return pos_ >= text_.size(); }
    // At the end this gives a null character, which equals none of the delimiters, so callers can
    // compare without checking the end first.
    QChar peek() const { return atEnd() ? QChar() : text_.at(pos_); }
    void skipSpace()
    {
        while (!atEnd() && (text_.at(pos_).isSpace()))
            ++pos_;
    }
    // Stops at a space, "=", ",", "#", a double quote, a brace or a parenthesis, and may return
    // empty without moving. A caller that needs a name has to check for that, or it would go on
    // with nothing read.
    QString identifier()
    {
        const qsizetype start = pos_;
        while (!atEnd()) {
            const QChar c = text_.at(pos_);
            if (c.isLetterOrNumber() || QStringLiteral("_-:.+/'!$&*?<>[]|").contains(c))
                ++pos_;
            else
                break;
        }
        return text_.mid(start, pos_ - start);
    }
    void expect(QChar c)
    {
        skipSpace();
        if (peek() != c)
            fail(atEnd() ? QStringLiteral("the file ends inside the entry")
                         : QStringLiteral("\"%1\" expected, \"%2\" found").arg(c).arg(peek()));
        ++pos_;
    }

    // Skips a group whose opening character was just read.
    void skipGroup(QChar close)
    {
        // Starts at one for the opening character already taken. In a group closed by ")" braces
        // and parentheses share the counter: "(a {b} c)" runs 1, 2, 1, 0 and ends at the last
        // character.
        int depth = 1;
        while (!atEnd()) {
            const QChar c = text_.at(pos_++);
            if (c == QLatin1Char('{') || (close == QLatin1Char(')') && c == QLatin1Char('('))) {
                if (++depth > VXReferenceLibraryMaximumDepth)
                    fail(QStringLiteral("braces nested more than %1 deep").arg(VXReferenceLibraryMaximumDepth));
            } else if (c == close || (close == QLatin1Char(')') && c == QLatin1Char(')')) || c == QLatin1Char('}')) {
                if (--depth == 0)
                    return;
            }
        }
        fail(QStringLiteral("the file ends inside the entry"));
    }

    // Braced or quoted text; grouping braces go, the rest stays as written.
    QString delimited(QChar close)
    {
        // Called with the opening character already read. From "{The {DNA} of A\&B}" it returns
        // "The DNA of A&B": the inner pair moves the depth to 1 and back, the escape loses its
        // backslash, and the last brace, met at depth 0, ends the value.
        QString out;
        int depth = 0;
        while (!atEnd()) {
            const QChar c = text_.at(pos_++);
            if (c == QLatin1Char('\\') && !atEnd()) {
                const QChar next = text_.at(pos_);
                // Escaped braces are taken here, before the depth is touched, so they are text and
                // need no partner. A backslash before another character stays in the value.
                if (QStringLiteral("&%$_#{}").contains(next)) {
                    out += next;
                    ++pos_;
                    continue;
                }
                out += c;
                continue;
            }
            if (c == QLatin1Char('{')) {
                if (++depth > VXReferenceLibraryMaximumDepth)
                    fail(QStringLiteral("braces nested more than %1 deep").arg(VXReferenceLibraryMaximumDepth));
                continue;
            }
            if (c == QLatin1Char('}')) {
                // At depth 0 a closing brace ends a braced value, but inside quotes it has no
                // opening partner and fails the entry.
                if (depth == 0) {
                    if (close == QLatin1Char('}'))
                        return out;
                    fail(QStringLiteral("unbalanced braces"));
                }
                --depth;
                continue;
            }
            // A quotation mark ends a quoted value only outside braces, so "say {"}hi{"}" keeps
            // both inner marks.
            if (c == close && depth == 0)
                return out;
            out += c;
            if (out.size() > VXReferenceLibraryMaximumValueLength)
                fail(QStringLiteral("a value longer than %1 characters").arg(VXReferenceLibraryMaximumValueLength));
        }
        fail(QStringLiteral("the file ends inside a value"));
    }

    // Pieces joined by "#"; macros expanded from those defined before.
    QString value()
    {
        // With a macro acm standing for ACM, the value acm # " Press" gives "ACM Press". Each turn
        // of the loop takes one piece, and the value ends at the first piece not followed by "#".
        QString out;
        while (true) {
            skipSpace();
            const QChar c = peek();
            if (c == QLatin1Char('{')) {
                ++pos_;
                out += delimited(QLatin1Char('}'));
            } else if (c == QLatin1Char('"')) {
                ++pos_;
                out += delimited(QLatin1Char('"'));
            } else if (c.isDigit()) {
                // A bare number such as 2020 needs no quotes; the digit test comes before the
                // macro branch, which would look it up as a name.
                out += identifier();
            } else {
                const QString name = identifier().toLower();
                if (name.isEmpty())
                    fail(atEnd() ? QStringLiteral("the file ends inside a value") : QStringLiteral("a value expected"));
                // Names are in lower case both here and where they are stored, so macros match in
                // any case. An undefined name fails the entry instead of leaving a gap in the
                // value.
                auto found = macros_.constFind(name);
                if (found == macros_.cend())
                    fail(QStringLiteral("\"%1\" is not defined before it is used").arg(name));
                out += *found;
            }
            // The joined value is measured too, since pieces that each pass on their own can add
            // up, and macros built from earlier macros can double in length with each definition.
            if (out.size() > VXReferenceLibraryMaximumValueLength)
                fail(QStringLiteral("a value longer than %1 characters").arg(VXReferenceLibraryMaximumValueLength));
            skipSpace();
            if (peek() != QLatin1Char('#'))
                return out;
            ++pos_;
        }
    }

    // True when it read a reference entry.
    bool readEntry()
    {
        const QString type = identifier().toLower();
        skipSpace();
        const QChar open = peek();
        if (open != QLatin1Char('{') && open != QLatin1Char('('))
            return false;   // a stray "@" in text between entries
        ++pos_;
        // An entry opened with "(" must end with ")"; the choice is passed along to everything
        // below that looks for the end.
        const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(')');
        if (type == QLatin1String("comment") || type == QLatin1String("preamble")) {
            skipGroup(close);
            return false;
        }
        if (type == QLatin1String("string")) {
            skipSpace();
            const QString name = identifier().toLower();
            if (name.isEmpty())
                fail(QStringLiteral("a macro name expected"));
            expect(QLatin1Char('='));
            // The expansion is complete before the name is stored, so a macro may be redefined
            // from its own earlier value.
            const QString expansion = value();
            expect(close);
            macros_.insert(name, expansion);
            return false;
        }
        skipSpace();
        const qsizetype keyStart = pos_;
        // The closing character ends the key as well, so "@misc{key}" without fields is a valid
        // entry. The key keeps its case, unlike types, macros and field names.
        while (!atEnd() && text_.at(pos_) != QLatin1Char(',') && text_.at(pos_) != close && !text_.at(pos_).isSpace())
            ++pos_;
        const QString key = text_.mid(keyStart, pos_ - keyStart);
        if (key.isEmpty())
            fail(QStringLiteral("the entry has no key"));
        QHash<QString, QString> fields;
        while (true) {
            skipSpace();
            // After the key and after each field comes either the end or a comma, and a comma may
            // itself be followed by the end: "year = 2020, }" is accepted.
            if (peek() == close) {
                ++pos_;
                break;
            }
            expect(QLatin1Char(','));
            skipSpace();
            if (peek() == close) {
                ++pos_;
                break;
            }
            const QString name = identifier().toLower();
            if (name.isEmpty())
                fail(atEnd() ? QStringLiteral("the file ends inside the entry") : QStringLiteral("a field name expected"));
            expect(QLatin1Char('='));
            // A field given twice keeps its last value, because inserting into the hash replaces
            // the earlier one.
            fields.insert(name, value());
        }
        add_(recordOf(type, key, fields));
        return true;
    }

    static QStringList splitAtTopLevel(const QString& text, const QRegularExpression& separator)
    {
        // Names are split at " and " outside braces; braces are gone by now,
        // so a braced name was kept whole by marking it while reading.
        return text.split(separator, Qt::SkipEmptyParts);
    }

    // "Doe, Jane and John Roe" gives family Doe, given Jane, and family Roe, given John. "Doe, Jr,
    // Jane" has three parts, the middle one being the suffix. A single word such as "Plato" cannot
    // be divided and is kept as a literal name.
    static QJsonArray namesOf(const QString& value)
    {
        // White space is required on both sides, so an "and" within a name such as "Anderson" does
        // not split it.
        static const QRegularExpression andSeparator(QStringLiteral("\\s+and\\s+"), QRegularExpression::CaseInsensitiveOption);
        QJsonArray names;
        for (QString name : splitAtTopLevel(value, andSeparator)) {
            name = name.simplified();
            if (name.isEmpty())
                continue;
            QJsonObject person;
            const QStringList parts = name.split(QLatin1Char(','));
            if (parts.size() >= 2) {
                person.insert(QStringLiteral("family"), parts.first().trimmed());
                person.insert(QStringLiteral("given"), parts.last().trimmed());
                if (parts.size() >= 3)
                    person.insert(QStringLiteral("suffix"), parts.at(1).trimmed());
            } else {
                const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
                if (space < 0) {
                    person.insert(QStringLiteral("literal"), name);
                } else {
                    person.insert(QStringLiteral("family"), name.mid(space + 1));
                    person.insert(QStringLiteral("given"), name.left(space));
                }
            }
            names.append(person);
        }
        return names;
    }

    // Builds the CSL object from the fields in whatever order the hash gives them, so no branch
    // may rely on another having run. The id and type are set first, and no field maps onto
    // either.
    static VXReferenceRecord recordOf(const QString& type, const QString& key, const QHash<QString, QString>& fields)
    {
        VXReferenceRecord record;
        record.key = key;
        QJsonObject& csl = record.csl;
        csl.insert(QStringLiteral("id"), key);
        csl.insert(QStringLiteral("type"), bibtexTypes().value(type, QStringLiteral("document")));
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            // Values may run over several lines in the file; their white space is brought down to
            // single spaces before use.
            const QString value = it.value().simplified();
            if (it.key() == QLatin1String("author") || it.key() == QLatin1String("editor")) {
                csl.insert(it.key(), namesOf(value));
            } else if (it.key() == QLatin1String("year")) {
                bool ok = false;
                const int year = value.toInt(&ok);
                QJsonObject issued;
                // "2020" becomes the date parts [[2020]]; a year that is not a whole number, such
                // as "in press", is kept as literal text. fillMatchingFields reads both forms
                // back.
                if (ok)
                    issued.insert(QStringLiteral("date-parts"), QJsonArray{QJsonArray{year}});
                else
                    issued.insert(QStringLiteral("literal"), value);
                csl.insert(QStringLiteral("issued"), issued);
            } else if (it.key() == QLatin1String("pages")) {
                QString pages = value;
                // "10--20" becomes a range with an en dash; a single hyphen stays as written.
                pages.replace(QStringLiteral("--"), QStringLiteral("\u2013"));
                csl.insert(QStringLiteral("page"), pages);
            } else if (auto field = bibtexFields().constFind(it.key()); field != bibtexFields().cend()) {
                // Several BibTeX names lead to one CSL name, as "journal" and "booktitle" do to
                // "container-title"; a value already there is not overwritten.
                if (!csl.contains(*field))
                    csl.insert(*field, value);
            }
        }
        if (type == QLatin1String("phdthesis"))
            csl.insert(QStringLiteral("genre"), QStringLiteral("PhD thesis"));
        return record;
    }

    // A reference, not a copy: the text must outlive the reader.
    const QString& text_;
    qsizetype pos_ = 0;
    // Lower-case names with their finished text. Expansions are already expanded when stored, so a
    // lookup is a single step and cannot run in a circle.
    QHash<QString, QString> macros_;
    std::function<void(VXReferenceRecord)> add_;
    std::function<void(const QString&)> problem_;
};

// ---- CSL-JSON ----

// The deepest nesting of arrays and objects, counted before Qt's reader
// sees the bytes.
int jsonDepth(const QByteArray& data)
{
    // Brackets inside strings do not count: [{"a":"[["}] has depth 2.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data.at(i);
        if (inString) {
            // Skips the character after a backslash, so an escaped quotation mark does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
        // Stops at the first level past the limit. The result is then only known to be too deep,
        // which is all the caller compares.
        if (deepest > VXReferenceLibraryMaximumDepth)
            return deepest;
    }
    return deepest;
}

// The fields that must hold a list of name objects. A field in neither this list nor the date list
// has to be text, a number or a boolean, or cslFieldProblem turns its record away.
const QStringList& cslNameFields()
{
    static const QStringList fields = {"author", "editor", "translator", "container-author", "collection-editor",
                                       "composer", "director", "editorial-director", "illustrator", "interviewer",
                                       "recipient", "reviewed-author", "original-author"};
    return fields;
}

const QStringList& cslDateFields()
{
    static const QStringList fields = {"issued", "accessed", "original-date", "event-date", "submitted", "container"};
    return fields;
}

// Why the field's value is not of its CSL type; empty when it is.
QString cslFieldProblem(const QString& name, const QJsonValue& value)
{
    // The answer is the end of the sentence "Reference N is left out: ...". A JSON null passes
    // none of these checks, while an empty list of names does.
    if (cslNameFields().contains(name)) {
        if (!value.isArray())
            return QStringLiteral("\"%1\" is not a list of names").arg(name);
        for (const QJsonValue& person : value.toArray()) {
            if (!person.isObject())
                return QStringLiteral("\"%1\" holds a name that is not an object").arg(name);
            const QJsonObject object = person.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                if (!it.value().isString() && !it.value().isBool() && !it.value().isDouble())
                    return QStringLiteral("\"%1\" holds a name part \"%2\" that is not text").arg(name, it.key());
        }
        return {};
    }
    if (cslDateFields().contains(name)) {
        if (!value.isObject())
            return QStringLiteral("\"%1\" is not a date").arg(name);
        const QJsonObject date = value.toObject();
        // Date parts are a list of lists, one for a date and two for a range, as in
        // [[2020,5],[2020,6]], and their numbers may be written as text. A date without them, say
        // with only a "literal", also passes.
        if (date.contains(QStringLiteral("date-parts"))) {
            const QJsonValue parts = date.value(QStringLiteral("date-parts"));
            if (!parts.isArray())
                return QStringLiteral("\"%1\" has date parts that are not a list").arg(name);
            for (const QJsonValue& part : parts.toArray()) {
                if (!part.isArray())
                    return QStringLiteral("\"%1\" has date parts that are not a list").arg(name);
                for (const QJsonValue& number : part.toArray())
                    if (!number.isDouble() && !number.isString())
                        return QStringLiteral("\"%1\" has a date part that is not a number").arg(name);
            }
        }
        for (auto it = date.begin(); it != date.end(); ++it)
            if (it.key() != QLatin1String("date-parts") && !it.value().isString() && !it.value().isDouble() &&
                !it.value().isBool())
                return QStringLiteral("\"%1\" has a \"%2\" that is not text").arg(name, it.key());
        return {};
    }
    if (!value.isString() && !value.isDouble() && !value.isBool())
        return QStringLiteral("\"%1\" is neither text nor a number").arg(name);
    return {};
}

// Seventeen significant digits are enough to tell any two doubles apart, and whole numbers stay
// plain: 42 gives "42". Booleans, null, lists and objects give empty, which the caller takes as a
// missing id.
QString textOfJSONScalar(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return {};
}

// The first family name and the year of a CSL record.
void fillMatchingFields(VXReferenceRecord* record)
{
    // Editors are looked at only when there are no authors. Absent or wrongly typed values turn
    // into empty lists and objects along the way, so a sparse record just gets empty matching
    // fields.
    for (const char* field : {"author", "editor"}) {
        const QJsonArray names = record->csl.value(QLatin1String(field)).toArray();
        if (names.isEmpty())
            continue;
        const QJsonObject first = names.first().toObject();
        record->firstFamily = first.value(QStringLiteral("family")).toString();
        if (record->firstFamily.isEmpty())
            record->firstFamily = first.value(QStringLiteral("literal")).toString();
        break;
    }
    const QJsonObject issued = record->csl.value(QStringLiteral("issued")).toObject();
    const QJsonArray parts = issued.value(QStringLiteral("date-parts")).toArray();
    // Takes the first number of the first date, so [[2019,5],[2020,1]] gives "2019". A year
    // written as a number and one written as text come out the same.
    if (!parts.isEmpty() && !parts.first().toArray().isEmpty())
        record->year = textOfJSONScalar(parts.first().toArray().first());
    else
        record->year = issued.value(QStringLiteral("literal")).toString();
}

} // namespace

// Holds the reading of both formats and keeps nothing between calls. Whatever breaks the whole
// input returns null, and the library filled so far is not handed out; whatever breaks one record
// only adds a problem.
class VXReferenceLibraryReading {
public:
    static pf::Ref<VXReferenceLibrary> read(const QByteArray& data, VXReferenceLibraryFormat format, QString* reason)
    {
        // The reason is optional, so a caller that passes null still gets the null library.
        auto fail = [&](const QString& why) {
            if (reason)
                *reason = why;
            return pf::Ref<VXReferenceLibrary>();
        };
        if (data.size() > VXReferenceLibraryMaximumBytes)
            return fail(QStringLiteral("The reference library is larger than %1 MB.").arg(VXReferenceLibraryMaximumBytes >> 20));
        auto library = pf::make<VXReferenceLibrary>();
        if (format == VXReferenceLibraryFormat::BibTeX) {
            const QString text = QString::fromUtf8(data);
            BibTeXReader reader(
                text, library.get(), [&](VXReferenceRecord record) { library->addRecord(std::move(record)); },
                [&](const QString& problem) { library->addProblem(problem); });
            if (!reader.read())
                return fail(QStringLiteral("The reference library holds more than %1 entries.").arg(VXReferenceLibraryMaximumEntries));
            return library;
        }
        if (jsonDepth(data) > VXReferenceLibraryMaximumDepth)
            return fail(QStringLiteral("The reference library is nested more than %1 deep.").arg(VXReferenceLibraryMaximumDepth));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(data, &error);
        if (error.error != QJsonParseError::NoError)
            return fail(QStringLiteral("The reference library is not CSL-JSON: %1 at byte %2.")
                            .arg(error.errorString())
                            .arg(error.offset));
        if (!document.isArray())
            return fail(QStringLiteral("The reference library is not CSL-JSON: it is not a list of references."));
        const QJsonArray items = document.array();
        if (items.size() > VXReferenceLibraryMaximumEntries)
            return fail(QStringLiteral("The reference library holds more than %1 entries.").arg(VXReferenceLibraryMaximumEntries));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QJsonValue item = items.at(i);
            // Numbers the references from 1, by their place in the list, since those left out may
            // have no usable key to name them by.
            auto problem = [&](const QString& why) {
                library->addProblem(QStringLiteral("Reference %1 is left out: %2.").arg(i + 1).arg(why));
            };
            if (!item.isObject()) {
                problem(QStringLiteral("it is not an object"));
                continue;
            }
            QJsonObject csl = item.toObject();
            const QJsonValue id = csl.value(QStringLiteral("id"));
            const QString key = textOfJSONScalar(id);
            if (key.isEmpty()) {
                problem(QStringLiteral("its \"id\" is missing or not text"));
                continue;
            }
            if (!csl.value(QStringLiteral("type")).isString()) {
                problem(QStringLiteral("its \"type\" is missing or not text"));
                continue;
            }
            QString why;
            // Stops at the first bad field. One is enough to leave out the whole reference, so the
            // records that are kept hold only values of the checked types.
            for (auto it = csl.begin(); it != csl.end() && why.isEmpty(); ++it)
                why = cslFieldProblem(it.key(), it.value());
            if (!why.isEmpty()) {
                problem(why);
                continue;
            }
            // Writes the id back as text: a numeric id 42 becomes "42", the same as the record's
            // key, so the JSON handed on later names the record as citations do.
            csl.insert(QStringLiteral("id"), key);
            VXReferenceRecord record;
            record.key = key;
            record.csl = std::move(csl);
            library->addRecord(std::move(record));
        }
        return library;
    }
};

// Both formats pass through here. The index is the number of records before the new one is
// appended, and the key is read before the record is moved from, so these steps must keep their
// order.
void VXReferenceLibrary::addRecord(VXReferenceRecord record)
{
    if (byKey_.contains(record.key)) {
        addProblem(QStringLiteral("The key \"%1\" is used twice; the first entry is kept.").arg(record.key));
        return;
    }
    fillMatchingFields(&record);
    byKey_.insert(record.key, records_.size());
    records_.push_back(std::move(record));
}

// Past the limit further problems are dropped, so a full list may stand for more than it shows.
void VXReferenceLibrary::addProblem(const QString& problem)
{
    if (problems_.size() < VXReferenceLibraryMaximumProblems)
        problems_.append(problem);
}

pf::Ref<VXReferenceLibrary> VXReferenceLibrary::libraryWithData(const QByteArray& data, VXReferenceLibraryFormat format,
                                                                QString* reason)
{
    return VXReferenceLibraryReading::read(data, format, reason);
}

// Refuses a file by its size before opening it, so an oversized one is not read into memory.
pf::Ref<VXReferenceLibrary> VXReferenceLibrary::libraryAtPath(const QString& path, QString* reason)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (reason)
            *reason = QStringLiteral("The reference library \"%1\" cannot be found.").arg(path);
        return nullptr;
    }
    if (info.size() > VXReferenceLibraryMaximumBytes) {
        if (reason)
            *reason = QStringLiteral("The reference library is larger than %1 MB.").arg(VXReferenceLibraryMaximumBytes >> 20);
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = QStringLiteral("The reference library \"%1\" cannot be read: %2.").arg(path, file.errorString());
        return nullptr;
    }
    // Asks for one byte more than is allowed: if the file grew after the check above, the extra
    // byte makes the reader refuse it as too large instead of parsing a cut-off copy.
    const QByteArray data = file.read(VXReferenceLibraryMaximumBytes + 1);
    // Content counts as well as the name: any file whose first character after white space is "["
    // is read as CSL-JSON, and everything else without the .json ending as BibTeX.
    const bool json = path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) || data.trimmed().startsWith('[');
    pf::Ref<VXReferenceLibrary> library =
        libraryWithData(data, json ? VXReferenceLibraryFormat::CSLJSON : VXReferenceLibraryFormat::BibTeX, reason);
    if (library) {
        library->path_ = path;
        library->modified_ = info.lastModified();
    }
    return library;
}

// The pointer leads into the library's own records, so it must not be kept longer than the
// library.
const VXReferenceRecord* VXReferenceLibrary::recordForKey(const QString& key) const
{
    auto found = byKey_.constFind(key);
    return found == byKey_.cend() ? nullptr : &records_[*found];
}

// Tries three readings in turn. In "Doe 2020 #doe20" the part after the last "#" is the key and
// decides alone, even when it is unknown; without "#" the whole text is tried as a key, and then
// as a family name and year.
const VXReferenceRecord* VXReferenceLibrary::recordForCitationComponent(const QString& component) const
{
    QString text = component.trimmed();
    const qsizetype hash = text.lastIndexOf(QLatin1Char('#'));
    if (hash >= 0)
        return recordForKey(text.mid(hash + 1).trimmed());
    if (const VXReferenceRecord* byKey = recordForKey(text))
        return byKey;
    // The year is the last run without spaces, and the family name all before it: "van der Berg
    // 2020" gives "van der Berg" and "2020", and "Doe, 2020" works too.
    static const QRegularExpression familyYear(QStringLiteral("^(.+?)[,\\s]\\s*(\\S+)$"));
    const QRegularExpressionMatch match = familyYear.match(text);
    if (!match.hasMatch())
        return nullptr;
    const QString family = match.captured(1).trimmed();
    const QString year = match.captured(2);
    const VXReferenceRecord* found = nullptr;
    for (const VXReferenceRecord& record : records_) {
        if (record.year != year || record.firstFamily.compare(family, Qt::CaseInsensitive) != 0)
            continue;
        // A second match makes the name and year ambiguous, and no record is returned rather than
        // a guess.
        if (found)
            return nullptr;
        found = &record;
    }
    return found;
}

// Records come in the order of their keys' first use, each once. Unknown keys are passed over in
// silence, so a caller that must report them has to look them up itself; with none found the
// result is an empty list.
QByteArray VXReferenceLibrary::cslJSONForKeys(const QStringList& keys) const
{
    QJsonArray array;
    QSet<QString> seen;
    for (const QString& key : keys) {
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (const VXReferenceRecord* record = recordForKey(key))
            array.append(record->csl);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Keeps one library, the last one loaded, so switching between two paths reads the file each time.
// The lock is held while loading, and a second caller waits and then shares the result instead of
// reading the file again.
pf::Ref<VXReferenceLibrary> VXCurrentReferenceLibraryAtPath(const QString& path, QString* reason)
{
    static QMutex lock;
    QMutexLocker locked(&lock);
    static pf::Ref<VXReferenceLibrary> current;
    static qint64 currentSize = -1;
    const QFileInfo info(path);
    // The size is compared besides the time, as two saves close together can carry the same time
    // stamp. A file that has gone fails the test, and the load below then reports it. On a match
    // the reason is left untouched.
    if (current && current->path() == path && info.exists() && info.lastModified() == current->modified() &&
        info.size() == currentSize)
        return current;
    current = VXReferenceLibrary::libraryAtPath(path, reason);
    // After a failed load nothing is kept, so the next call tries again.
    currentSize = current ? info.size() : -1;
    return current;
}
