/*
 * Reads a one-file document of an older version into a document dictionary with current keys. The
 * root archive is opened first; the text and the print settings are archives nested in it as data,
 * and the read fails if either is unusable. Setup, info, view settings and ignored words are
 * optional and are simply left out when absent. Last, a finishing function works on the text
 * model, by default converting its page models with offsets from a layout function held in a
 * process-wide slot.
 */
#include "document/legacy/VXOldBinaryDocument.h"

#include "foundation/services/VXProcessSlot.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "document/legacy/VXDocumentArchiveClasses.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "foundation/logging/VXLog.h"
#include "document/legacy/VXPageModel.h"
#include "foundation/xml/VXPrintSettings.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "structures/textmodel/VXTextModel.h"
#include "document/settings/VXViewOptions.h"
#include "foundation/xml/VXXMLScalarText.h"

#include "pf/Array.h"
#include "pf/Data.h"
#include "pf/Number.h"
#include "pf/SequentialArchiveReader.h"
#include "pf/Value.h"

#include <atomic>

namespace {

// Constant initialization makes the slot ready before any dynamic initializer runs, so a library
// may register its layout during its own static start-up.
constinit VXProcessSlot<VXOldPageLayoutFunction> oldBinaryPageLayout{"VXOldPageLayout"};

// The root dictionary's keys.
const QString kOldTextModelKey = QStringLiteral("textModel");
const QString kOldPrintInfoKey = QStringLiteral("printInfo");
const QString kOldDocumentSetupKey = QStringLiteral("documentSetup");
const QString kOldDocumentInfoKey = QStringLiteral("documentInfo");
const QString kOldOutlineViewStateKey = QStringLiteral("outlineViewState");
const QString kOldAuxViewOpenKey = QStringLiteral("auxViewOpen");
const QString kOldAuxViewWidthKey = QStringLiteral("auxViewWidth");
const QString kOldDocumentViewOptionsKey = QStringLiteral("DefaultDocumentViewOptions");
const QString kOldDocumentViewModeKey = QStringLiteral("documentViewMode");
const QString kOldZoomPercentKey = QStringLiteral("zoomPercent");
const QString kOldDocumentWindowFrameKey = QStringLiteral("documentWindowFrame");
const QString kOldAutonumberingSheetRTLKey = QStringLiteral("autonumberingSheetRTL");
const QString kOldIgnoredWordsKey = QStringLiteral("ignoredWords");
// Where the print settings' attributes keep the paper size.
const QString kOldPrintInfoPaperSizeKey = QStringLiteral("NSPaperSize");

// The underlying error is kept twice: as an object under its key, and as text after the
// description, in the form "description: reason". Without one, the description stands alone.
pf::Ref<pf::Error> oldBinaryDocumentError(VXOldBinaryDocumentError code, const QString& description,
                                          const pf::Ref<pf::Error>& underlying)
{
    pf::Ref<pf::MutableDictionary> info = pf::MutableDictionary::create();
    if (underlying)
        info->setObjectForKey(underlying, pf::UnderlyingErrorKey);
    QString text = description;
    if (underlying)
        text += QStringLiteral(": ") + underlying->localizedDescription();
    return pf::Error::make(VXOldBinaryDocumentErrorDomain, int64_t(code), text, info);
}

// An entry holding the sequential archive of one object; none when the
// entry is missing or is not data (the error then says so), or when its
// bytes do not read.
pf::Ref<pf::Object> unarchivedOldEntry(const pf::Dictionary* root, const QString& key, const pf::ArchiveClassList& classes,
                                       pf::Ref<pf::Error>* outError)
{
    // The entry is data holding an archive of its own, so it needs a second unarchiving after the
    // root's. Clearing the error here tells the caller that no archive reader ran and there is no
    // underlying reason.
    auto* data = pf::as<pf::Data>(root->objectForKey(key));
    if (!data) {
        *outError = nullptr;
        return nullptr;
    }
    return pf::unarchiveSequentialArchive(data->bytes(), classes, outError);
}

pf::Ref<VXTextModel> oldTextModel(const pf::Dictionary* root, const pf::ArchiveClassList& classes, pf::Ref<pf::Error>* outError)
{
    pf::Ref<pf::Error> error;
    // An archive that reads well but holds another class also ends as none, so a missing entry,
    // damaged bytes and a wrong class all give the same error code; only the underlying error can
    // differ.
    pf::Ref<VXTextModel> model = pf::dynamicCast<VXTextModel>(unarchivedOldEntry(root, kOldTextModelKey, classes, &error));
    if (!model && outError)
        *outError = oldBinaryDocumentError(VXOldBinaryDocumentError::UnreadableTextModel,
                                           QStringLiteral("The document holds no readable text"), error);
    return model;
}

// The print settings keep the bytes they were read from, so that nothing of
// them is lost when the package writes them.
pf::Ref<VXPrintSettings> oldPrintSettings(const pf::Dictionary* root, pf::Ref<pf::Error>* outError)
{
    // Print settings are read with a class list of their own, not with the document's classes, so
    // the caller's list is not passed in.
    static const pf::ArchiveClassList printInfoClasses = pf::ArchiveClassList::printInfo();
    pf::Ref<pf::Error> error;
    auto attributes = pf::dynamicCast<pf::Dictionary>(unarchivedOldEntry(root, kOldPrintInfoKey, printInfoClasses, &error));
    if (!attributes) {
        if (outError)
            *outError = oldBinaryDocumentError(VXOldBinaryDocumentError::UnreadablePrintInfo,
                                               QStringLiteral("The document holds no readable print settings"), error);
        return nullptr;
    }
    // The entry is known to be data here: the attributes could only have come from unarchiving it,
    // so the second lookup needs no check.
    return VXPrintSettings::create(QByteArray(), pf::as<pf::Data>(root->objectForKey(kOldPrintInfoKey))->bytes(), attributes);
}

// The setup takes the paper size the document was printed on. Print
// settings that keep no paper size leave the setup's own.
void transferPrintPaperSize(VXTarsinDocumentSetup* setup, const VXPrintSettings* printSettings)
{
    // A value object can hold other things than a size, so its kind is asked before the size is
    // taken.
    auto* size = pf::as<pf::Value>(printSettings->attributes()->objectForKey(kOldPrintInfoPaperSizeKey));
    if (size && size->holdsSize())
        setup->setPaperSize(size->sizeValue());
}

// A group for which the old document stored nothing gets no key at all, so readers of the result
// see a missing group rather than an empty one.
void setIfNotEmpty(pf::MutableDictionary* result, const QString& key, const pf::Ref<pf::MutableDictionary>& settings)
{
    if (settings->count() > 0)
        result->setObjectForKey(settings, key);
}

pf::Ref<pf::MutableDictionary> oldOutlineSettings(const pf::Dictionary* root)
{
    auto settings = pf::MutableDictionary::create();
    // The outline state must be a dictionary to be converted. The open flag and the width go
    // through the scalar helpers instead, so they are not tied to one number class here.
    if (auto* state = pf::as<pf::Dictionary>(root->objectForKey(kOldOutlineViewStateKey)))
        settings->setObjectForKey(convertOldOutlineStateDictionary(state), kOutlineStateKey);
    if (auto* open = root->objectForKey(kOldAuxViewOpenKey))
        settings->setObjectForKey(pf::Number::withBool(VXXMLObjectBoolValue(open)), kOutlineOpenKey);
    if (auto* width = root->objectForKey(kOldAuxViewWidthKey))
        settings->setObjectForKey(pf::Number::withInt(VXXMLObjectIntValue(width)), kOutlineViewWidthKey);
    return settings;
}

pf::Ref<pf::MutableDictionary> oldViewOptions(const pf::Dictionary* root)
{
    auto options = pf::MutableDictionary::create();
    // The options are bit flags packed in one number; only its low 32 bits are passed on to be
    // spread into a dictionary.
    if (auto* show = pf::as<pf::Number>(root->objectForKey(kOldDocumentViewOptionsKey)))
        options->setObjectForKey(dictionaryWithDocumentViewOptions(uint32_t(show->unsignedLongLongValue())), kViewShowOptionsKey);
    // Mode 1 means compact; every other stored number, 0 or 2 for example, becomes an explicit no.
    // Without the entry the key is not written.
    if (auto* mode = root->objectForKey(kOldDocumentViewModeKey))
        options->setObjectForKey(pf::Ref<pf::Object>(VXXMLObjectIntValue(mode) == 1 ? VXBool::yes() : VXBool::no()),
                                 kViewCompactViewModeKey);
    if (auto* zoom = root->objectForKey(kOldZoomPercentKey))
        options->setObjectForKey(pf::Number::withFloat(VXXMLObjectFloatValue(zoom)), kViewZoomKey);
    // The frame is handed on as the object that was stored, with no conversion or class check.
    if (auto* frame = root->objectForKey(kOldDocumentWindowFrameKey))
        options->setObjectForKey(pf::Ref<pf::Object>(frame), kViewWindowPositionKey);
    return options;
}

pf::Ref<pf::MutableDictionary> oldMiscSettings(const pf::Dictionary* root)
{
    auto settings = pf::MutableDictionary::create();
    if (auto* sheetRTL = root->objectForKey(kOldAutonumberingSheetRTLKey))
        settings->setObjectForKey(pf::Ref<pf::Object>(sheetRTL), kMiscAutotitleSheetRTLKey);
    return settings;
}

} // namespace

// The layout must be registered before a document is read. A text model finished without it has
// already dropped its page models, so registering later cannot recover its page starts.
void VXSetOldPageLayoutFunction(VXOldPageLayoutFunction function) { oldBinaryPageLayout = function; }

VXOldPageLayoutFunction VXOldPageLayout() { return oldBinaryPageLayout; }

pf::Ref<pf::MutableDictionary> VXDocumentDictionaryWithOldData(const QByteArray& data, pf::Ref<pf::Error>* outError)
{
    return VXDocumentDictionaryWithOldDataFinishing(data, VXConvertTextModelFromOldFormatIfNeeded, outError);
}

pf::Ref<pf::MutableDictionary> VXDocumentDictionaryWithOldDataFinishing(const QByteArray& data,
                                                                       VXOldTextModelFinishing finishing,
                                                                       pf::Ref<pf::Error>* outError)
{
    // The list is built once, on the first call, and serves both the root and the nested text
    // model.
    static const pf::ArchiveClassList classes = VXDocumentArchiveClasses();
    pf::Ref<pf::Error> error;
    auto root = pf::dynamicCast<pf::Dictionary>(pf::unarchiveSequentialArchive(data, classes, &error));
    if (!root) {
        if (outError)
            *outError = oldBinaryDocumentError(VXOldBinaryDocumentError::NotAnOldDocument,
                                               QStringLiteral("The file is not a document of an older version"), error);
        return nullptr;
    }
    // The text and the print settings are read before the result is created, so either failure
    // returns without a partly filled dictionary. Both helpers have already filled the error.
    pf::Ref<VXTextModel> textModel = oldTextModel(root.get(), classes, outError);
    if (!textModel)
        return nullptr;
    pf::Ref<VXPrintSettings> printSettings = oldPrintSettings(root.get(), outError);
    if (!printSettings)
        return nullptr;

    auto result = pf::MutableDictionary::create();
    result->setObjectForKey(textModel, kDocumentTextModelKey);
    result->setObjectForKey(printSettings, kDocumentPrintInfoKey);
    // Entries of an unexpected class are left out like missing ones.
    if (auto* setup = pf::as<VXTarsinDocumentSetup>(root->objectForKey(kOldDocumentSetupKey))) {
        // The setup object read from the archive is changed in place before it goes into the
        // result, so the printed paper size wins over the one it stored.
        transferPrintPaperSize(setup, printSettings.get());
        result->setObjectForKey(pf::Ref<pf::Object>(setup), kDocumentSetupKey);
    }
    // Kept outside the condition because the finishing function needs it too; it is null when the
    // document has no info of the expected class.
    auto* info = pf::as<VXTarsinDocumentInfo>(root->objectForKey(kOldDocumentInfoKey));
    if (info)
        result->setObjectForKey(pf::Ref<pf::Object>(info), kDocumentInfoKey);
    // The old "selection" needs the editing layer's selection class to be
    // read; until it exists the document opens at its start.
    setIfNotEmpty(result.get(), kDocumentOutlineSettingsKey, oldOutlineSettings(root.get()));
    setIfNotEmpty(result.get(), kDocumentViewOptionsKey, oldViewOptions(root.get()));
    setIfNotEmpty(result.get(), kDocumentMiscSettingsKey, oldMiscSettings(root.get()));
    auto* ignoredWords = pf::as<pf::Array>(root->objectForKey(kOldIgnoredWordsKey));
    if (ignoredWords && ignoredWords->count() > 0)
        result->setObjectForKey(pf::Ref<pf::Object>(ignoredWords), kDocumentIgnoredWordsKey);

    // Finishing comes after every entry is read and cannot report failure: it returns nothing, and
    // the result is answered whatever it did. It must accept a null document info.
    finishing(textModel.get(), info);
    return result;
}

void VXConvertTextModelFromOldFormatIfNeeded(VXTextModel* textModel, VXTarsinDocumentInfo* documentInfo)
{
    // This stands before the check below so that models with no old page models to convert get
    // their style set as well.
    textModel->takeDefaultStyleSetIfMissing();
    if (!textModel->needToConvertFrom19())
        return;
    // Offsets stay unset in two cases: no layout is registered, or the registered one could not
    // lay the text out. Both take the same fallback.
    std::optional<std::vector<uint64_t>> offsets;
    if (VXOldPageLayoutFunction layout = VXOldPageLayout())
        offsets = layout(textModel, documentInfo);
    if (!offsets) {
        // Without the old layout nobody knows where the later pages began.
        // The first page's attributes then cover the whole text, which keeps
        // its characters: a text without page attributes could not be
        // stored and read back at all.
        VXLog_imp(1, "The page models of an older text model could not be converted: the first page's layout covers the whole text");
        // A single offset stops the conversion after the first page model. With three models, only
        // model 0 is used and its attributes run from 0 to the end of the text; models 1 and 2 are
        // ignored.
        offsets = std::vector<uint64_t>{0};
    }
    convertFromPre19FormatWithPageModelsOffsets(textModel->skankyGetMutableAttributedString(), textModel->oldPageModels(),
                                                *offsets);
    // The models are dropped only now, since the conversion above still reads them.
    textModel->dropOldPageModels();
}
