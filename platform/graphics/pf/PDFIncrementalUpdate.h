#pragma once
// Objects appended to a finished PDF file as an incremental update: new
// objects and new versions of old ones, a cross-reference section of their
// own and a trailer that points back at the file's. The bytes already
// written stay as they are. When the update cannot be written whole, the
// file is cut back to what it was, so it stays the file it was.

#include "pf/PDFReader.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace pf {

class PDFIncrementalUpdate {
public:
    explicit PDFIncrementalUpdate(const PDFReader& reader) : reader_(reader), nextObject_(reader.objectCount()) {}

    // A new version of an object, or a new object (from newObject()).
    void setObject(int number, const PDFValue& value);
    void setStream(int number, const PDFValue& dictionary, const QByteArray& data);
    int newObject() { return nextObject_++; }
    bool empty() const { return objects_.empty(); }

    // Appends the update to the file the reader read; true when it is there whole.
    bool appendTo(const QString& path) const;

private:
    const PDFReader& reader_;
    int nextObject_;
    std::map<int, QByteArray> objects_;   // the bodies, between "N 0 obj" and "endobj"
};

} // namespace pf
