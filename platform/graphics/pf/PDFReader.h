#pragma once
// Reads back a PDF file that we wrote ourselves (through Cairo), so that a
// pass after the drawing can add what Cairo does not write, as an update
// appended to the file. It reads a classic cross-reference table and the
// objects it lists; values are parsed with a depth limit, stream lengths
// are checked against the file and decompressed data is capped, so a file
// that is not what we expect is refused rather than followed.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QFile;

namespace pf {

struct PDFEntry;

struct PDFValue {
    enum class Kind { Null, Bool, Number, String, Name, Array, Dictionary, Reference };
    Kind kind = Kind::Null;
    QByteArray text;     // a name without its slash, a string's bytes, a number's or bool's spelling
    double number = 0;
    int object = 0;      // a reference's object number
    std::vector<PDFValue> items;                            // an array
    std::vector<PDFEntry> entries;                          // a dictionary, in file order

    bool isName(const char* name) const { return kind == Kind::Name && text == name; }
    // The entry of a dictionary, or none.
    const PDFValue* get(const char* key) const;
    void set(const QByteArray& key, PDFValue value);
    static PDFValue reference(int object);
    static PDFValue integer(int64_t value);
    static PDFValue name(const QByteArray& name);
};

// One key and value of a dictionary. A type of its own, not a pair: a pair
// may not hold the value type while that is still incomplete.
struct PDFEntry {
    PDFEntry(QByteArray key, PDFValue value) : first(std::move(key)), second(std::move(value)) {}
    QByteArray first;
    PDFValue second;
};

// Reads values and operators of PDF syntax from bytes.
class PDFLexer {
public:
    PDFLexer(const char* data, qsizetype size, qsizetype at = 0) : data_(data), size_(size), at_(at) {}

    qsizetype at() const { return at_; }
    void moveTo(qsizetype at) { at_ = at; }
    bool atEnd();
    // The next value; a keyword that is none (an operator) is answered in
    // `keyword` with a null value. False at the end or on bad syntax.
    bool next(PDFValue* value, QByteArray* keyword);
    // Skips the data of an inline image, after its ID operator.
    bool skipInlineImageData();

private:
    bool parse(PDFValue* value, QByteArray* keyword, int depth);
    void skipSpace();
    QByteArray regularRun();
    bool literalString(QByteArray* out);
    bool hexString(QByteArray* out);

    const char* data_;
    qsizetype size_;
    qsizetype at_;
};

class PDFReader {
public:
    // None when the bytes are no PDF with a classic cross-reference table.
    static std::unique_ptr<PDFReader> read(QByteArray bytes);
    // The same for the file at path, read through a mapping of it: a long
    // document's file is tens of megabytes, of which a pass after the
    // drawing reads each object once, so the memory pages of an object are
    // handed back to the system once it is read and only what is being read
    // is held. None when the file cannot be opened either. The file must not
    // shrink while the reader lives.
    static std::unique_ptr<PDFReader> readFile(const QString& path);
    ~PDFReader();

    const QByteArray& bytes() const { return bytes_; }
    const PDFValue& trailer() const { return trailer_; }
    qsizetype crossReferenceOffset() const { return xrefOffset_; }
    int objectCount() const { return size_; }

    // An object's value (a stream's dictionary for a stream); null when
    // it is not there. References in values are left as they are.
    PDFValue object(int number) const;
    // The value, or the object it refers to (one step; an object is never
    // a bare reference in our files).
    PDFValue resolve(const PDFValue& value) const;
    // A stream's data, inflated when it is compressed, at most limit bytes;
    // none when the object is no stream or its data cannot be read.
    std::optional<QByteArray> streamData(int number, qsizetype limit) const;
    // The page objects in order, through the page tree.
    std::vector<int> pages() const;

private:
    // Out of line: the file's holder needs QFile whole where it is made.
    explicit PDFReader(QByteArray bytes);
    bool readCrossReferences();
    // Lets the system take back the mapped pages these bytes touch (they
    // are read again from the file if asked for later).
    void releaseMappedBytes(qsizetype from, qsizetype length) const;
    // Where an object's value begins, after "N G obj"; -1 when it is not listed.
    qsizetype valueOffset(int number) const;
    void collectPages(const PDFValue& node, int depth, std::vector<int>* pages, QHash<int, bool>* seen) const;

    std::unique_ptr<QFile> mappedFile_;   // the file bytes_ maps, when read from one
    QByteArray bytes_;
    std::vector<qsizetype> offsets_;   // by object number; -1 for a free one
    PDFValue trailer_;
    qsizetype xrefOffset_ = 0;
    int size_ = 0;
};

// PDF syntax of a value.
void writePDFValue(const PDFValue& value, QByteArray* out);
// A string as PDF text: ASCII as it is, anything else in UTF-16 with its mark.
PDFValue pdfTextString(const QString& text);

} // namespace pf
