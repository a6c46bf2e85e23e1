#include "docx/package/VXDXIDoctypeStripping.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The offset just past `close`, searched from `from`, or -1.
qsizetype pastText(const QByteArray& data, qsizetype from, const char* close)
{
    const qsizetype at = data.indexOf(close, from);
    return at < 0 ? -1 : at + qsizetype(qstrlen(close));
}

// The offset of the '<' of a document type declaration in the prolog
// (after the byte-order mark, the XML declaration, comments, processing
// instructions and white space), or -1.
qsizetype doctypeStart(const QByteArray& data)
{
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i >= 0 && i < data.size()) {
        if (isSpace(data[i]))
            ++i;
        else if (data.mid(i, 2) == "<?")
            i = pastText(data, i + 2, "?>");
        else if (data.mid(i, 4) == "<!--")
            i = pastText(data, i + 4, "-->");
        else
            return data.mid(i, 9) == "<!DOCTYPE" ? i : -1;
    }
    return -1;
}

// The offset just past the declaration's closing '>': quoted text and the
// internal subset, with its own quotes and comments, may hold '>'.
qsizetype doctypeEnd(const QByteArray& data, qsizetype start)
{
    bool inSubset = false;
    for (qsizetype i = start + 9; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '"' || c == '\'') {
            i = data.indexOf(c, i + 1);
            if (i < 0)
                return -1;
        } else if (inSubset && data.mid(i, 4) == "<!--") {
            i = data.indexOf("-->", i + 4);
            if (i < 0)
                return -1;
            i += 2;
        } else if (c == '[' && !inSubset) {
            inSubset = true;
        } else if (c == ']' && inSubset) {
            inSubset = false;
        } else if (c == '>' && !inSubset) {
            return i + 1;
        }
    }
    return -1;
}

} // namespace

QByteArray VXDXIDataWithoutDoctype(const QByteArray& data)
{
    const qsizetype start = doctypeStart(data);
    if (start < 0)
        return data;
    const qsizetype end = doctypeEnd(data, start);
    if (end < 0)
        return data;   // unended: the parser says what is wrong
    // The white space after it goes too: the parser takes more than a line
    // end between the prolog's pieces for characters outside the root.
    qsizetype next = end;
    while (next < data.size() && isSpace(data[next]))
        ++next;
    return data.left(start) + data.mid(next);
}
