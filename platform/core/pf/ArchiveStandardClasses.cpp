// The decoders of the platform's value classes in both archive forms, and the
// lists callers build their allow-lists from.

#include "pf/ArchiveDecoder.h"
#include "pf/ArchivedObjects.h"
#include "pf/Array.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"
#include "pf/KeyedArchiveWriter.h"
#include "pf/MutableAttributedString.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"
#include "pf/Value.h"

#include <QHash>

namespace pf {

namespace {

// Reports a malformed archive under the class being read. Because it is [[noreturn]], callers test
// for the bad case, call it and go straight on as if the condition held, with no else branch or
// dummy return.
[[noreturn]] void failArchivedClass(ArchiveDecoder& d, const QString& reason)
{
    d.fail(ArchiveErrorCode::Malformed, reason);
}

// --- strings ---------------------------------------------------------------

Ref<Object> decodeArchivedString(ArchiveDecoder& d)
{
    // Both string names are registered with this decoder, so a mutable string is read the same way
    // as an immutable one. The keyed form holds its text as another object, which is answered
    // itself and not wrapped again.
    if (d.allowsKeyedCoding()) {
        Ref<Object> text = d.decodeObjectForKey(QStringLiteral("NS.string"));
        // dynamic_cast of a null pointer gives null, so this one test covers a missing key as well
        // as an object of another class.
        if (!dynamic_cast<String*>(text.get()))
            failArchivedClass(d, QStringLiteral("a string without its text"));
        return text;
    }
    ArchivedValue v = d.decodeValueOfObjCType("+");
    // QString::fromUtf8 puts replacement characters where bytes are not valid UTF-8, so a badly
    // encoded string is still read and does not fail.
    return String::make(QString::fromUtf8(v.bytes));
}

// --- numbers and boxed geometry ----------------------------------------------

Ref<Object> numberFromArchivedValue(const ArchivedValue& v)
{
    // Answers nullptr for any type that is not a plain number. decodeSequentialValue relies on
    // this to tell numbers from structures.
    switch (v.type) {
    case 'c': case 'C':
        // Objective-C encodes its BOOL as "c" on many platforms, the same code as a small integer,
        // so the type cannot tell them apart. The value decides: 0 and 1 become booleans, while 5
        // becomes the int 5. A char number that happened to be 1 is therefore read as true.
        return (v.integer == 0 || v.integer == 1) ? Number::withBool(v.integer == 1) : Number::withInt(int32_t(v.integer));
    case 's': case 'S': case 'i':
        return Number::withInt(int32_t(v.integer));
    case 'l':
        return Number::withInt(int32_t(v.integer));
    case 'I': case 'L': case 'q':
        // An unsigned 32-bit value such as 3000000000 is beyond int32_t, whose limit is
        // 2147483647, so "I" goes to the 64-bit number.
        return Number::withLongLong(v.integer);
    case 'Q':
        // Kept apart from "q" because values from 2 to the power 63 upwards do not fit in the
        // signed field.
        return Number::withUnsignedLongLong(v.unsignedInteger);
    case 'f':
        return Number::withFloat(float(v.real));
    case 'd':
        return Number::withDouble(v.real);
    default:
        return nullptr;
    }
}

// A boxed value: its type encoding ("*"), then one value of that type.
Ref<Object> decodeSequentialValue(ArchiveDecoder& d)
{
    // The archive itself says which type comes next, and that type must be read first because it
    // is what the following group is asked for with. A stored "i" followed by 42 gives the number
    // 42. An encoding of several values, such as "ii", fails in decodeValueOfObjCType.
    const QByteArray type = d.decodeCString();
    if (type.isEmpty())
        failArchivedClass(d, QStringLiteral("a boxed value without a type"));
    ArchivedValue v = d.decodeValueOfObjCType(type);
    if (Ref<Object> n = numberFromArchivedValue(v))
        return n;
    const auto isNumeric = [](const ArchivedValue& f) { return QByteArrayView("cCsSiIlLqQfd").contains(f.type); };
    const auto isPair = [&](const ArchivedValue& s) {
        return s.type == '{' && s.elements.size() == 2 && isNumeric(s.elements[0]) && isNumeric(s.elements[1]);
    };
    // Structure members may be integers or floats. Floats are held in `real` and integers in
    // `integer`, so reading `real` from an integer member would give its default 0.
    const auto real = [](const ArchivedValue& f) { return f.type == 'f' || f.type == 'd' ? f.real : double(f.integer); };
    if (isPair(v)) {
        const double a = real(v.elements[0]);
        const double b = real(v.elements[1]);
        // A range, a size and a point are all pairs of numbers here, and only the name inside the
        // type encoding tells them apart. A pair whose type names neither a range nor a size is
        // taken as a point, so the named kinds must be tested first.
        if (type.contains("Range"))
            return Value::withRange({v.elements[0].unsignedInteger, v.elements[1].unsignedInteger});
        if (type.contains("Size"))
            return Value::withSize({a, b});
        return Value::withPoint({a, b});
    }
    // A rectangle is a pair of pairs, origin first: {{1, 2}, {3, 4}} gives the origin 1, 2 and the
    // size 3 by 4. The type's name is not looked at here.
    if (v.type == '{' && v.elements.size() == 2 && isPair(v.elements[0]) && isPair(v.elements[1])) {
        const auto& o = v.elements[0].elements;
        const auto& s = v.elements[1].elements;
        return Value::withRect({{real(o[0]), real(o[1])}, {real(s[0]), real(s[1])}});
    }
    d.fail(ArchiveErrorCode::Unsupported, QStringLiteral("boxed values of type \"%1\" are not read").arg(QString::fromLatin1(type)));
}

// The keyed form names the kind of geometry and writes it as text.
Ref<Object> decodeKeyedValue(ArchiveDecoder& d)
{
    // Reads the geometry text under one key and insists on the exact number of values, since the
    // callers index the result without a check. "{1, 2}" satisfies a count of 2 but fails for a
    // rectangle, which needs 4.
    const auto numbers = [&](const char* key, size_t count) {
        std::vector<double> n = numbersInGeometryText(stringValue(d.decodeObjectForKey(QString::fromLatin1(key))));
        if (n.size() != count)
            failArchivedClass(d, QStringLiteral("a boxed value without its numbers under \"%1\"").arg(QLatin1String(key)));
        return n;
    };
    // A missing key reads as 0, which matches no case, so a value that does not name its kind is
    // refused as unsupported.
    switch (d.decodeInt32ForKey(QStringLiteral("NS.special"))) {
    case 1: {
        const auto n = numbers("NS.pointval", 2);
        return Value::withPoint({n[0], n[1]});
    }
    case 2: {
        const auto n = numbers("NS.sizeval", 2);
        return Value::withSize({n[0], n[1]});
    }
    case 3: {
        const auto n = numbers("NS.rectval", 4);
        return Value::withRect({{n[0], n[1]}, {n[2], n[3]}});
    }
    // A range is the one kind stored as two integers and not as text, so it does not pass through
    // double and large locations keep their exact value.
    case 4:
        return Value::withRange({uint64_t(d.decodeInt64ForKey(QStringLiteral("NS.rangeval.location"))),
                                 uint64_t(d.decodeInt64ForKey(QStringLiteral("NS.rangeval.length")))});
    default:
        d.fail(ArchiveErrorCode::Unsupported, QStringLiteral("boxed values of this kind are not read"));
    }
}

Ref<Object> decodeArchivedValue(ArchiveDecoder& d)
{
    return d.allowsKeyedCoding() ? decodeKeyedValue(d) : decodeSequentialValue(d);
}

// --- data ------------------------------------------------------------------

Ref<Object> decodeArchivedData(ArchiveDecoder& d)
{
    if (d.allowsKeyedCoding()) {
        // The bytes may lie under either key, and "NS.data" is preferred when both are there. With
        // neither key, decodeBytesForKey answers a null array, so the result is data without bytes
        // and not a failure.
        const QString key = d.containsValueForKey(QStringLiteral("NS.data")) ? QStringLiteral("NS.data") : QStringLiteral("NS.bytes");
        return Data::make(d.decodeBytesForKey(key));
    }
    return Data::make(d.decodeDataObject());
}

// --- collections -----------------------------------------------------------

// A count stored before the members; each member takes at least one byte,
// so nothing is reserved from the count.
int64_t decodeMemberCount(ArchiveDecoder& d, const char* type)
{
    // The type has to be the one the class stored its count with, because a sequential archive
    // compares encodings: arrays and dictionaries use "i", sets use "I". Zero is valid and gives
    // an empty collection.
    const ArchivedValue v = d.decodeValueOfObjCType(type);
    if (v.integer < 0)
        failArchivedClass(d, QStringLiteral("a negative count (%1)").arg(v.integer));
    return v.integer;
}

// A class decoder may answer nil, for instance decodeArchivedImage for an image it cannot use.
// Such a member makes the whole collection fail here, so the number of members cannot silently
// shrink.
Ref<Object> requireMember(ArchiveDecoder& d, Ref<Object> member)
{
    if (!member)
        failArchivedClass(d, QStringLiteral("a collection holds nil"));
    return member;
}

std::vector<Ref<Object>> decodeMembers(ArchiveDecoder& d, const char* countType)
{
    // The keyed call refuses nil members itself, so requireMember is needed only on the sequential
    // path below. The keyed form has no separate count, and countType is unused there.
    if (d.allowsKeyedCoding())
        return d.decodeArrayOfObjectsForKey(QStringLiteral("NS.objects"));
    std::vector<Ref<Object>> members;
    const int64_t count = decodeMemberCount(d, countType);
    for (int64_t i = 0; i < count; ++i)
        members.push_back(requireMember(d, d.decodeObject()));
    return members;
}

Ref<Object> decodeArchivedArray(ArchiveDecoder& d) { return Array::withVector(decodeMembers(d, "i")); }

Ref<Object> decodeArchivedMutableArray(ArchiveDecoder& d)
{
    auto array = MutableArray::create();
    for (auto& member : decodeMembers(d, "i"))
        array->addObject(member);
    return array;
}

// Serves both the immutable and the mutable name, so either one comes back as a MutableSet.
// Arrays, by contrast, have a decoder for each name.
Ref<Object> decodeArchivedSet(ArchiveDecoder& d)
{
    auto set = MutableSet::create();
    for (auto& member : decodeMembers(d, "I"))
        set->addObject(member);
    return set;
}

Ref<MutableDictionary> decodeDictionaryEntries(ArchiveDecoder& d)
{
    auto dictionary = MutableDictionary::create();
    if (d.allowsKeyedCoding()) {
        std::vector<Ref<Object>> keys = d.decodeArrayOfObjectsForKey(QStringLiteral("NS.keys"));
        std::vector<Ref<Object>> values = d.decodeArrayOfObjectsForKey(QStringLiteral("NS.objects"));
        // Keys and values are matched by index. The loop runs over the keys, so without this check
        // a shorter list of values would be read past its end.
        if (keys.size() != values.size())
            failArchivedClass(d, QStringLiteral("a dictionary of %1 keys and %2 values").arg(keys.size()).arg(values.size()));
        for (size_t i = 0; i < keys.size(); ++i)
            dictionary->setObjectForKey(values[i], keys[i]);
        return dictionary;
    }
    const int64_t count = decodeMemberCount(d, "i");
    for (int64_t i = 0; i < count; ++i) {
        // Key and value are read in two statements because the key comes first in the stream and
        // C++ does not fix the order in which function arguments are evaluated. Putting both calls
        // into setObjectForKey could swap them.
        Ref<Object> key = requireMember(d, d.decodeObject());
        Ref<Object> value = requireMember(d, d.decodeObject());
        dictionary->setObjectForKey(value, key);
    }
    return dictionary;
}

// The immutable name answers copy() of the dictionary that was built, the mutable name the built
// dictionary itself.
Ref<Object> decodeArchivedDictionary(ArchiveDecoder& d) { return decodeDictionaryEntries(d)->copy(); }
Ref<Object> decodeArchivedMutableDictionary(ArchiveDecoder& d) { return decodeDictionaryEntries(d); }
Ref<Object> decodeArchivedNull(ArchiveDecoder&) { return Null::null(); }

// --- attributed strings ----------------------------------------------------

void applyArchivedRun(ArchiveDecoder& d, MutableAttributedString& s, uint64_t& at, uint64_t length, const Ref<Object>& attributes)
{
    const uint64_t total = uint64_t(s.length());
    // Comparing with total - at avoids the overflow that at + length could have with a huge stored
    // length. In a text of 10 with `at` at 6, a run of 4 is accepted and ends the text, while 5
    // fails. Refusing 0 also makes every run advance, so the callers' loops come to an end.
    if (length == 0 || length > total - at)
        failArchivedClass(d, QStringLiteral("a run of %1 characters at %2 in a text of %3").arg(length).arg(at).arg(total));
    auto* dictionary = dynamic_cast<Dictionary*>(attributes.get());
    // Nil attributes are allowed and leave the run plain; an object of another class is an error.
    if (attributes && !dictionary)
        failArchivedClass(d, QStringLiteral("run attributes that are not a dictionary"));
    if (dictionary && !dictionary->isEmpty())
        s.setAttributesRange(dictionary, {at, length});
    at += length;
}

// Sequential form: the string, then for each run its attributes' number
// and length ("iI"), the attributes themselves following the first use of
// a number.
void decodeSequentialRuns(ArchiveDecoder& d, MutableAttributedString& s)
{
    QHash<int64_t, Ref<Object>> attributesByNumber;
    uint64_t at = 0;
    // The number of runs is not stored: reading stops when the runs cover the text, and an empty
    // text has none. For 5 characters the stream may hold run 1 of length 3 with its dictionary,
    // run 2 of length 1 with its dictionary, then run 1 of length 1 with no object after it.
    while (at < uint64_t(s.length())) {
        std::vector<ArchivedValue> run = d.decodeValuesOfObjCTypes("iI");
        const int64_t number = run[0].integer;
        auto it = attributesByNumber.find(number);
        if (it == attributesByNumber.end())
            it = attributesByNumber.insert(number, d.decodeObject());
        applyArchivedRun(d, s, at, run[1].unsignedInteger, *it);
    }
}

// Keyed form: one dictionary for a text of one run; else an array of the
// distinct dictionaries and "NSAttributeInfo", pairs of run length and
// dictionary index, each a number of 7-bit groups, low group first.
void decodeKeyedRuns(ArchiveDecoder& d, MutableAttributedString& s)
{
    Ref<Object> attributes = d.decodeObjectForKey(QStringLiteral("NSAttributes"));
    if (s.length() == 0)
        return;
    auto* list = dynamic_cast<Array*>(attributes.get());
    // Anything but an array is handed on as the attributes of one run over the whole text;
    // applyArchivedRun accepts nil and refuses other classes.
    if (!list) {
        uint64_t at = 0;
        applyArchivedRun(d, s, at, uint64_t(s.length()), attributes);
        return;
    }
    const QByteArray info = d.decodeBytesForKey(QStringLiteral("NSAttributeInfo"));
    qsizetype pos = 0;
    // The high bit of a byte says that another group follows. The bytes AC 02 give 0x2C, which is
    // 44, plus 2 shifted by 7, which is 256: together 300.
    const auto next = [&]() {
        uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            // Shifting a 64-bit value by 64 or more is undefined, so a number may take ten bytes
            // at most, the last with a shift of 63.
            if (pos >= info.size() || shift > 63)
                failArchivedClass(d, QStringLiteral("the runs' information ends inside a number"));
            const auto byte = uint8_t(info[pos++]);
            value |= uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
    };
    uint64_t at = 0;
    while (at < uint64_t(s.length())) {
        // Length and index must be taken in this order, in separate statements, since every call
        // of next moves `pos`.
        const uint64_t length = next();
        const uint64_t index = next();
        if (index >= list->count())
            failArchivedClass(d, QStringLiteral("a run refers to attributes %1 of %2").arg(index).arg(list->count()));
        applyArchivedRun(d, s, at, length, list->objectAtIndex(size_t(index)));
    }
}

// Builds the text first and then lays the runs over it. The order matters twice: the string
// precedes its runs in a sequential archive, and both run decoders measure their progress against
// the length of the finished text.
Ref<MutableAttributedString> decodeAttributedText(ArchiveDecoder& d)
{
    Ref<Object> text = d.allowsKeyedCoding() ? d.decodeObjectForKey(QStringLiteral("NSString")) : d.decodeObject();
    if (!dynamic_cast<String*>(text.get()))
        failArchivedClass(d, QStringLiteral("an attributed string without its text"));
    auto s = MutableAttributedString::create(stringValue(text.get()));
    if (d.allowsKeyedCoding())
        decodeKeyedRuns(d, *s);
    else
        decodeSequentialRuns(d, *s);
    return s;
}

Ref<Object> decodeArchivedAttributedString(ArchiveDecoder& d) { return decodeAttributedText(d)->copy(); }
Ref<Object> decodeArchivedMutableAttributedString(ArchiveDecoder& d) { return decodeAttributedText(d); }

// --- colours -----------------------------------------------------------------

size_t componentCountForModel(int model)
{
    switch (model) {
    case 1: case 2: return 4;   // r g b a
    case 3: case 4: return 2;   // w a
    case 5: return 5;           // c m y k a
    default: return 0;
    }
}

// Components written as text, "0.5 0.25 1"; a missing alpha is opaque.
std::vector<double> keyedColorComponents(ArchiveDecoder& d, const QString& key, size_t count)
{
    const QByteArray text = d.decodeBytesForKey(key);
    std::vector<double> out;
    for (const QByteArray& part : text.split(' ')) {
        // Building the array from constData() stops at the first NUL, so a final part "1" with a
        // terminator parses as 1. Empty parts, left by doubled or trailing spaces, are skipped
        // below.
        const QByteArray trimmed = QByteArray(part.constData()).trimmed();   // up to a terminating NUL
        if (trimmed.isEmpty())
            continue;
        bool ok = false;
        out.push_back(trimmed.toDouble(&ok));
        if (!ok)
            failArchivedClass(d, QStringLiteral("colour components \"%1\"").arg(QString::fromLatin1(text)));
    }
    // With a count of 4, "0.5 0.25 1" gives three numbers and 1.0 is added as alpha. Two numbers,
    // or five, still fail in the next check.
    if (out.size() == count - 1)
        out.push_back(1.0);
    if (out.size() != count)
        failArchivedClass(d, QStringLiteral("%1 colour components where %2 belong").arg(out.size()).arg(count));
    return out;
}

Ref<ArchivedColor> decodeKeyedColor(ArchiveDecoder& d)
{
    const int model = d.decodeInt32ForKey(QStringLiteral("NSColorSpace"));
    switch (model) {
    case 1: case 2:
        return make<ArchivedColor>(ArchivedColor::Model(model), keyedColorComponents(d, QStringLiteral("NSRGB"), 4));
    case 3: case 4:
        return make<ArchivedColor>(ArchivedColor::Model(model), keyedColorComponents(d, QStringLiteral("NSWhite"), 2));
    case 5:
        return make<ArchivedColor>(ArchivedColor::Model(model), keyedColorComponents(d, QStringLiteral("NSCMYK"), 5));
    case 6: {
        const QString catalog = stringValue(d.decodeObjectForKey(QStringLiteral("NSCatalogName")));
        const QString name = stringValue(d.decodeObjectForKey(QStringLiteral("NSColorName")));
        // The stored colour is read by this same decoder through the class list. One that is
        // missing or of another class leaves the named colour without a fallback.
        auto fallback = dynamicCast<ArchivedColor>(d.decodeObjectForKey(QStringLiteral("NSColor")));
        return make<ArchivedColor>(ArchivedColor::Model::Named, std::vector<double>{}, catalog, name, fallback);
    }
    default:
        // Colours of other spaces also keep an RGB or white form for readers
        // that know no more.
        if (d.containsValueForKey(QStringLiteral("NSRGB")))
            return make<ArchivedColor>(ArchivedColor::Model::DeviceRGB, keyedColorComponents(d, QStringLiteral("NSRGB"), 4));
        if (d.containsValueForKey(QStringLiteral("NSWhite")))
            return make<ArchivedColor>(ArchivedColor::Model::DeviceWhite, keyedColorComponents(d, QStringLiteral("NSWhite"), 2));
        d.fail(ArchiveErrorCode::Unsupported, QStringLiteral("colours of colour space %1 are not read").arg(model));
    }
}

// Sequential form: the model ("c"), then its components as one group of
// floats, or for a named colour the catalog, the name and the colour ("@@@").
Ref<Object> decodeArchivedColor(ArchiveDecoder& d)
{
    if (d.allowsKeyedCoding())
        return decodeKeyedColor(d);
    const int model = d.decodeChar();
    if (const size_t count = componentCountForModel(model)) {
        // The components were stored as one group, so they must be asked for in one call with the
        // full encoding, "ffff" for model 1 or "ff" for model 3. Separate calls of decodeFloat
        // would ask for a different encoding. Alpha is part of the group and is not filled in
        // here.
        std::vector<ArchivedValue> values = d.decodeValuesOfObjCTypes(QByteArray(qsizetype(count), 'f'));
        std::vector<double> components;
        for (const auto& v : values)
            components.push_back(v.real);
        return make<ArchivedColor>(ArchivedColor::Model(model), std::move(components));
    }
    if (model == int(ArchivedColor::Model::Named)) {
        std::vector<ArchivedValue> values = d.decodeValuesOfObjCTypes("@@@");
        return make<ArchivedColor>(ArchivedColor::Model::Named, std::vector<double>{}, stringValue(values[0].object.get()),
                                   stringValue(values[1].object.get()), dynamicCast<ArchivedColor>(values[2].object));
    }
    d.fail(ArchiveErrorCode::Unsupported, QStringLiteral("colours of model %1 are not read").arg(model));
}

// --- fonts and images ------------------------------------------------------

Ref<Object> decodeArchivedFont(ArchiveDecoder& d)
{
    if (d.allowsKeyedCoding())
        return make<ArchivedFont>(stringValue(d.decodeObjectForKey(QStringLiteral("NSName"))),
                                  d.decodeDoubleForKey(QStringLiteral("NSSize")));
    // The name and the size; what follows (matrix and flags) is of no use here.
    const QString name = stringValue(d.decodeObject());
    // The size follows the name in the stream, so the two are read in separate statements. The
    // keyed branch above can take both as arguments, because keys do not depend on order.
    const float size = d.decodeFloat();
    d.skipRemainingValues();
    return make<ArchivedFont>(name, size);
}

// An image keeps its representations; the first whose bytes are a file of
// a known format stands for it. An image with none reads as nil.
Ref<Object> decodeArchivedImage(ArchiveDecoder& d)
{
    // Asks for raw buffers, nested ones included, so the classes of the representations need not
    // be in the caller's list. The order of the buffers decides which recognised file is used.
    for (const QByteArray& bytes : d.collectRemainingBytes()) {
        const QString extension = ArchivedImage::extensionForImageBytes(bytes);
        if (!extension.isEmpty())
            return make<ArchivedImage>(bytes, extension);
    }
    return nullptr;
}

// --- print settings --------------------------------------------------------

Ref<Object> decodeArchivedPrintInfo(ArchiveDecoder& d)
{
    Ref<Object> attributes = d.allowsKeyedCoding() ? d.decodeObjectForKey(QStringLiteral("NSAttributes")) : d.decodeObject();
    // The dictionary stands for the print settings as a whole: it is what the caller receives,
    // with no object of its own for the class. Without it there is nothing to answer, hence the
    // failure.
    if (!dynamic_cast<Dictionary*>(attributes.get()))
        failArchivedClass(d, QStringLiteral("print settings without their attributes"));
    d.skipRemainingValues();
    return attributes;
}

Ref<Object> decodeArchivedPrinter(ArchiveDecoder& d)
{
    d.skipRemainingValues();
    // The null object and not nullptr: a printer stored as a dictionary's value would otherwise
    // read as nil, and the whole dictionary would be refused.
    return Null::null();
}

// --- file wrappers -------------------------------------------------------------

// A child's name must stay inside its folder when the package is written.
bool isArchivedChildName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'));
}

Ref<Object> decodeArchivedFileWrapper(ArchiveDecoder& d)
{
    const bool keyed = d.allowsKeyedCoding();
    // In the sequential form the order of calls is the format: name, folder flag, then children or
    // contents. The keyed form reads the same three by name. The name may be nil, and the wrapper
    // then gets no preferred filename.
    Ref<Object> name = keyed ? d.decodeObjectForKey(QStringLiteral("preferredFilename")) : d.decodeObject();
    if (name && !dynamic_cast<String*>(name.get()))
        failArchivedClass(d, QStringLiteral("a file wrapper's name is not a string"));
    const bool isDirectory = keyed ? d.decodeBoolForKey(QStringLiteral("isDirectory")) : d.decodeChar() != 0;
    Ref<FileWrapper> wrapper;
    if (isDirectory) {
        Ref<Object> children = keyed ? d.decodeObjectForKey(QStringLiteral("children")) : d.decodeObject();
        auto* dictionary = dynamic_cast<Dictionary*>(children.get());
        if (!dictionary)
            failArchivedClass(d, QStringLiteral("a folder without its children"));
        std::map<QString, Ref<FileWrapper>> files;
        for (const auto& entry : *dictionary) {
            auto* childName = dynamic_cast<String*>(entry.key.get());
            auto child = dynamicCast<FileWrapper>(entry.value);
            // Children are file wrappers read by this same decoder, so folders nest. One bad
            // entry, whether a key that is not a string, a name with a slash or a value of another
            // class, fails the whole folder; it is not left out.
            if (!childName || !isArchivedChildName(childName->value()) || !child)
                failArchivedClass(d, QStringLiteral("a folder holds something that is not a file wrapper under a plain name"));
            files[childName->value()] = child;
        }
        wrapper = FileWrapper::directoryWithFileWrappers(files);
    } else {
        Ref<Object> contents = keyed ? d.decodeObjectForKey(QStringLiteral("contents")) : d.decodeObject();
        auto* bytes = dynamic_cast<Data*>(contents.get());
        if (!bytes)
            failArchivedClass(d, QStringLiteral("a file without its contents"));
        wrapper = FileWrapper::regularFileWithContents(bytes->bytes());
    }
    if (name)
        wrapper->setPreferredFilename(stringValue(name.get()));
    return wrapper;
}

} // namespace

ArchiveClassList ArchiveClassList::fileWrappers()
{
    // add answers a reference into the temporary list that values() returned. Returning by value
    // copies the list before that temporary ends; a reference as the return type would dangle.
    return values().add(ArchivedFileWrapperClassName, decodeArchivedFileWrapper);
}

ArchiveClassList ArchiveClassList::values()
{
    ArchiveClassList list;
    // The names are matched exactly as the archive stores them, and a class absent from the
    // caller's list has no decoder.
    list.add(QStringLiteral("NSString"), decodeArchivedString)
        .add(QStringLiteral("NSMutableString"), decodeArchivedString)
        .add(QStringLiteral("NSNumber"), decodeArchivedValue)
        .add(QStringLiteral("NSValue"), decodeArchivedValue)
        .add(QStringLiteral("NSData"), decodeArchivedData)
        .add(QStringLiteral("NSMutableData"), decodeArchivedData)
        .add(QStringLiteral("NSArray"), decodeArchivedArray)
        .add(QStringLiteral("NSMutableArray"), decodeArchivedMutableArray)
        .add(QStringLiteral("NSSet"), decodeArchivedSet)
        .add(QStringLiteral("NSMutableSet"), decodeArchivedSet)
        .add(QStringLiteral("NSDictionary"), decodeArchivedDictionary)
        .add(QStringLiteral("NSMutableDictionary"), decodeArchivedMutableDictionary)
        .add(QStringLiteral("NSNull"), decodeArchivedNull);
    return list;
}

ArchiveClassList ArchiveClassList::text()
{
    ArchiveClassList list = values();
    list.add(QStringLiteral("NSAttributedString"), decodeArchivedAttributedString)
        .add(QStringLiteral("NSMutableAttributedString"), decodeArchivedMutableAttributedString);
    return list;
}

ArchiveClassList ArchiveClassList::colors()
{
    return values().add(QStringLiteral("NSColor"), decodeArchivedColor);
}

ArchiveClassList ArchiveClassList::fonts()
{
    return values().add(QStringLiteral("NSFont"), decodeArchivedFont);
}

ArchiveClassList ArchiveClassList::images()
{
    return values().add(QStringLiteral("NSImage"), decodeArchivedImage);
}

ArchiveClassList ArchiveClassList::printInfo()
{
    // The printer is listed beside the settings because their attributes may refer to one.
    // values() supplies the dictionary decoder that the settings themselves depend on.
    return values().add(QStringLiteral("NSPrintInfo"), decodeArchivedPrintInfo).add(QStringLiteral("NSPrinter"), decodeArchivedPrinter);
}

} // namespace pf
