/*
 * Serialized bodies collect in a map ordered by object number, and the disk stays untouched until
 * appendTo has built the whole update in memory. New offsets count from the size of the bytes the
 * reader holds, so the reader must outlive this object and the file must keep its length until
 * then.
 */
#include "pf/PDFIncrementalUpdate.h"

#include <QFile>

#include <cstdio>

namespace pf {

void PDFIncrementalUpdate::setObject(int number, const PDFValue& value)
{
    QByteArray body;
    writePDFValue(value, &body);
    objects_[number] = body;
}

void PDFIncrementalUpdate::setStream(int number, const PDFValue& dictionary, const QByteArray& data)
{
    // Length counts the data alone, without the line breaks that set it off from the keywords.
    PDFValue withLength = dictionary;
    withLength.set("Length", PDFValue::integer(data.size()));
    QByteArray body;
    writePDFValue(withLength, &body);
    body.append("\nstream\n").append(data).append("\nendstream");
    objects_[number] = body;
}

bool PDFIncrementalUpdate::appendTo(const QString& path) const
{
    if (objects_.empty())
        return true;
    const qsizetype base = reader_.bytes().size();
    QByteArray update = "\n";
    std::map<int, qsizetype> offsets;
    for (const auto& [number, body] : objects_) {
        // The leading line break counts too: with a base of 1000 the first object starts at 1001.
        offsets[number] = base + update.size();
        update.append(QByteArray::number(number)).append(" 0 obj\n").append(body).append("\nendobj\n");
    }
    const qsizetype xref = base + update.size();
    update.append("xref\n");
    // One subsection for each run of consecutive numbers.
    for (auto run = offsets.begin(); run != offsets.end();) {
        // Objects 4, 5 and 9 give the headers "4 2" and "9 1".
        auto end = run;
        int count = 0;
        while (end != offsets.end() && end->first == run->first + count)
            ++end, ++count;
        update.append(QByteArray::number(run->first)).append(' ').append(QByteArray::number(count)).append('\n');
        for (; run != end; ++run) {
            char entry[32];
            // Readers find entries by position, so each must be exactly 20 bytes, the space before
            // the line break included.
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(run->second));
            update.append(entry);
        }
    }
    PDFValue trailer;
    trailer.kind = PDFValue::Kind::Dictionary;
    trailer.set("Size", PDFValue::integer(nextObject_));
    for (const char* key : {"Root", "Info", "ID"})
        if (const PDFValue* value = reader_.trailer().get(key))
            trailer.set(key, *value);
    trailer.set("Prev", PDFValue::integer(reader_.crossReferenceOffset()));
    update.append("trailer\n");
    writePDFValue(trailer, &update);
    update.append("\nstartxref\n").append(QByteArray::number(xref)).append("\n%%EOF\n");

    QFile file(path);
    // ReadWrite keeps the existing bytes; at another length the offsets would point wrong.
    if (!file.open(QIODevice::ReadWrite) || file.size() != base)
        return false;
    const bool written = file.seek(base) && file.write(update) == update.size() && file.flush();
    if (!written)
        file.resize(base);
    return written;
}

} // namespace pf
