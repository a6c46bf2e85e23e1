/*
 * Turns a keyed archive, a binary property list holding a flat table of objects that refer to each
 * other by number, back into an object graph. The entry point parses the list, checks its outer
 * keys and hands the root reference to a decoder that lives for that one read. The decoder makes
 * an object when a reference to it is first followed: it picks a class the caller lists, pushes a
 * frame for the stored dictionary and runs that class's decoding function, which calls back for
 * its values by key and so reaches further references. Results are kept by object number, so
 * shared references yield one object, and cycles and excessive nesting end the read with an error.
 */
#include "pf/KeyedArchiveReader.h"

#include "pf/Array.h"
#include "pf/BinaryPropertyList.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QSet>

#include <limits>

namespace pf {

namespace {

const QString kKeyedArchiverName = QStringLiteral("NSKeyedArchiver");

class KeyedArchiveDecoder final : public ArchiveDecoder {
public:
    // The counts are taken from objects_, not from the parameter, which has been moved from by
    // then; objects_ must therefore stay declared before made_ and states_.
    KeyedArchiveDecoder(Ref<Array> objects, const ArchiveClassList& classes)
        : objects_(std::move(objects)), classes_(classes), made_(objects_->count()), states_(objects_->count(), State::Unread)
    {
    }

    Ref<Object> objectForReference(const Object* reference);

    bool allowsKeyedCoding() const override { return true; }
    QString currentClassName() const override { return frames_.empty() ? QString() : frames_.back().className; }
    // Gives NotFound for whatever class is asked, since no version is looked up in the archive.
    int64_t versionForClassName(const QString&) override { return int64_t(NotFound); }

    std::vector<ArchivedValue> decodeValuesOfObjCTypes(const QByteArray& types) override;
    Ref<Object> decodeObject() override { return decodeObjectForKey(nextUnkeyedKey()); }
    QByteArray decodeDataObject() override;
    Point decodePoint() override;
    Size decodeSize() override;
    Rect decodeRect() override;
    // Nothing to do: values are looked up by key, so unread ones do not stand in the way of later
    // ones.
    void skipRemainingValues() override {}
    // Uses up one "$n" key so that the next unkeyed read gets the value after it; the skipped
    // value is not looked at or checked.
    void skipObject() override { nextUnkeyedKey(); }
    std::vector<QByteArray> collectRemainingBytes() override;
    std::vector<Ref<Object>> decodeArrayOfObjectsForKey(const QString& key) override;

    bool containsValueForKey(const QString& key) override { return valueForKey(key) != nullptr; }
    Ref<Object> decodeObjectForKey(const QString& key) override;
    bool decodeBoolForKey(const QString& key) override;
    int32_t decodeInt32ForKey(const QString& key) override;
    int64_t decodeInt64ForKey(const QString& key) override;
    float decodeFloatForKey(const QString& key) override { return float(decodeDoubleForKey(key)); }
    double decodeDoubleForKey(const QString& key) override;
    QByteArray decodeBytesForKey(const QString& key) override;

private:
    // Kept apart from made_ because null is a valid result: an object that reads as nil is Made
    // with a null entry.
    enum class State : uint8_t { Unread, Reading, Made };
    struct Frame {
        // Borrowed from the object table, which objects_ keeps alive while the decoder exists.
        const Dictionary* values;
        QString className;
        // Counted per object, so a nested object starts at "$0" again and leaves the outer
        // object's position alone.
        int unkeyedCount = 0;
    };

    // Looks in the innermost object being decoded. Null means that the key is absent, which the
    // typed readers turn into 0, false, nil or an empty result, whereas a value of the wrong kind
    // is a failure.
    Object* valueForKey(const QString& key) const;
    std::vector<double> geometryNumbers(int count);
    // What a walk of stored values has entered: objects by reference number,
    // containers by identity (a property list may hold one list in many
    // places, and walking it once per path would grow with the paths).
    struct Visited {
        QSet<uint64_t> references;
        // Addresses can serve as identities because the object table keeps the containers alive
        // during the walk.
        QSet<const Object*> containers;
    };
    void collectBytes(const Object* value, std::vector<QByteArray>& out, Visited& visited, int depth);
    static bool enterContainer(const Object* container, Visited& visited);
    Number* numberForKey(const QString& key);
    QString nextUnkeyedKey();
    QString chooseClass(const Dictionary* object, uint64_t index);
    Ref<Object> makeObject(uint64_t index);

    Ref<Array> objects_;
    // A reference to the caller's list, which has to outlive the decoder.
    const ArchiveClassList& classes_;
    std::vector<Ref<Object>> made_;
    std::vector<State> states_;
    // The objects whose decoding functions are running, innermost last.
    std::vector<Frame> frames_;
    // The number of objects being made at this moment, not the total made; following a reference
    // to a finished object does not raise it.
    int depth_ = 0;
};

Object* KeyedArchiveDecoder::valueForKey(const QString& key) const
{
    if (frames_.empty())
        fail(ArchiveErrorCode::Unsupported, QStringLiteral("a value by key was asked for outside an object"));
    return frames_.back().values->objectForKey(key);
}

Number* KeyedArchiveDecoder::numberForKey(const QString& key)
{
    Object* value = valueForKey(key);
    if (!value)
        return nullptr;
    auto* number = dynamic_cast<Number*>(value);
    if (!number)
        fail(ArchiveErrorCode::TypeMismatch, QStringLiteral("the value under \"%1\" is not a number").arg(key));
    return number;
}

// Values written without a key are stored under "$0", "$1", … in the order written.
QString KeyedArchiveDecoder::nextUnkeyedKey()
{
    if (frames_.empty())
        fail(ArchiveErrorCode::Unsupported, QStringLiteral("a value was asked for outside an object"));
    return QStringLiteral("$%1").arg(frames_.back().unkeyedCount++);
}

// Makes the object on the first call for its number and returns the stored result afterwards. The
// checks below rely on fail not returning, as the index is used right after them.
Ref<Object> KeyedArchiveDecoder::objectForReference(const Object* reference)
{
    auto* uid = dynamic_cast<const PropertyListUID*>(reference);
    if (!uid)
        fail(ArchiveErrorCode::Malformed, QStringLiteral("an object reference that is not a UID"));
    const uint64_t index = uid->value();
    if (index >= objects_->count())
        fail(ArchiveErrorCode::Malformed, QStringLiteral("a reference to object %1 of %2").arg(index).arg(objects_->count()));
    switch (states_[size_t(index)]) {
    case State::Made:
        return made_[size_t(index)];
    case State::Reading:
        // If object 3 holds 5 and 5 refers back to 3, the second request for 3 arrives here,
        // because 3 is still being made. Without this state the two would call each other until
        // the depth limit.
        fail(ArchiveErrorCode::Cyclic, QStringLiteral("object %1 refers to itself while it is read").arg(index));
    case State::Unread:
        break;
    }
    if (++depth_ > ArchiveMaximumDepth)
        fail(ArchiveErrorCode::TooDeep, QStringLiteral("objects nest more than %1 levels deep").arg(ArchiveMaximumDepth));
    // Has to be set before makeObject, whose decoding function may ask for this same number again.
    states_[size_t(index)] = State::Reading;
    made_[size_t(index)] = makeObject(index);
    states_[size_t(index)] = State::Made;
    --depth_;
    return made_[size_t(index)];
}

// The first of the class and its superclasses that the caller lists.
QString KeyedArchiveDecoder::chooseClass(const Dictionary* object, uint64_t index)
{
    // "$class" is itself a reference into the object table, to a dictionary that describes the
    // class.
    auto* classReference = object->objectForKey(QStringLiteral("$class"));
    auto* uid = dynamic_cast<PropertyListUID*>(classReference);
    if (!uid || uid->value() >= objects_->count())
        fail(ArchiveErrorCode::Malformed, QStringLiteral("object %1 has no class").arg(index));
    auto* description = dynamic_cast<Dictionary*>(objects_->objectAtIndex(size_t(uid->value())));
    auto* className = description ? dynamic_cast<String*>(description->objectForKey(QStringLiteral("$classname"))) : nullptr;
    if (!className)
        fail(ArchiveErrorCode::Malformed, QStringLiteral("the class of object %1 has no name").arg(index));
    // When the "$classes" array is there, it alone decides, in its stored order: with A, B, C
    // stored and B and C listed by the caller, the object is decoded as B. The plain "$classname"
    // is tried when there is no such array, and otherwise just names the class in the error.
    if (auto* chain = dynamic_cast<Array*>(description->objectForKey(QStringLiteral("$classes")))) {
        for (size_t i = 0; i < chain->count(); ++i) {
            auto* name = dynamic_cast<String*>(chain->objectAtIndex(i));
            if (name && classes_.decoderFor(name->value()))
                return name->value();
        }
    } else if (classes_.decoderFor(className->value())) {
        return className->value();
    }
    fail(ArchiveErrorCode::ClassNotAllowed,
         QStringLiteral("the archive holds an object of class \"%1\", which is not read here").arg(className->value()));
}

// Strings, numbers and data in the table are returned as they are, and the string "$null" stands
// for nil. Anything else has to be a dictionary with a class; an array standing directly in the
// table is refused.
Ref<Object> KeyedArchiveDecoder::makeObject(uint64_t index)
{
    Object* stored = objects_->objectAtIndex(size_t(index));
    if (auto* s = dynamic_cast<String*>(stored))
        return s->value() == QLatin1String("$null") ? nullptr : Ref<Object>(s);
    if (dynamic_cast<Number*>(stored) || dynamic_cast<Data*>(stored))
        return stored;
    auto* values = dynamic_cast<Dictionary*>(stored);
    if (!values)
        fail(ArchiveErrorCode::Malformed, QStringLiteral("object %1 is neither a value nor an object with a class").arg(index));
    const QString className = chooseClass(values, index);
    // From here until the pop, reads by key go to this object's dictionary.
    frames_.push_back({values, className});
    // The decoding function may follow references and push more frames, which can move the
    // vector's contents, so no reference to a Frame may be held across this call.
    Ref<Object> object = classes_.decoderFor(className)(*this);
    frames_.pop_back();
    return object;
}

// Nil results both from an absent key and from a reference to "$null"; a caller that must tell
// them apart can ask containsValueForKey.
Ref<Object> KeyedArchiveDecoder::decodeObjectForKey(const QString& key)
{
    Object* value = valueForKey(key);
    if (!value)
        return nullptr;
    if (dynamic_cast<PropertyListUID*>(value))
        return objectForReference(value);
    return value;   // a value stored in place
}

bool KeyedArchiveDecoder::decodeBoolForKey(const QString& key)
{
    Number* n = numberForKey(key);
    return n && n->boolValue();
}

// Reads through the 64-bit path and refuses what does not fit instead of cutting it off:
// 2147483648 fails, and a stored 3.7 gives 3.
int32_t KeyedArchiveDecoder::decodeInt32ForKey(const QString& key)
{
    const int64_t v = decodeInt64ForKey(key);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        fail(ArchiveErrorCode::TypeMismatch, QStringLiteral("the value %1 under \"%2\" does not fit 32 bits").arg(v).arg(key));
    return int32_t(v);
}

int64_t KeyedArchiveDecoder::decodeInt64ForKey(const QString& key)
{
    Number* n = numberForKey(key);
    if (!n)
        return 0;
    if (n->isFloatingPoint()) {
        const double d = n->doubleValue();
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too. The bounds lie just inside the 64-bit limits of about 9.22e18, so the cast below is
        // well defined; it drops the fraction, making -2.7 into -2.
        if (!(d >= -9.2e18 && d <= 9.2e18))
            fail(ArchiveErrorCode::TypeMismatch, QStringLiteral("the value under \"%1\" does not fit 64 bits").arg(key));
        return int64_t(d);
    }
    return n->longLongValue();
}

double KeyedArchiveDecoder::decodeDoubleForKey(const QString& key)
{
    Number* n = numberForKey(key);
    return n ? n->doubleValue() : 0.0;
}

QByteArray KeyedArchiveDecoder::decodeBytesForKey(const QString& key)
{
    Object* value = valueForKey(key);
    if (!value)
        return {};
    // The data may be stored in place or by reference. A reference to "$null" resolves to null and
    // fails the type check below, unlike an absent key, which gives empty bytes.
    Ref<Object> resolved = dynamic_cast<PropertyListUID*>(value) ? objectForReference(value) : Ref<Object>(value);
    auto* data = dynamic_cast<Data*>(resolved.get());
    if (!data)
        fail(ArchiveErrorCode::TypeMismatch, QStringLiteral("the value under \"%1\" is not data").arg(key));
    return data->bytes();
}

QByteArray KeyedArchiveDecoder::decodeDataObject() { return decodeBytesForKey(nextUnkeyedKey()); }

std::vector<Ref<Object>> KeyedArchiveDecoder::decodeArrayOfObjectsForKey(const QString& key)
{
    std::vector<Ref<Object>> out;
    Object* value = valueForKey(key);
    if (!value)
        return out;
    auto* references = dynamic_cast<Array*>(value);
    if (!references)
        fail(ArchiveErrorCode::TypeMismatch, QStringLiteral("the value under \"%1\" is not an array of references").arg(key));
    for (size_t i = 0; i < references->count(); ++i) {
        // Elements must be references, so a value stored in place in the array fails here. An
        // object listed twice appears twice in the result as the same object.
        Ref<Object> element = objectForReference(references->objectAtIndex(i));
        if (!element)
            fail(ArchiveErrorCode::Malformed, QStringLiteral("the array under \"%1\" holds nil").arg(key));
        out.push_back(std::move(element));
    }
    return out;
}

// Geometry written without a key is text such as "{1, 2}" or "{{1, 2}, {3, 4}}".
std::vector<double> KeyedArchiveDecoder::geometryNumbers(int count)
{
    const QString key = nextUnkeyedKey();
    Ref<Object> text = decodeObjectForKey(key);
    std::vector<double> numbers = numbersInGeometryText(stringValue(text.get()));
    // The exact count is what lets the callers index the result without checks of their own.
    if (int(numbers.size()) != count)
        fail(ArchiveErrorCode::TypeMismatch, QStringLiteral("the value under \"%1\" is not geometry of %2 numbers").arg(key).arg(count));
    return numbers;
}

Point KeyedArchiveDecoder::decodePoint()
{
    const auto n = geometryNumbers(2);
    return {n[0], n[1]};
}

Size KeyedArchiveDecoder::decodeSize()
{
    const auto n = geometryNumbers(2);
    return {n[0], n[1]};
}

Rect KeyedArchiveDecoder::decodeRect()
{
    // Origin first, then size: "{{1, 2}, {3, 4}}" has its origin at 1, 2, a width of 3 and a
    // height of 4.
    const auto n = geometryNumbers(4);
    return {{n[0], n[1]}, {n[2], n[3]}};
}

// The data found under the current object's keys, following references into
// the objects it holds without making them (each stored object and each
// container is visited once).
std::vector<QByteArray> KeyedArchiveDecoder::collectRemainingBytes()
{
    std::vector<QByteArray> out;
    Visited visited;
    // Starts from the whole dictionary, so data under keys that were already decoded is included.
    // Outside an object the result is empty rather than a failure.
    if (!frames_.empty())
        collectBytes(frames_.back().values, out, visited, 0);
    return out;
}

void KeyedArchiveDecoder::collectBytes(const Object* value, std::vector<QByteArray>& out, Visited& visited, int depth)
{
    // Each reference followed and each container entered counts as one level, separately from
    // depth_, because no objects are made here.
    if (depth > ArchiveMaximumDepth)
        fail(ArchiveErrorCode::TooDeep, QStringLiteral("objects nest more than %1 levels deep").arg(ArchiveMaximumDepth));
    if (auto* uid = dynamic_cast<const PropertyListUID*>(value)) {
        // A number outside the table is passed over here, where objectForReference would fail.
        if (uid->value() >= objects_->count() || visited.references.contains(uid->value()))
            return;
        // Recorded before descending, so a cycle ends: going from 4 to 7 and back to 4 finds 4
        // already present and returns.
        visited.references.insert(uid->value());
        collectBytes(objects_->objectAtIndex(size_t(uid->value())), out, visited, depth + 1);
    } else if (auto* data = dynamic_cast<const Data*>(value)) {
        // Data itself is not tracked, so one that is stored in place in two containers is added
        // twice.
        out.push_back(data->bytes());
    } else if (auto* array = dynamic_cast<const Array*>(value)) {
        if (!enterContainer(array, visited))
            return;
        for (size_t i = 0; i < array->count(); ++i)
            collectBytes(array->objectAtIndex(i), out, visited, depth + 1);
    } else if (auto* dictionary = dynamic_cast<const Dictionary*>(value)) {
        if (!enterContainer(dictionary, visited))
            return;
        for (const auto& entry : *dictionary)
            if (stringValue(entry.key.get()) != QLatin1String("$class"))
                collectBytes(entry.value.get(), out, visited, depth + 1);
    }
}

// False when the walk has been inside the container already.
bool KeyedArchiveDecoder::enterContainer(const Object* container, Visited& visited)
{
    if (visited.containers.contains(container))
        return false;
    visited.containers.insert(container);
    return true;
}

// Each character of the type string is one value and uses up one unkeyed key: for "i@" in a fresh
// object, "$0" is read as an integer and "$1" as an object. An absent key gives 0 or nil, while an
// unsupported character fails the whole call, with no partial result.
std::vector<ArchivedValue> KeyedArchiveDecoder::decodeValuesOfObjCTypes(const QByteArray& types)
{
    std::vector<ArchivedValue> values;
    for (char code : types) {
        ArchivedValue v;
        v.type = code;
        const QString key = nextUnkeyedKey();
        switch (code) {
        case 'c': case 'C': case 's': case 'S': case 'i': case 'I': case 'l': case 'L': case 'q': case 'Q':
            v.integer = decodeInt64ForKey(key);
            // The same 64 bits seen as unsigned, so -1 becomes 18446744073709551615.
            v.unsignedInteger = uint64_t(v.integer);
            break;
        case 'f': case 'd':
            v.real = decodeDoubleForKey(key);
            break;
        case '@':
            v.object = decodeObjectForKey(key);
            v.isNil = !v.object;
            break;
        default:
            fail(ArchiveErrorCode::Unsupported, QStringLiteral("values of type \"%1\" are not read from keyed archives").arg(QString::fromLatin1(types)));
        }
        values.push_back(std::move(v));
    }
    return values;
}

Ref<Object> readKeyedArchive(const QByteArray& bytes, const ArchiveClassList& classes, const QString& rootKey)
{
    Ref<Error> plistError;
    Ref<Object> plist = readBinaryPropertyList(bytes, &plistError);
    // The cast relies on the property list reader numbering its errors as ArchiveErrorCode does.
    if (!plist)
        throw ArchiveException(ArchiveErrorCode(plistError->code()), plistError->localizedDescription());
    // A list whose outermost value is not a dictionary leaves archiver null and is refused by the
    // same test as a wrong archiver name.
    auto* top = dynamic_cast<Dictionary*>(plist.get());
    auto* archiver = top ? dynamic_cast<String*>(top->objectForKey(QStringLiteral("$archiver"))) : nullptr;
    if (!archiver || archiver->value() != kKeyedArchiverName)
        throw ArchiveException(ArchiveErrorCode::Malformed, QStringLiteral("The data is not a keyed archive."));
    auto* objects = dynamic_cast<Array*>(top->objectForKey(QStringLiteral("$objects")));
    auto* roots = dynamic_cast<Dictionary*>(top->objectForKey(QStringLiteral("$top")));
    if (!objects || !roots)
        throw ArchiveException(ArchiveErrorCode::Malformed, QStringLiteral("The keyed archive has no \"$objects\" or \"$top\"."));
    Object* root = roots->objectForKey(rootKey);
    if (!root)
        throw ArchiveException(ArchiveErrorCode::Malformed, QStringLiteral("The keyed archive has no root \"%1\".").arg(rootKey));
    // The decoder shares ownership of the object table but merely refers to classes, which is
    // enough as it does not outlive this call.
    KeyedArchiveDecoder decoder(objects, classes);
    // The root takes the same path as any other reference: one stored in place is refused as
    // malformed, and one that points at "$null" gives null.
    return decoder.objectForReference(root);
}

} // namespace

Ref<Object> unarchiveKeyedArchive(const QByteArray& bytes, const ArchiveClassList& classes, Ref<Error>* outError,
                                  const QString& rootKey)
{
    // The read is passed as a function so that exceptions thrown at any depth of decoding come up
    // through readArchiveReportingFailure, which is given outError.
    return readArchiveReportingFailure([&] { return readKeyedArchive(bytes, classes, rootKey); }, outError);
}

} // namespace pf
