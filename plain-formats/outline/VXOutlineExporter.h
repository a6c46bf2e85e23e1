#pragma once
// A new document that holds only the outline of another: one bold line per
// numbered heading of a structure stream, indented by a tab per level,
// optionally followed by the heading's remark, saved as a zipped package.

#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/FileWrapper.h"
#include "pf/Object.h"

class VXCharacterStyle;
class VXParagraphStyle;
class VXTextVariableProvider;

inline const QString VXOutlineExporterErrorDomain = QStringLiteral("VXOutlineExporter");

class VXOutlineExporter : public pf::Object {
public:
    static pf::Ref<VXOutlineExporter> create() { return pf::make<VXOutlineExporter>(); }

    pf::Ref<pf::AttributedString> sourceText;
    pf::Ref<VXAutotitleConfiguration> sourceAutotitleConfiguration;
    VXTextVariableProvider* sourceVariableProvider = nullptr;   // not owned
    pf::Ref<VXStyleSet> sourceStyleSet;
    pf::Ref<VXTarsinDocumentSetup> sourceDocumentSetup;
    bool includeRemarks = false;

    // The zipped package, or none with the reason in the error.
    pf::Ref<pf::FileWrapper> exportedFileWrapper(pf::Ref<pf::Error>* outError);
    pf::Ref<pf::Dictionary> exportedDocumentDictionary();
    pf::Ref<pf::AttributedString> exportedText();

    const char* className() const override { return "VXOutlineExporter"; }

private:
    static pf::Ref<VXCharacterStyle> makeCharacterStyle();
    static pf::Ref<VXParagraphStyle> makeParagraphStyle();
};
