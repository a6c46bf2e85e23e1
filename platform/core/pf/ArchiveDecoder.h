#pragma once
// The decoder that the older object archives offer to the classes they hold.
//
// Documents of older versions were written by the other system's object
// archivers, in one of two forms: the sequential archive (a typed stream,
// pf/SequentialArchiveReader.h) and the keyed archive (a binary property
// list, pf/KeyedArchiveReader.h). Each class stored there is read by a
// decoder function of its own, `Ref<Object> f(ArchiveDecoder&)`, that asks
// the decoder for its values in the order (or under the keys) the class
// wrote them. A reader makes only the classes its caller lists in an
// ArchiveClassList; the name in the file merely chooses among them.
//
// Failures (a value of another type than asked for, a value past the end
// of an object, a malformed byte) are thrown as ArchiveException and turned
// into a pf::Error of ArchiveErrorDomain where the reader was called, so a
// class decoder reads straight on without checking every call.

#include "pf/Exception.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace pf {

class Error;

inline const QString ArchiveErrorDomain = QStringLiteral("PFArchiveErrorDomain");

enum class ArchiveErrorCode : int {
    Truncated = 1,        // the bytes end inside a value
    Malformed = 2,        // a byte or a structure that the format does not allow
    ClassNotAllowed = 3,  // a class the caller did not list
    Cyclic = 4,           // an object refers to itself while it is being read
    TooDeep = 5,          // nesting beyond ArchiveMaximumDepth
    TypeMismatch = 6,     // a class asked for a value of another type or past its end
    Unsupported = 7,      // an operation the archive's form does not offer
};

// How deeply objects, containers and type encodings may nest. Documents
// nest a few dozen levels at most; the bound keeps the readers' recursion
// far from the stack's end.
inline constexpr int ArchiveMaximumDepth = 200;

class ArchiveException : public Exception {
public:
    ArchiveException(ArchiveErrorCode code, const QString& reason);
    ArchiveErrorCode code() const { return code_; }
    Ref<Error> error() const;

private:
    ArchiveErrorCode code_;
};

// One value read from a sequential archive by its type code: integers in
// `integer` (unsigned 64-bit ones also in `unsignedInteger`), floats in
// `real`, C strings, selectors, class names and byte arrays in `bytes`,
// objects in `object`, the fields of a structure and the elements of an
// array in `elements`. `isNil` marks a stored nil (object, class or string).
struct ArchivedValue {
    char type = 0;
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    double real = 0;
    QByteArray bytes;
    Ref<Object> object;
    std::vector<ArchivedValue> elements;
    bool isNil = false;
};

class ArchiveDecoder {
public:
    virtual ~ArchiveDecoder() = default;

    virtual bool allowsKeyedCoding() const = 0;
    // The name of the class whose values are being read (as the caller's
    // list names it), for messages.
    virtual QString currentClassName() const = 0;

    // The version the archive stored for a class (the class being read and
    // its superclasses are always stored); NotFound when the archive names
    // no such class. Keyed archives store no versions and answer NotFound.
    virtual int64_t versionForClassName(const QString& className) = 0;

    // --- Values in order -------------------------------------------------
    // Sequential archives store each call as one group prefixed by its type
    // encoding, which must be the one asked for. Keyed archives answer them
    // from the keys "$0", "$1", … of the current object, which is how the
    // keyed archiver stores values written without a key.
    virtual std::vector<ArchivedValue> decodeValuesOfObjCTypes(const QByteArray& types) = 0;
    virtual Ref<Object> decodeObject() = 0;
    ArchivedValue decodeValueOfObjCType(const QByteArray& type);
    int8_t decodeChar();                 // "c"
    uint8_t decodeUnsignedChar();        // "C"
    int16_t decodeShort();               // "s"
    uint16_t decodeUnsignedShort();      // "S"
    int32_t decodeInt();                 // "i"
    uint32_t decodeUnsignedInt();        // "I"
    int32_t decodeLong();                // "l", 32 bits in these archives
    int64_t decodeLongLong();            // "q"
    uint64_t decodeUnsignedLongLong();   // "Q"
    float decodeFloat();                 // "f"
    double decodeDouble();               // "d"
    QByteArray decodeCString();          // "*"; a null array for a stored nil
    // An "i" length followed by that many bytes ("[<n>c]"), as data objects
    // and byte buffers are stored; a keyed archive keeps the bytes under one key.
    virtual QByteArray decodeDataObject() = 0;
    // The platform's geometry records: a structure of two (four) floats in a
    // sequential archive, text such as "{1, 2}" in a keyed one.
    virtual Point decodePoint() = 0;
    virtual Size decodeSize() = 0;
    virtual Rect decodeRect() = 0;
    // Reads and drops what the current object still holds, for classes whose
    // trailing values this system has no use for. Objects met there are not
    // made; a later reference to one of them fails.
    virtual void skipRemainingValues() = 0;
    // Reads and drops the next object ("@") without making it, for values a
    // class reads only to pass over them; a later reference to it fails.
    virtual void skipObject() = 0;
    // Reads what the current object still holds as skipRemainingValues does
    // and answers every byte buffer in it, in nested objects too (an archived
    // image keeps its representations' file bytes there).
    virtual std::vector<QByteArray> collectRemainingBytes() = 0;

    // --- Values by key (keyed archives only; a sequential archive throws) --
    // A missing key gives none, NO or 0, as the keyed archiver's readers do.
    virtual bool containsValueForKey(const QString& key) = 0;
    virtual Ref<Object> decodeObjectForKey(const QString& key) = 0;
    virtual bool decodeBoolForKey(const QString& key) = 0;
    virtual int32_t decodeInt32ForKey(const QString& key) = 0;
    virtual int64_t decodeInt64ForKey(const QString& key) = 0;
    virtual float decodeFloatForKey(const QString& key) = 0;
    virtual double decodeDoubleForKey(const QString& key) = 0;
    virtual QByteArray decodeBytesForKey(const QString& key) = 0;   // a null array when missing
    // The objects of an array of references stored under the key (how the
    // keyed forms of arrays, sets and dictionaries hold their members); nil
    // members fail.
    virtual std::vector<Ref<Object>> decodeArrayOfObjectsForKey(const QString& key) = 0;

    // Throws ArchiveException with the current class named in the reason.
    [[noreturn]] void fail(ArchiveErrorCode code, const QString& reason) const;
};

// The decoder of one archived class. It may answer none (the reference
// then reads as nil) and should throw through ArchiveDecoder::fail.
using ArchiveClassDecoder = Ref<Object> (*)(ArchiveDecoder& decoder);

// The classes one caller lets an archive make, by archived class name.
class ArchiveClassList {
public:
    ArchiveClassList& add(const QString& className, ArchiveClassDecoder decoder);
    ArchiveClassList& add(const ArchiveClassList& other);
    ArchiveClassDecoder decoderFor(const QString& className) const { return decoders_.value(className, nullptr); }

    // The platform's value classes, in both their immutable and mutable names.
    // Strings, numbers, boxed geometry, data, arrays, sets, dictionaries and null:
    static ArchiveClassList values();
    // values() and attributed strings:
    static ArchiveClassList text();
    // values() and colours (ArchivedColor), fonts (ArchivedFont) or images (ArchivedImage):
    static ArchiveClassList colors();
    static ArchiveClassList fonts();
    static ArchiveClassList images();
    // Print settings: values(), the print-info class (its attribute
    // dictionary) and the printer (which means nothing on another machine
    // and reads as the null object).
    static ArchiveClassList printInfo();
    // values() and file wrappers (pf/KeyedArchiveWriter.h gives their form).
    static ArchiveClassList fileWrappers();

private:
    QHash<QString, ArchiveClassDecoder> decoders_;
};

// Runs a reader and turns what it throws (ArchiveException, or a class
// decoder's own std::exception) into an error of ArchiveErrorDomain.
Ref<Object> readArchiveReportingFailure(const std::function<Ref<Object>()>& read, Ref<Error>* outError);

// True when the bytes are a binary property list, the keyed archive's form.
bool isKeyedArchive(const QByteArray& bytes);

// The numbers of geometry written as text ("{1, 2}", "{{0, 0}, {10.5, -3e2}}").
std::vector<double> numbersInGeometryText(const QString& text);

} // namespace pf
