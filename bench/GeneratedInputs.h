#pragma once
// Large outside documents the benchmarks write for themselves: an OPML file
// of short outlines and a plain text of one-letter lines, written a
// megabyte at a time so that the writer never holds the whole file.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

namespace benchinputs {

// Writes a file of generated lines; false when the whole was not written.
inline bool writeGeneratedFile(const QString& path, const QByteArray& head, const std::function<QByteArray(int)>& line,
                               int count, const QByteArray& tail)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool written = file.write(head) == head.size();
    QByteArray chunk;
    for (int i = 0; i < count && written; ++i) {
        chunk += line(i);
        if (chunk.size() >= (1 << 20) || i + 1 == count) {
            written = file.write(chunk) == chunk.size();
            chunk.clear();
        }
    }
    return written && file.write(tail) == tail.size() && file.flush();
}

// An OPML file of that many outlines side by side, one short title each
// (about 40 bytes an outline).
inline bool writeOutlines(const QString& path, int count)
{
    return writeGeneratedFile(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\"><head><title>Outlines</title></head><body>\n",
        [](int i) { return "<outline text=\"Outline " + QByteArray::number(i) + "\"/>\n"; }, count, "</body></opml>\n");
}

// A plain text of that many lines of one letter (two bytes a line).
inline bool writeTextLines(const QString& path, int count)
{
    return writeGeneratedFile(path, QByteArray(), [](int) { return QByteArray("a\n"); }, count, QByteArray());
}

} // namespace benchinputs
