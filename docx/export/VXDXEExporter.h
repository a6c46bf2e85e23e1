#pragma once
// Writes a document as a DOCX package: the main document part, the parts
// the text context adds while it writes (headers, footers, images) and at
// the end (notes, comments, numbering, styles, settings, relationships),
// the content types and the package relationships.
//
// A file is written whole or not at all: the archive goes into a temporary
// file beside the target, which replaces the target only once complete.
// Every failure (no archive, a part refused, the rename) is an error the
// caller gets and shows; nothing is left beside the target.

#include "docx/export/VXDXEOptions.h"

#include "foundation/containers/VXOffsetMappedArray.h"
#include "structures/crossrefs/VXXRefMap.h"

#include "pf/Error.h"
#include "pf/Object.h"

#include <QString>

class VXOperationProgressNotifier;
class VXTarsinDocumentSetup;
class VXTextModel;
class VXTextVariableProvider;
class VXZipWriter;

inline const QString VXDXEExporterErrorDomain = QStringLiteral("VXDXEExporterErrorDomain");

class VXDXEExporter {
public:
    VXDXEExporter(VXTextModel* textModel, VXTarsinDocumentSetup* documentSetup, VXTextVariableProvider* variableProvider,
                  VXDXEOptions options);

    // The cross-reference map of the document's last flow, which renders
    // cross-references; none: they show what they show unresolved.
    void setReferenceResolver(VXXRefMap* resolver) { referenceResolver_ = pf::Ref<VXXRefMap>(resolver); }

    // The floating elements by the offset of the paragraph each goes with
    // (VXDXEFloatingElementsMap); none: no floating elements leave.
    void setFloatingElementsMap(VXOffsetMappedArray* map) { floatingElementsMap_ = pf::Ref<VXOffsetMappedArray>(map); }

    // Every part into an open writer; false when the writer refused one.
    bool writeToZip(VXZipWriter* zip, VXOperationProgressNotifier* progress);
    // The package at the path, whole or not at all.
    [[nodiscard]]
    [[nodiscard]] bool writeToPath(const QString& path, VXOperationProgressNotifier* progress, pf::Ref<pf::Error>* outError);

private:
    pf::Ref<VXTextModel> textModel_;
    pf::Ref<VXTarsinDocumentSetup> documentSetup_;
    VXTextVariableProvider* variableProvider_ = nullptr;
    VXDXEOptions options_;
    pf::Ref<VXXRefMap> referenceResolver_;
    pf::Ref<VXOffsetMappedArray> floatingElementsMap_;
};
