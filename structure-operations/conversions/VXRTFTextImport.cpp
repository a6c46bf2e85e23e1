/*
 * Packs the caller's arguments into one request and passes it to the reader held in a process-wide
 * slot. A missing reader, a reader that answers null and a reader that throws all reach the caller
 * as null; the first and the last also leave a log line.
 */
#include "structure-operations/conversions/VXRTFTextImport.h"

#include "foundation/services/VXProcessSlot.h"

#include "structures/changes/VXChangeAuthor.h"
#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXSettingsEnums.h"

#include <atomic>
#include <exception>

namespace {

constinit VXProcessSlot<VXRTFTextImport::Reader> gRTFTextReader{"VXRTFTextImport"};

} // namespace

void VXRTFTextImport::registerReader(Reader reader) { gRTFTextReader.store(reader); }
VXRTFTextImport::Reader VXRTFTextImport::registeredReader() { return gRTFTextReader.load(); }

pf::Ref<pf::AttributedString> tarsinAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
    const QByteArray& data, VXStyleContext* styleContext, VXNoteStreamContext* noteStreamContext,
    VXChangeAuthor* changesAuthor, VXTextLanguage* textLanguage)
{
    const VXRTFTextImport::Reader reader = VXRTFTextImport::registeredReader();
    if (!reader) {
        VXLog_imp(1, "tarsinAttributedStringWithRTFData: no RTF reader is registered");
        return nullptr;
    }
    VXRTFTextImportRequest request;
    request.data = data;
    request.styleContext = styleContext;
    request.noteStreamContext = noteStreamContext;
    request.languageOverride = textLanguage;
    // Name and colour fall back together, so the request has author values even when changesAuthor
    // is null.
    request.defaultAuthorName = changesAuthor ? changesAuthor->name() : QStringLiteral("unknown");
    request.defaultAuthorColor = changesAuthor ? changesAuthor->color() : VXAuthorColor::authorColorWithValue(0);
    try {
        pf::Ref<pf::AttributedString> text = reader(request);
        // The caller gets what copy() answers, not the object the reader built.
        return text ? pf::dynamicCast<pf::AttributedString>(text->copy()) : nullptr;
    } catch (const std::exception& e) {
        VXLog_imp(1, "tarsinAttributedStringWithRTFData: the RTF could not be read: %s", e.what());
    } catch (...) {
        // A reader may throw something that is not a std::exception; it is stopped here too, with
        // no message to log.
        VXLog_imp(1, "tarsinAttributedStringWithRTFData: the RTF could not be read");
    }
    return nullptr;
}
