#pragma once
// Documents of older versions were one binary file: a sequential archive
// whose root is a dictionary of named entries. They are read, never written:
// the entries become a document dictionary of today's keys, which the
// caller hands to the package archiver and reads back like any package.

#include "pf/Dictionary.h"
#include "pf/Error.h"

#include <QByteArray>

#include <optional>
#include <vector>

class VXTarsinDocumentInfo;
class VXTextModel;

inline const QString VXOldBinaryDocumentErrorDomain = QStringLiteral("VXOldBinaryDocumentErrorDomain");
enum class VXOldBinaryDocumentError : int64_t {
    NotAnOldDocument = 1,   // not a sequential archive, or its root is no dictionary
    UnreadableTextModel = 2, // "textModel" missing or not the archive of a text model
    UnreadablePrintInfo = 3, // "printInfo" missing or not the archive of print settings
};

// The document dictionary of an old binary document, its text model brought
// up to today's model. On failure answers none, with the reason in the error
// (the archive reader's error as its underlying error); nothing half-read is
// answered. The old selection is not carried over.
pf::Ref<pf::MutableDictionary> VXDocumentDictionaryWithOldData(const QByteArray& data, pf::Ref<pf::Error>* outError);
// The same with another finishing of the text model read (in place of
// VXConvertTextModelFromOldFormatIfNeeded), for programs that show old
// documents without the old page layout.
using VXOldTextModelFinishing = void (*)(VXTextModel* textModel, VXTarsinDocumentInfo* documentInfo);
pf::Ref<pf::MutableDictionary> VXDocumentDictionaryWithOldDataFinishing(const QByteArray& data,
                                                                       VXOldTextModelFinishing finishing,
                                                                       pf::Ref<pf::Error>* outError);

// Finishes a text model read from an old archive, after its whole document
// was read: gives it the default style set when it stored none, and turns
// pending page models into page attributes at the pages the registered old
// page layout finds. Without one the characters stay as they are and the
// first page's attributes cover the whole text (logged). Safe on any text
// model.
void VXConvertTextModelFromOldFormatIfNeeded(VXTextModel* textModel, VXTarsinDocumentInfo* documentInfo);

// The oldest text models kept their layout as page models; the offset where
// each old page began is learned by laying the old text out again with the
// layout of those versions. The layout library registers it; it answers the
// offsets, or nothing when the text cannot be laid out.
using VXOldPageLayoutFunction = std::optional<std::vector<uint64_t>> (*)(VXTextModel* textModel,
                                                                         VXTarsinDocumentInfo* documentInfo);
void VXSetOldPageLayoutFunction(VXOldPageLayoutFunction function);
VXOldPageLayoutFunction VXOldPageLayout();
