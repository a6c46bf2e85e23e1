/*
 * Flattens a graph of objects into one table and serializes that table as a binary property list.
 * Asking for an object's UID writes the object on first use, and describing a container asks for
 * the UIDs of its members, so the two steps recurse depth first through the graph. The table, the
 * UIDs and the nesting state belong to one writer, which serves a single archive: a failure throws
 * out of the recursion without restoring them, and the entry point turns it into an error.
 */
#include "pf/KeyedArchiveWriter.h"

#include "pf/Array.h"
#include "pf/BinaryPropertyList.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"
#include "pf/Value.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace pf {

namespace {

const QString kKeyedWriterArchiverName = QStringLiteral("NSKeyedArchiver");
constexpr int64_t kKeyedWriterArchiveVersion = 100000;

// Seventeen significant digits let a double read back as exactly the same value; 0.1 becomes
// 0.10000000000000001, while 100 stays "100".
QString geometryNumberText(double v) { return QString::number(v, 'g', 17); }

QString pointText(double x, double y) { return QStringLiteral("{%1, %2}").arg(geometryNumberText(x), geometryNumberText(y)); }

class KeyedArchiveWriter {
public:
    // Takes index 0 before anything else, because `reference` answers UID 0 for nil; the first
    // real object therefore gets UID 1.
    KeyedArchiveWriter() { objects_.push_back(str(QStringLiteral("$null"))); }
    QByteArray write(const Object* root);

private:
    using Entries = std::vector<std::pair<QString, Ref<Object>>>;

    // The reason is set in the middle of a sentence, so it is written as a clause without capital
    // or full stop.
    [[noreturn]] static void fail(ArchiveErrorCode code, const QString& reason)
    {
        throw ArchiveException(code, QStringLiteral("The keyed archive cannot be written: %1.").arg(reason));
    }
    Ref<Object> reference(const Object* o);
    Ref<Object> references(const std::vector<const Object*>& members);
    uint64_t classUID(const QStringList& chain);
    void describe(const Object* o, Entries& entries, QStringList& chain);
    void describeFileWrapper(const FileWrapper& wrapper, Entries& entries);

    // Objects made while writing live as long as the writer, so that no later
    // object can take an address the table of written objects knows.
    Object* keep(Ref<Object> o)
    {
        madeHere_.push_back(o);
        return o.get();
    }

    // The index of an entry is its UID, so entries are only appended or filled in place, never
    // removed or reordered.
    std::vector<Ref<Object>> objects_;
    std::vector<Ref<Object>> madeHere_;
    // Keyed by address, not by equality: two equal strings that are separate objects take two
    // places. A container enters only once it is completely written.
    QHash<const Object*, uint64_t> uids_;
    QHash<QString, uint64_t> classes_;
    // The containers whose members are being written now, that is, the path from the root to the
    // current object.
    QSet<const Object*> open_;
    int depth_ = 0;
};

// The UID of the object, writing it first when it was not written yet.
Ref<Object> KeyedArchiveWriter::reference(const Object* o)
{
    // A nil root or member becomes a reference to "$null", so member lists keep their positions.
    if (!o)
        return make<PropertyListUID>(0);
    auto known = uids_.constFind(o);
    if (known != uids_.constEnd())
        return make<PropertyListUID>(*known);
    // Finished objects were answered above, so this meets only an ancestor of itself. An array
    // holding the same child twice is no cycle: the second time the child is found in `uids_`.
    if (open_.contains(o))
        fail(ArchiveErrorCode::Cyclic, QStringLiteral("an object holds itself"));
    // These go into the table as they are, with no "$class" dictionary; having no members to
    // follow, they do not count towards the depth.
    if (dynamic_cast<const String*>(o) || dynamic_cast<const Number*>(o) || dynamic_cast<const Data*>(o)) {
        const uint64_t uid = objects_.size();
        objects_.emplace_back(const_cast<Object*>(o));
        uids_.insert(o, uid);
        return make<PropertyListUID>(uid);
    }
    if (++depth_ > ArchiveMaximumDepth)
        fail(ArchiveErrorCode::TooDeep, QStringLiteral("objects nest more than %1 levels deep").arg(ArchiveMaximumDepth));
    open_.insert(o);
    // A container gets a lower UID than its members. For an array of one string as root: the array
    // is 1, the string 2, the class description 3.
    const uint64_t uid = objects_.size();
    objects_.emplace_back();   // the place is taken before the members are written
    Entries entries;
    QStringList chain;
    describe(o, entries, chain);
    auto values = MutableDictionary::create();
    for (auto& [key, value] : entries)
        values->setObjectForKey(value, str(key));
    // On first use this appends the class description, after the members have taken their places.
    values->setObjectForKey(make<PropertyListUID>(classUID(chain)), str(QStringLiteral("$class")));
    // Filled in by index, since writing the members has grown the vector and may have moved its
    // storage.
    objects_[size_t(uid)] = values;
    open_.remove(o);
    --depth_;
    uids_.insert(o, uid);
    return make<PropertyListUID>(uid);
}

// The list of UIDs stands directly in its holder's dictionary and takes no place in the table.
// Order and repeated members are kept.
Ref<Object> KeyedArchiveWriter::references(const std::vector<const Object*>& members)
{
    auto uids = MutableArray::create();
    for (const Object* member : members)
        uids->addObject(reference(member));
    return uids;
}

// `chain` must not be empty and runs from the most specific class to the root. Descriptions are
// shared by the first name, so mutable and immutable arrays get one each.
uint64_t KeyedArchiveWriter::classUID(const QStringList& chain)
{
    auto known = classes_.constFind(chain.front());
    if (known != classes_.constEnd())
        return *known;
    auto names = MutableArray::create();
    for (const QString& name : chain)
        names->addObject(str(name));
    auto description = MutableDictionary::create();
    description->setObjectForKey(str(chain.front()), str(QStringLiteral("$classname")));
    description->setObjectForKey(names, str(QStringLiteral("$classes")));
    const uint64_t uid = objects_.size();
    objects_.push_back(description);
    classes_.insert(chain.front(), uid);
    return uid;
}

void KeyedArchiveWriter::describe(const Object* o, Entries& entries, QStringList& chain)
{
    const QString root = QStringLiteral("NSObject");
    if (auto* dictionary = dynamic_cast<const Dictionary*>(o)) {
        // Both lists are filled in one pass, so the key and the value at the same position belong
        // together.
        std::vector<const Object*> keys, values;
        for (const auto& entry : *dictionary) {
            keys.push_back(entry.key.get());
            values.push_back(entry.value.get());
        }
        entries.emplace_back(QStringLiteral("NS.keys"), references(keys));
        entries.emplace_back(QStringLiteral("NS.objects"), references(values));
        chain = dynamic_cast<const MutableDictionary*>(o) ? QStringList{"NSMutableDictionary", "NSDictionary", root}
                                                          : QStringList{"NSDictionary", root};
    } else if (auto* array = dynamic_cast<const Array*>(o)) {
        std::vector<const Object*> members;
        for (size_t i = 0; i < array->count(); ++i)
            members.push_back(array->objectAtIndex(i));
        entries.emplace_back(QStringLiteral("NS.objects"), references(members));
        chain = dynamic_cast<const MutableArray*>(o) ? QStringList{"NSMutableArray", "NSArray", root} : QStringList{"NSArray", root};
    } else if (auto* set = dynamic_cast<const Set*>(o)) {
        std::vector<const Object*> members;
        for (const auto& member : *set)
            members.push_back(member.get());
        entries.emplace_back(QStringLiteral("NS.objects"), references(members));
        chain = dynamic_cast<const MutableSet*>(o) ? QStringList{"NSMutableSet", "NSSet", root} : QStringList{"NSSet", root};
    } else if (dynamic_cast<const Null*>(o)) {
        chain = QStringList{"NSNull", root};
    } else if (auto* value = dynamic_cast<const Value*>(o)) {
        // "NS.special" tells which kind of value follows and so under which key it stands. These
        // numbers and strings are held in the value's own dictionary, not in the table.
        if (value->holdsPoint()) {
            entries.emplace_back(QStringLiteral("NS.special"), num(1));
            entries.emplace_back(QStringLiteral("NS.pointval"), str(pointText(value->pointValue().x, value->pointValue().y)));
        } else if (value->holdsSize()) {
            entries.emplace_back(QStringLiteral("NS.special"), num(2));
            entries.emplace_back(QStringLiteral("NS.sizeval"), str(pointText(value->sizeValue().width, value->sizeValue().height)));
        } else if (value->holdsRect()) {
            const Rect r = value->rectValue();
            entries.emplace_back(QStringLiteral("NS.special"), num(3));
            // Nests two pairs: origin (1, 2) with size (3, 4) gives "{{1, 2}, {3, 4}}".
            entries.emplace_back(QStringLiteral("NS.rectval"), str(QStringLiteral("{%1, %2}").arg(pointText(r.origin.x, r.origin.y),
                                                                                                 pointText(r.size.width, r.size.height))));
        } else {
            const Range range = value->rangeValue();
            entries.emplace_back(QStringLiteral("NS.special"), num(4));
            entries.emplace_back(QStringLiteral("NS.rangeval.location"), numUnsigned(range.location));
            entries.emplace_back(QStringLiteral("NS.rangeval.length"), numUnsigned(range.length));
        }
        chain = QStringList{"NSValue", root};
    } else if (auto* wrapper = dynamic_cast<const FileWrapper*>(o)) {
        describeFileWrapper(*wrapper, entries);
        chain = QStringList{ArchivedFileWrapperClassName, root};
    } else {
        // One such object anywhere in the graph fails the whole archive; nothing is skipped.
        fail(ArchiveErrorCode::Unsupported, QStringLiteral("objects of class %1 are not written").arg(QString::fromLatin1(o->className())));
    }
}

void KeyedArchiveWriter::describeFileWrapper(const FileWrapper& wrapper, Entries& entries)
{
    // Objects made here must pass through `keep` before `reference`, which remembers them by
    // address.
    if (!wrapper.preferredFilename().isEmpty())
        entries.emplace_back(QStringLiteral("preferredFilename"), reference(keep(str(wrapper.preferredFilename()))));
    entries.emplace_back(QStringLiteral("isDirectory"), numBool(wrapper.isDirectory()));
    if (wrapper.isDirectory()) {
        auto children = MutableDictionary::create();
        for (const auto& [name, child] : wrapper.fileWrappers())
            children->setObjectForKey(child, str(name));
        // The children are written through the ordinary dictionary path, which comes back here for
        // each wrapper. A folder thus costs two levels of depth: the wrapper and its dictionary of
        // children.
        entries.emplace_back(QStringLiteral("children"), reference(keep(children)));
    } else {
        entries.emplace_back(QStringLiteral("contents"), reference(keep(data(wrapper.regularFileContents()))));
    }
}

QByteArray KeyedArchiveWriter::write(const Object* root)
{
    // The whole graph must be written before `objects_` is put under "$objects" below, or the
    // table would be incomplete.
    Ref<Object> rootUID = reference(root);
    auto top = MutableDictionary::create();
    top->setObjectForKey(numLongLong(kKeyedWriterArchiveVersion), str(QStringLiteral("$version")));
    top->setObjectForKey(str(kKeyedWriterArchiverName), str(QStringLiteral("$archiver")));
    top->setObjectForKey(Dictionary::withStringKeys({{QStringLiteral("root"), rootUID}}), str(QStringLiteral("$top")));
    top->setObjectForKey(Array::withVector(objects_), str(QStringLiteral("$objects")));
    Ref<Error> error;
    QByteArray bytes = writeBinaryPropertyList(top.get(), &error);
    // A failure of the serializer is rethrown with its own code and text, so the caller handles it
    // like a failure in the graph.
    if (bytes.isNull())
        throw ArchiveException(ArchiveErrorCode(error->code()), error->localizedDescription());
    return bytes;
}

} // namespace

QByteArray keyedArchiveWithRootObject(const Object* root, Ref<Error>* outError)
{
    try {
        return KeyedArchiveWriter().write(root);
    } catch (const ArchiveException& e) {
        // Only archive exceptions become an error; others pass through to the caller.
        setError(outError, e.error());
    }
    return {};
}

} // namespace pf
