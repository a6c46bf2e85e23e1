// Reads arbitrary bytes as a binary property list and as a keyed archive
// with every value class the platform reads, and a class of its own that
// asks for values by key and without one. A run answers an object, none
// (a nil root), or an error; never an object and an error.

#include "fuzz/ArchiveFuzzClasses.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Error.h"
#include "pf/Array.h"
#include "pf/BinaryPropertyList.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/Number.h"

#include <QByteArray>

#include <cstdlib>

namespace {

pf::Ref<pf::Object> decodeKeyedFuzzStyle(pf::ArchiveDecoder& d)
{
    auto out = pf::MutableArray::create();
    if (d.containsValueForKey(QStringLiteral("name")))
        out->addObject(d.decodeObjectForKey(QStringLiteral("name")));
    out->addObject(pf::numLongLong(d.decodeInt32ForKey(QStringLiteral("level")) + d.decodeInt64ForKey(QStringLiteral("count"))));
    out->addObject(pf::numDouble(d.decodeDoubleForKey(QStringLiteral("size")) + d.decodeFloatForKey(QStringLiteral("scale"))));
    out->addObject(pf::numBool(d.decodeBoolForKey(QStringLiteral("on"))));
    out->addObject(pf::numLongLong(d.decodeBytesForKey(QStringLiteral("bytes")).size()));
    for (const auto& member : d.decodeArrayOfObjectsForKey(QStringLiteral("members")))
        out->addObject(member);
    if (pf::Ref<pf::Object> o = d.decodeObject())
        out->addObject(o);
    out->addObject(pf::num(d.decodeInt()));
    out->addObject(pf::numLongLong(int64_t(d.collectRemainingBytes().size())));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const pf::ArchiveClassList classes = archiveFuzzClasses(decodeKeyedFuzzStyle);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    pf::Ref<pf::Error> plistError;
    pf::Ref<pf::Object> plist = pf::readBinaryPropertyList(bytes, &plistError);
    if (bool(plist) == bool(plistError))
        std::abort();
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Object> root = pf::unarchiveKeyedArchive(bytes, classes, &error);
    if (root && error)
        std::abort();
    return 0;
}
