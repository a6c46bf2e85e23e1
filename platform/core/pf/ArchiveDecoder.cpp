/*
 * Gives the decoder its one-value calls and its way of failing. A class decoder calls decodeInt,
 * decodeCString or the like, which goes through decodeValueOfObjCType to the virtual
 * decodeValuesOfObjCTypes of the archive's form. A failure throws through fail, unwinds past the
 * class decoder and ends in readArchiveReportingFailure, which stores an error and answers
 * nullptr. The class lists map archived names to decoder functions.
 */
#include "pf/ArchiveDecoder.h"

#include "pf/Error.h"

#include <QRegularExpression>

namespace pf {

ArchiveException::ArchiveException(ArchiveErrorCode code, const QString& reason)
    : Exception(QStringLiteral("PFArchiveException"), reason), code_(code)
{
}

Ref<Error> ArchiveException::error() const
{
    return Error::make(ArchiveErrorDomain, int64_t(code_), reason());
}

void ArchiveDecoder::fail(ArchiveErrorCode code, const QString& reason) const
{
    const QString name = currentClassName();
    // The reason "a negative count" met while reading NSArray becomes "a negative count (reading
    // NSArray)".
    throw ArchiveException(code, name.isEmpty() ? reason : QStringLiteral("%1 (reading %2)").arg(reason, name));
}

ArchivedValue ArchiveDecoder::decodeValueOfObjCType(const QByteArray& type)
{
    std::vector<ArchivedValue> values = decodeValuesOfObjCTypes(type);
    // A type that describes two values, such as "ii", fails here, and so does an empty answer, on
    // which front() would be undefined.
    if (values.size() != 1)
        fail(ArchiveErrorCode::TypeMismatch, QStringLiteral("one value of type \"%1\" was asked for").arg(QString::fromLatin1(type)));
    return std::move(values.front());
}

int8_t ArchiveDecoder::decodeChar() { return int8_t(decodeValueOfObjCType("c").integer); }
uint8_t ArchiveDecoder::decodeUnsignedChar() { return uint8_t(decodeValueOfObjCType("C").integer); }
int16_t ArchiveDecoder::decodeShort() { return int16_t(decodeValueOfObjCType("s").integer); }
uint16_t ArchiveDecoder::decodeUnsignedShort() { return uint16_t(decodeValueOfObjCType("S").integer); }
int32_t ArchiveDecoder::decodeInt() { return int32_t(decodeValueOfObjCType("i").integer); }
uint32_t ArchiveDecoder::decodeUnsignedInt() { return uint32_t(decodeValueOfObjCType("I").integer); }
int32_t ArchiveDecoder::decodeLong() { return int32_t(decodeValueOfObjCType("l").integer); }
int64_t ArchiveDecoder::decodeLongLong() { return decodeValueOfObjCType("q").integer; }
uint64_t ArchiveDecoder::decodeUnsignedLongLong() { return decodeValueOfObjCType("Q").unsignedInteger; }
float ArchiveDecoder::decodeFloat() { return float(decodeValueOfObjCType("f").real); }
double ArchiveDecoder::decodeDouble() { return decodeValueOfObjCType("d").real; }

QByteArray ArchiveDecoder::decodeCString()
{
    ArchivedValue v = decodeValueOfObjCType("*");
    return v.isNil ? QByteArray() : v.bytes;
}

ArchiveClassList& ArchiveClassList::add(const QString& className, ArchiveClassDecoder decoder)
{
    // QHash::insert replaces an entry of the same name, so the decoder added last wins, here and
    // when two lists are merged.
    decoders_.insert(className, decoder);
    return *this;
}

ArchiveClassList& ArchiveClassList::add(const ArchiveClassList& other)
{
    for (auto it = other.decoders_.begin(); it != other.decoders_.end(); ++it)
        decoders_.insert(it.key(), it.value());
    return *this;
}

Ref<Object> readArchiveReportingFailure(const std::function<Ref<Object>()>& read, Ref<Error>* outError)
{
    try {
        // A read that answers nil without throwing also returns nullptr but leaves outError
        // untouched, so a null answer alone does not mean failure.
        return read();
    } catch (const ArchiveException& e) {
        setError(outError, e.error());
    } catch (const std::exception& e) {
        setError(outError, Error::make(ArchiveErrorDomain, int64_t(ArchiveErrorCode::Malformed), QString::fromUtf8(e.what())));
    }
    return nullptr;
}

bool isKeyedArchive(const QByteArray& bytes) { return bytes.startsWith("bplist00"); }

std::vector<double> numbersInGeometryText(const QString& text)
{
    // Braces, commas and spaces are passed over: "{1, -3e2}" gives 1 and -300. Text without
    // numbers gives an empty vector, so callers check the count before indexing.
    static const QRegularExpression number(QStringLiteral("[-+]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?"));
    std::vector<double> out;
    for (auto it = number.globalMatch(text); it.hasNext();)
        out.push_back(it.next().captured().toDouble());
    return out;
}

} // namespace pf
