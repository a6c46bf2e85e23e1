// Reads arbitrary bytes with both readers of the older archives (sequential
// and keyed) and every class those archives held in documents: attribute
// values, styles and style sets, notes and their streams, citations, the
// oldest autotitles and their setups, inline images, tables, page models,
// text models and the document's setup and info. A run answers an object, none, or an error; never an object and
// an error. What was read then goes where a document's reader sends it:
// styles, style sets, notes, citations, autotitles, setups, images, table
// cells, text models and the document's setup and info are written in
// today's format; texts run every step that brings the
// oldest texts up to today's model; page models give their frames and
// attributes.

#include "preview/startup/VXPreviewStartUp.h"
#include "fuzz/OutsideLeaks.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleSetup_legacy.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "document/legacy/VXDocumentArchiveClasses.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "document/legacy/VXPageModel.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/tables/VXTable.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTextCompatibility.h"
#include "structures/textmodel/VXTextModel.h"
#include "unicode/database/VXUDB.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/SequentialArchiveReader.h"

#include <QByteArray>

#include <cstdlib>

namespace {

// Notes are made through a class each program registers; this one adds nothing.
class LegacyFuzzNote : public VXNote {
public:
    LegacyFuzzNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) : VXNote(text, stream, runtimeID) {}
    static pf::Ref<VXNote> make(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
    {
        return pf::make<LegacyFuzzNote>(text, stream, runtimeID);
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

const bool legacyValuesProgramReady = [] {
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    VXNote::setConcreteSubclass(&LegacyFuzzNote::make);
    return true;
}();

void writeInTodaysFormat(const pf::Object* root)
{
    VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<VXTarsinXMLArchiver>(
        pf::Dictionary::withStringKeys({{QStringLiteral("v"), pf::Ref<pf::Object>(const_cast<pf::Object*>(root))}}).get());
}

void useWhatWasRead(const pf::Object* root)
{
    if (auto* set = dynamic_cast<const VXStyleSet*>(root)) {
        set->styleSetFileWrapper();
    } else if (dynamic_cast<const VXStyle*>(root) || dynamic_cast<const VXNote*>(root) ||
               dynamic_cast<const VXExternalCitation*>(root) || dynamic_cast<const VXAutotitle*>(root) ||
               dynamic_cast<const VXAutotitleSetup_legacy*>(root) || dynamic_cast<const VXInlineImage*>(root) ||
               dynamic_cast<const VXNoteStreamContainer*>(root) || dynamic_cast<const VXTextModel*>(root) ||
               dynamic_cast<const VXTarsinDocumentSetup*>(root) || dynamic_cast<const VXTarsinDocumentInfo*>(root)) {
        writeInTodaysFormat(root);
        if (auto* setup = dynamic_cast<const VXAutotitleSetup_legacy*>(root))
            setup->autotitleConfiguration();
    } else if (auto* text = dynamic_cast<const pf::AttributedString*>(root)) {
        compatibilityProcessTextForTypeVersion(const_cast<pf::AttributedString*>(text), VXTextTypeTextModelLegacy, 0);
    } else if (auto* table = dynamic_cast<const VXTable*>(root)) {
        for (uint64_t i = 0; i < table->cellCount(); ++i)
            writeInTodaysFormat(pf::as<VXTableCell>(table->cells()->objectAtIndex(i)));
        table->isDeeplyEqualIgnoreStyleIDs(table->copy().get(), false);
    } else if (auto* page = dynamic_cast<const VXPageModel*>(root)) {
        page->columnRectMinusHeaderAndFooter();
        page->convertedAttributesDict();
    } else if (auto* array = dynamic_cast<const pf::Array*>(root)) {
        for (const auto& member : *array)
            if (!dynamic_cast<const pf::Array*>(member.get()))
                useWhatWasRead(member.get());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const pf::ArchiveClassList classes = VXDocumentArchiveClasses();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool keyed : {false, true}) {
        pf::Ref<pf::Error> error;
        pf::Ref<pf::Object> root = keyed ? pf::unarchiveKeyedArchive(bytes, classes, &error)
                                         : pf::unarchiveSequentialArchive(bytes, classes, &error);
        if (root && error)
            std::abort();
        useWhatWasRead(root.get());
    }
    return 0;
}
