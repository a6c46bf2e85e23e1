/*
 * Scans XML text by hand, from one '<' to the next '>', and keeps a nesting depth instead of
 * building a tree. One function cuts a whole element out of the text and the other lists the
 * children of such a cut, so the result of the first can be fed to the second.
 */
#include "attributes/tests/StyleTestSupport.h"

QStringList childElementNames(const QString& elementXML)
{
    QStringList names;
    int depth = 0;
    for (qsizetype i = 0; i < elementXML.size(); ++i) {
        if (elementXML[i] != QLatin1Char('<'))
            continue;
        const bool closing = i + 1 < elementXML.size() && elementXML[i + 1] == QLatin1Char('/');
        qsizetype end = elementXML.indexOf(QLatin1Char('>'), i);
        if (end < 0)
            break;
        // A self-closing tag opens nothing, so it must leave the depth alone, but it can still be
        // a child to name.
        const bool selfClosing = elementXML[end - 1] == QLatin1Char('/');
        if (closing) {
            --depth;
        } else {
            // Depth 1 means directly inside the outer element: "<v><a/><b><c/></b></v>" gives a
            // and b, while c is met at depth 2.
            if (depth == 1) {
                qsizetype nameEnd = i + 1;
                while (nameEnd < end && !elementXML[nameEnd].isSpace() && elementXML[nameEnd] != QLatin1Char('/')
                       && elementXML[nameEnd] != QLatin1Char('>'))
                    ++nameEnd;
                names << elementXML.mid(i + 1, nameEnd - i - 1);
            }
            if (!selfClosing)
                ++depth;
        }
        i = end;
    }
    return names;
}

QString elementText(const QString& xml, const QString& startPattern)
{
    const QString name = startPattern.section(QLatin1Char(' '), 0, 0);
    qsizetype start = -1;
    for (qsizetype at = xml.indexOf(QLatin1Char('<') + startPattern); at >= 0;
         at = xml.indexOf(QLatin1Char('<') + startPattern, at + 1)) {
        const QChar next = at + 1 + startPattern.size() < xml.size() ? xml[at + 1 + startPattern.size()] : QChar();
        // A bare name must end here, so that "tag" does not stop at "<tag-set"; a pattern with
        // attributes matches as a plain prefix.
        if (startPattern != name || next == QLatin1Char(' ') || next == QLatin1Char('>') || next == QLatin1Char('/')) {
            start = at;
            break;
        }
    }
    if (start < 0)
        return QString();
    const qsizetype tagEnd = xml.indexOf(QLatin1Char('>'), start);
    if (xml[tagEnd - 1] == QLatin1Char('/'))
        return xml.mid(start, tagEnd - start + 1);
    // Nested elements of the same name are counted.
    int depth = 0;
    for (qsizetype i = start; i < xml.size(); ++i) {
        if (xml[i] != QLatin1Char('<'))
            continue;
        const qsizetype end = xml.indexOf(QLatin1Char('>'), i);
        const QString tag = xml.mid(i + 1, end - i - 1);
        const bool closing = tag.startsWith(QLatin1Char('/'));
        const QString tagName = (closing ? tag.mid(1) : tag).section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('/'));
        if (tagName == name && !tag.endsWith(QLatin1Char('/')))
            depth += closing ? -1 : 1;
        // The start tag raised the depth to 1, so 0 is reached at its own end tag.
        if (depth == 0)
            return xml.mid(start, end - start + 1);
        i = end;
    }
    return QString();
}
