// Reads arbitrary bytes with both readers of the older archives (sequential
// and keyed) and every class of attribute values, styles and style sets
// those archives held. A run answers an object, none, or an error; never an
// object and an error. Styles and style sets that were read are written in
// today's format, which must take whatever the older decoders made.

#include "OutsideLeaks.h"
#include "VXAttributeArchiveClasses.h"
#include "VXCharacterFontConcrete.h"
#include "VXStyle.h"
#include "VXStyleSet.h"
#include "VXTarsinDocumentFormat.h"
#include "VXTarsinXMLArchiver.h"
#include "VXUDB.h"

#include "pf/Dictionary.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/SequentialArchiveReader.h"

#include <QByteArray>

#include <cstdlib>

namespace {

const bool legacyValuesProgramReady = [] {
    VXUDB_Initialize();
    VXRegisterCharacterFontConcrete();
    VXTarsinDocumentFormat::registerShared();
    return true;
}();

void writeWhatWasRead(const pf::Object* root)
{
    if (auto* set = dynamic_cast<const VXStyleSet*>(root))
        set->styleSetFileWrapper();
    else if (dynamic_cast<const VXStyle*>(root))
        VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<VXTarsinXMLArchiver>(
            pf::Dictionary::withStringKeys({{QStringLiteral("style"), pf::Ref<pf::Object>(const_cast<pf::Object*>(root))}}).get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const pf::ArchiveClassList classes = VXStyleArchiveClasses();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool keyed : {false, true}) {
        pf::Ref<pf::Error> error;
        pf::Ref<pf::Object> root = keyed ? pf::unarchiveKeyedArchive(bytes, classes, &error)
                                         : pf::unarchiveSequentialArchive(bytes, classes, &error);
        if (root && error)
            std::abort();
        writeWhatWasRead(root.get());
    }
    return 0;
}
