// Reads arbitrary bytes as a sequential archive (typed stream) with every
// value class the platform reads, and a class of its own that asks for
// values of each kind, versions, geometry and skipping. A run answers an
// object, none (a stored nil), or an error; never an object and an error.

#include "fuzz/ArchiveFuzzClasses.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Error.h"
#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/SequentialArchiveReader.h"

#include <QByteArray>

#include <cstdlib>

namespace {

pf::Ref<pf::Object> decodeTypedStreamFuzzStyle(pf::ArchiveDecoder& d)
{
    auto out = pf::MutableArray::create();
    if (d.versionForClassName(QStringLiteral("VXFuzzStyle")) > 0) {
        std::vector<pf::ArchivedValue> values = d.decodeValuesOfObjCTypes("ic*");
        out->addObject(pf::numLongLong(values[0].integer + values[1].integer + values[2].bytes.size()));
        out->addObject(pf::numDouble(d.decodePoint().x + d.decodeRect().size.height));
    }
    if (pf::Ref<pf::Object> o = d.decodeObject())
        out->addObject(o);
    out->addObject(pf::numLongLong(d.decodeDataObject().size()));
    d.skipRemainingValues();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const pf::ArchiveClassList classes = archiveFuzzClasses(decodeTypedStreamFuzzStyle);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Object> root = pf::unarchiveSequentialArchive(bytes, classes, &error);
    if (root && error)
        std::abort();
    return 0;
}
