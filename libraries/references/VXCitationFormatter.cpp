/*
 * Formats citation clusters and an optional bibliography by handing pandoc a small markdown text
 * and turning the JSON tree it returns into RTF and plain text. The references go through a
 * temporary file, the markdown through standard input, and the answer is collected under a time
 * and a size limit. Clusters are matched to the answer by position alone, so the order in which
 * the markdown is written and the order in which paragraphs are read must agree. A failure at any
 * stage is reported as a message in the result, and the cached entry point stores only results
 * that are ok.
 */
#include "libraries/references/VXCitationFormatter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

void appendRTFEscaped(QString* rtf, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            *rtf += QLatin1Char('\\');
            *rtf += QChar(c);
        } else if (c < 0x80 && c >= 0x20) {
            *rtf += QChar(c);
        } else if (c == u'\n') {
            *rtf += QStringLiteral("\\line ");
        } else if (c >= 0x80) {
            *rtf += QStringLiteral("\\u%1?").arg(int(int16_t(c)));
        }
    }
}

// The inlines of pandoc's document tree as RTF and as text.
struct InlineWriter {
    // A fragment without the RTF header; whoever uses the writer wraps it. Text reaches both
    // strings through plain(), so they differ only in the formatting groups.
    QString rtf;
    QString text;
    int depth = 0;

    void write(const QJsonArray& inlines)
    {
        // Nested formatting recurses through writeOne and back here. Content more than 200 levels
        // deep is left out instead of using up the stack, and both exits lower the count so that
        // siblings start from the right depth.
        if (++depth > 200) {
            --depth;
            return;
        }
        for (const QJsonValue& value : inlines)
            writeOne(value.toObject());
        --depth;
    }

    // The braces confine the format to these inlines, and the space ends the control word without
    // being shown: Emph around "et al" gives {\i et al}.
    void group(const char* control, const QJsonArray& inlines)
    {
        rtf += QLatin1Char('{');
        rtf += QLatin1String(control);
        rtf += QLatin1Char(' ');
        write(inlines);
        rtf += QLatin1Char('}');
    }

    void plain(const QString& s)
    {
        appendRTFEscaped(&rtf, s);
        text += s;
    }

    // In pandoc's JSON "t" names the node's type and "c" holds its content. A type not handled
    // here, such as Note or Image, adds nothing to either string.
    void writeOne(const QJsonObject& node)
    {
        const QString type = node.value(QStringLiteral("t")).toString();
        const QJsonValue content = node.value(QStringLiteral("c"));
        if (type == QLatin1String("Str")) {
            plain(content.toString());
        } else if (type == QLatin1String("Space") || type == QLatin1String("SoftBreak") ||
                   type == QLatin1String("LineBreak")) {
            // Line breaks become spaces too, so a citation stays on one line.
            plain(QStringLiteral(" "));
        } else if (type == QLatin1String("Emph")) {
            group("\\i", content.toArray());
        } else if (type == QLatin1String("Strong")) {
            group("\\b", content.toArray());
        } else if (type == QLatin1String("Underline")) {
            group("\\ul", content.toArray());
        } else if (type == QLatin1String("Superscript")) {
            group("\\super", content.toArray());
        } else if (type == QLatin1String("Subscript")) {
            group("\\sub", content.toArray());
        } else if (type == QLatin1String("SmallCaps")) {
            group("\\scaps", content.toArray());
        } else if (type == QLatin1String("Strikeout")) {
            group("\\strike", content.toArray());
        } else if (type == QLatin1String("Quoted")) {
            // The content is the kind of quote and then the quoted inlines. Pandoc leaves the
            // marks out of the tree, so they are written here.
            const QJsonArray parts = content.toArray();
            const bool single = parts.at(0).toObject().value(QStringLiteral("t")).toString() == QLatin1String("SingleQuote");
            plain(single ? QStringLiteral("\u2018") : QStringLiteral("\u201C"));
            write(parts.at(1).toArray());
            plain(single ? QStringLiteral("\u2019") : QStringLiteral("\u201D"));
        } else if (type == QLatin1String("Span") || type == QLatin1String("Link")) {
            // Element 0 holds the attributes and element 1 the inlines; a link's target, element
            // 2, is dropped.
            write(content.toArray().at(1).toArray());
        } else if (type == QLatin1String("Cite")) {
            // Element 0 describes the citations; element 1 is the text citeproc made for them.
            write(content.toArray().at(1).toArray());
        } else if (type == QLatin1String("Code") || type == QLatin1String("Math") || type == QLatin1String("RawInline")) {
            // The second element is a plain string. It is escaped like other text, so raw markup
            // shows as its characters and is not taken as RTF.
            plain(content.toArray().at(1).toString());
        }
    }
};

// The first Cite of a paragraph's inlines.
const QJsonArray* firstCiteInlines(const QJsonArray& inlines, QJsonArray* holder)
{
    // Only the paragraph's own inlines are searched, not those nested in a format.
    for (const QJsonValue& value : inlines) {
        const QJsonObject node = value.toObject();
        if (node.value(QStringLiteral("t")).toString() == QLatin1String("Cite")) {
            *holder = node.value(QStringLiteral("c")).toArray().at(1).toArray();
            // The result points at the caller's holder, which must outlive its use. Null means
            // there is no Cite, while a Cite without text gives an empty array.
            return holder;
        }
    }
    return nullptr;
}

// The bibliography entries of the "refs" division, each its paragraphs'
// inlines.
// Each entry's inlines, and beside it the key of its reference (pandoc
// names an entry's Div "ref-KEY").
void collectBibliography(const QJsonArray& blocks, QList<QJsonArray>* entries, QStringList* keys, int depth = 0)
{
    // Stops the descent through nested Divs after 16 levels.
    if (depth > 16)
        return;
    for (const QJsonValue& value : blocks) {
        const QJsonObject block = value.toObject();
        const QString type = block.value(QStringLiteral("t")).toString();
        if (type == QLatin1String("Div")) {
            const QJsonArray content = block.value(QStringLiteral("c")).toArray();
            // A Div's content is its attributes and then its blocks; the attributes are the id,
            // the classes and the key-value pairs.
            const QJsonArray attributes = content.at(0).toArray();
            const QJsonArray classes = attributes.at(1).toArray();
            // An entry is taken whole and not searched further. Any other Div, such as the one
            // named "refs" around the entries, is descended into.
            if (classes.contains(QStringLiteral("csl-entry"))) {
                QJsonArray inlines;
                for (const QJsonValue& inner : content.at(1).toArray()) {
                    const QJsonObject para = inner.toObject();
                    const QString t = para.value(QStringLiteral("t")).toString();
                    if (t == QLatin1String("Para") || t == QLatin1String("Plain")) {
                        // A space node between two paragraphs keeps their words from running
                        // together.
                        if (!inlines.isEmpty())
                            inlines.append(QJsonObject{{QStringLiteral("t"), QStringLiteral("Space")}});
                        for (const QJsonValue& inlineValue : para.value(QStringLiteral("c")).toArray())
                            inlines.append(inlineValue);
                    }
                }
                entries->append(inlines);
                const QString id = attributes.at(0).toString();
                // "ref-smith2020" becomes "smith2020". Each entry adds exactly one key, empty or
                // not, so both lists keep the same index.
                keys->append(id.startsWith(QLatin1String("ref-")) ? id.mid(4) : id);
            } else {
                collectBibliography(content.at(1).toArray(), entries, keys, depth + 1);
            }
        }
    }
}

QString citationKeyMarkdown(const QString& key)
{
    // Braced keys take any character but braces; the library's keys hold
    // none (a key is read up to white space, "," or the entry's end), and a
    // brace here is dropped rather than allowed to end the key.
    QString clean = key;
    clean.remove(QLatin1Char('{'));
    clean.remove(QLatin1Char('}'));
    clean.remove(QLatin1Char('\n'));
    return QStringLiteral("@{%1}").arg(clean);
}

// The words after a reference, as words: every ASCII punctuation character
// escaped, so that nothing in them starts another citation, a link or a
// format, and lines joined.
QString locatorMarkdown(const QString& locator)
{
    QString escaped;
    // simplified() turns line breaks and runs of white space into single spaces. "pp. 3-5" comes
    // out as "pp\. 3\-5"; characters outside ASCII, such as an en dash, pass unchanged.
    for (const QChar c : locator.simplified()) {
        if (c.unicode() < 0x80 && (c.isPunct() || c.isSymbol()))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

// Writes one paragraph per cluster in the job's order, which VXFormatCitations relies on when it
// reads the answer. Keys a and b, with the locator 12 on b, give "[@{a}; @{b}, 12]".
QByteArray markdownOfJob(const VXCitationFormatJob& job)
{
    QString markdown;
    // The language goes in as the text's own metadata, never as an argument;
    // a tag of any other shape is left out (the style's language stands).
    if (const QString tag = VXCitationLocaleTag(job.locale); !tag.isEmpty())
        markdown += QStringLiteral("---\nlang: %1\n---\n\n").arg(tag);
    for (qsizetype c = 0; c < job.clusters.size(); ++c) {
        const QStringList& cluster = job.clusters.at(c);
        // value() gives an empty list or string past the end, so the job may hold fewer locators
        // than clusters or keys.
        const QStringList locators = job.locators.value(c);
        QStringList cites;
        for (qsizetype k = 0; k < cluster.size(); ++k) {
            const QString locator = locators.value(k).trimmed();
            cites.append(citationKeyMarkdown(cluster.at(k)) +
                         (locator.isEmpty() ? QString() : QStringLiteral(", ") + locatorMarkdown(locator)));
        }
        markdown += QStringLiteral("[%1]\n\n").arg(cites.join(QStringLiteral("; ")));
    }
    // The empty "refs" division is where citeproc puts the bibliography. Without one, a metadata
    // block turns the bibliography off, as it would otherwise be appended at the end.
    if (job.bibliography)
        markdown += QStringLiteral("::: {#refs}\n:::\n");
    else
        markdown += QStringLiteral("---\nsuppress-bibliography: true\n---\n");
    return markdown.toUtf8();
}

// Shortens pandoc's error output for a one-line message: of the first 4000 bytes, at most three
// non-empty lines, joined by spaces.
QString firstLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes.left(4000)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    while (lines.size() > 3)
        lines.removeLast();
    return lines.join(QLatin1Char(' ')).trimmed();
}

// Whether the style gives given names as initials: an "initialize-with" on
// the style, its citation or bibliography, or on a name that is not the
// short form (which shows no given names).
bool styleInitialisesGivenNames(const QString& stylePath)
{
    QFile file(stylePath);
    // A style that cannot be read counts as not initialising, so the records are passed on
    // unchanged.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString style = QString::fromUtf8(file.read(4 * 1024 * 1024));
    static const QRegularExpression tag(QStringLiteral("<(style|citation|bibliography|name)\\b[^>]*initialize-with=[^>]*>"));
    for (auto it = tag.globalMatch(style); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // On style, citation or bibliography the attribute settles it at once; a name tag in the
        // short form is passed over and the search goes on.
        if (match.captured(1) != QLatin1String("name") || !match.captured(0).contains(QLatin1String("form=\"short\"")))
            return true;
    }
    return false;
}

// Pandoc's citeproc gives initials only of names in a script with case; a
// given name in a script without (Hebrew, Arabic) it keeps whole. The CSL
// rule initialises every given name, so those are handed on as their
// initials, which the style then punctuates.
QByteArray recordsWithUncasedGivenNamesInitialised(const QByteArray& cslJSON)
{
    QJsonDocument document = QJsonDocument::fromJson(cslJSON);
    if (!document.isArray())
        return cslJSON;
    // True only when the text has at least one letter and no letter has case. One Latin letter
    // among Hebrew ones makes it false; digits and punctuation do not count.
    auto uncased = [](const QString& text) {
        bool letters = false;
        for (QChar c : text) {
            if (!c.isLetter())
                continue;
            letters = true;
            if (c.toUpper() != c.toLower() || c.isUpper() || c.isLower())
                return false;
        }
        return letters;
    };
    QJsonArray items = document.array();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        // Name lists are recognised by content, not by field name: an element that is no object or
        // has no "given" string yields an empty name and is skipped.
        for (auto field = item.begin(); field != item.end(); ++field) {
            if (!field.value().isArray())
                continue;
            QJsonArray names = field.value().toArray();
            bool changed = false;
            for (qsizetype n = 0; n < names.size(); ++n) {
                QJsonObject name = names.at(n).toObject();
                const QString given = name.value(QStringLiteral("given")).toString();
                if (given.isEmpty() || !uncased(given))
                    continue;
                QStringList initials;
                // Words are split at spaces, so a given name of two words becomes two letters with
                // a space between. A word that begins with a surrogate pair gives both units, as
                // half a pair is no character.
                for (const QString& word : given.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    initials.append(word.left(word.at(0).isHighSurrogate() ? 2 : 1));
                name.insert(QStringLiteral("given"), initials.join(QLatin1Char(' ')));
                // Qt's JSON values are copies, so a changed name has to be put back into its list,
                // the list into the item and the item into the array.
                names.replace(n, name);
                changed = true;
            }
            if (changed)
                field.value() = names;
        }
        items.replace(i, item);
    }
    return QJsonDocument(items).toJson(QJsonDocument::Compact);
}

} // namespace

QString VXRTFOfPlainText(const QString& text)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\uc1 ");
    appendRTFEscaped(&rtf, text);
    rtf += QLatin1Char('}');
    return rtf;
}

// The entries must already be RTF: they are joined as they stand, without escaping. No entries
// give empty bytes, not an empty document.
QByteArray VXBibliographyRTFOfEntries(const QStringList& entries)
{
    if (entries.isEmpty())
        return {};
    return (QStringLiteral("{\\rtf1\\ansi\\uc1 ") + entries.join(QString()) + QLatin1Char('}')).toUtf8();
}

QString VXCitationLocaleTag(const QString& locale)
{
    // A language, then at most three subtags: "de", "en-GB", "sr-Latn-RS".
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8}){0,3}")));
    // "en_GB" becomes "en-GB", while "de_DE.UTF-8" is refused for its dot and gives an empty
    // string. The narrow shape lets markdownOfJob write the tag into the metadata without quoting.
    QString tag = locale.trimmed();
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    return shape.match(tag).hasMatch() ? tag : QString();
}

// Searches the PATH on each call, so a pandoc installed while the program runs is found; empty
// when there is none.
QString VXPandocProgram() { return QStandardPaths::findExecutable(QStringLiteral("pandoc")); }

QString VXCSLStylesFolder()
{
    const QString folder = qEnvironmentVariable("TARSIN_CSL_STYLES");
    return folder.isEmpty() ? QStringLiteral("/usr/share/citation-style-language/styles") : folder;
}

QString VXCSLStylePath(const QString& styleName)
{
    // A name with a slash is taken as a path and must be an existing file. A bare name is looked
    // up in the styles folder first and then among the dependent styles; an empty one stands for
    // "apa".
    if (styleName.contains(QLatin1Char('/')))
        return QFileInfo(styleName).isFile() ? styleName : QString();
    const QString base = styleName.isEmpty() ? QStringLiteral("apa") : styleName;
    for (const QString& candidate : {VXCSLStylesFolder() + QLatin1Char('/') + base + QStringLiteral(".csl"),
                                     VXCSLStylesFolder() + QStringLiteral("/dependent/") + base + QStringLiteral(".csl")})
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

// Blocks the calling thread until pandoc ends or is stopped. The time limit applies to the start
// and again to the run, so a call can last longer than the limit itself.
VXFormattedCitations VXFormatCitations(const VXCitationFormatJob& job, int timeLimitMilliseconds)
{
    VXFormattedCitations result;
    const QString pandoc = VXPandocProgram();
    if (pandoc.isEmpty()) {
        result.failure = QStringLiteral("Citations stay temporary: pandoc, which formats them, is not installed.");
        return result;
    }
    if (!QFileInfo(job.stylePath).isFile()) {
        result.failure = QStringLiteral("Citations stay temporary: the citation style \"%1\" cannot be found.").arg(job.stylePath);
        return result;
    }
    // Only a style that shortens given names gets rewritten records; any other style needs the
    // names whole.
    const QByteArray cslJSON =
        styleInitialisesGivenNames(job.stylePath) ? recordsWithUncasedGivenNamesInitialised(job.cslJSON) : job.cslJSON;
    // The .json ending tells pandoc the format of the bibliography. The flush matters because
    // pandoc opens the file by name, and the file is deleted when this object goes out of scope,
    // so it has to live until pandoc has ended.
    QTemporaryFile records(QDir::tempPath() + QStringLiteral("/tarsin-references-XXXXXX.json"));
    if (!records.open() || records.write(cslJSON) != cslJSON.size() || !records.flush()) {
        result.failure = QStringLiteral("Citations stay temporary: the references cannot be handed to pandoc.");
        return result;
    }
    // The arguments reach pandoc as a list, with no shell between, so spaces or quotes in the
    // paths need no quoting.
    QStringList arguments = {QStringLiteral("--from=markdown"), QStringLiteral("--to=json"), QStringLiteral("--citeproc"),
                             QStringLiteral("--csl=") + job.stylePath,
                             QStringLiteral("--bibliography=") + records.fileName()};
    QProcess process;
    process.setProgram(pandoc);
    process.setArguments(arguments);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(timeLimitMilliseconds)) {
        result.failure = QStringLiteral("Citations stay temporary: pandoc could not be started (%1).").arg(process.errorString());
        return result;
    }
    process.write(markdownOfJob(job));
    // Pandoc reads its input to the end before answering; with the channel left open it would wait
    // until the time limit.
    process.closeWriteChannel();
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    bool tooMuch = false;
    while (process.state() != QProcess::NotRunning) {
        const qint64 left = timeLimitMilliseconds - clock.elapsed();
        if (left <= 0)
            break;
        // Waits in slices of at most 200 ms so that both limits are checked regularly. Reading as
        // it goes also keeps a full pipe from blocking pandoc.
        process.waitForReadyRead(int(std::min<qint64>(left, 200)));
        output += process.readAllStandardOutput();
        if (output.size() > VXCitationFormatterMaximumOutputBytes) {
            tooMuch = true;
            break;
        }
    }
    // Still running here means that one of the limits ended the loop. The short wait after the
    // kill lets the process be collected before its object is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
        result.failure = tooMuch ? QStringLiteral("Citations stay temporary: pandoc wrote more than was asked for.")
                                 : QStringLiteral("Citations stay temporary: pandoc did not finish within %1 s and was stopped.")
                                       .arg(timeLimitMilliseconds / 1000.0);
        return result;
    }
    // Picks up what arrived between the last read and the end of the process.
    output += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit) {
        result.failure = QStringLiteral("Citations stay temporary: pandoc stopped before it finished.");
        return result;
    }
    if (process.exitCode() != 0) {
        // Pandoc's own words are preferred; if it wrote nothing, the message carries the exit
        // status.
        const QString said = firstLines(process.readAllStandardError());
        result.failure = QStringLiteral("Citations stay temporary: pandoc could not format them (%1).")
                             .arg(said.isEmpty() ? QStringLiteral("exit status %1").arg(process.exitCode()) : said);
        return result;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(output, &error);
    const QJsonArray blocks = document.object().value(QStringLiteral("blocks")).toArray();
    // Unreadable JSON gives an empty document, so taking the blocks before this check merely
    // yields an empty array.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        result.failure = QStringLiteral("Citations stay temporary: pandoc's answer cannot be read.");
        return result;
    }
    qsizetype cluster = 0;
    for (const QJsonValue& value : blocks) {
        const QJsonObject block = value.toObject();
        // Only top-level paragraphs are looked at, so bibliography entries, which sit inside a
        // Div, are not taken for clusters.
        if (block.value(QStringLiteral("t")).toString() != QLatin1String("Para"))
            continue;
        QJsonArray holder;
        const QJsonArray* inlines = firstCiteInlines(block.value(QStringLiteral("c")).toArray(), &holder);
        if (!inlines || cluster >= job.clusters.size())
            continue;
        InlineWriter writer;
        writer.write(*inlines);
        result.clusterRTF.append(QStringLiteral("{\\rtf1\\ansi\\uc1 ") + writer.rtf + QLatin1Char('}'));
        result.clusterText.append(writer.text);
        ++cluster;
    }
    // With a paragraph missing it is unknown which cluster lacks its text, so the partial lists
    // are emptied rather than handed out at shifted positions.
    if (cluster != job.clusters.size()) {
        result.failure = QStringLiteral("Citations stay temporary: pandoc's answer lacks some of them.");
        result.clusterRTF.clear();
        result.clusterText.clear();
        return result;
    }
    if (job.bibliography) {
        QList<QJsonArray> entries;
        collectBibliography(blocks, &entries, &result.bibliographyKeys);
        // Each entry adds one RTF group and one text, in the order of the keys, so index i of all
        // three lists is the same reference. Every group carries its own paragraph, which lets
        // VXBibliographyRTFOfEntries simply join them.
        for (const QJsonArray& entry : entries) {
            InlineWriter writer;
            writer.write(entry);
            result.bibliographyEntryRTF.append(QStringLiteral("{\\pard ") + writer.rtf + QStringLiteral("\\par}\n"));
            result.bibliographyText.append(writer.text.trimmed());
        }
        result.bibliographyRTF = VXBibliographyRTFOfEntries(result.bibliographyEntryRTF);
    }
    return result;
}

VXFormattedCitations VXFormatCitationsCached(const VXCitationFormatJob& job, int timeLimitMilliseconds)
{
    static QMutex lock;
    static QHash<QByteArray, VXFormattedCitations> cache;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Control characters separate the parts, so the same keys grouped differently hash
    // differently: a and b in one cluster are not a and b in two. Order counts as well.
    for (qsizetype c = 0; c < job.clusters.size(); ++c) {
        hash.addData(job.clusters.at(c).join(QChar(1)).toUtf8());
        hash.addData(QByteArray(1, '\5'));
        hash.addData(job.locators.value(c).join(QChar(1)).toUtf8());
        hash.addData(QByteArray(1, '\2'));
    }
    hash.addData(job.cslJSON);
    // The locale goes in as the tag pandoc will get, so "en_GB" and "en-GB" share an entry.
    hash.addData(job.stylePath.toUtf8() + '\3' + VXCitationLocaleTag(job.locale).toUtf8() + (job.bibliography ? "\4b" : "\4n"));
    QFileInfo style(job.stylePath);
    // The style is hashed by path and modification time, not by content, so a style file saved
    // again is formatted afresh.
    hash.addData(style.lastModified().toString(Qt::ISODateWithMs).toUtf8());
    const QByteArray key = hash.result();
    {
        // Held only for the lookup, not while pandoc runs, so other threads are not kept waiting.
        // Two threads that miss the same key both format it, and the later result replaces the
        // earlier.
        QMutexLocker locked(&lock);
        if (auto found = cache.constFind(key); found != cache.cend())
            return *found;
    }
    VXFormattedCitations result = VXFormatCitations(job, timeLimitMilliseconds);
    // Failures are not kept, so the next call tries again, for instance once pandoc has been
    // installed.
    if (result.ok()) {
        QMutexLocker locked(&lock);
        // The whole cache is dropped instead of single entries: it can reach 65, and the next new
        // result then starts it over.
        if (cache.size() > 64)
            cache.clear();
        cache.insert(key, result);
    }
    return result;
}
