#pragma once
// What a bibliography scan hands back to the model: per citation, the
// verified temporary citation, the reference record and the formatted final
// citation (RTF); the marks the reference manager leaves in a temporary
// citation; and the building of a final citation from its RTF, which the
// RTF reader of the exchange layer registers. Until it does, no final
// citation can be built and the scan says so.

#include "foundation/services/VXServiceSlot.h"
#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

class VXCitationScanItem : public pf::Object {
public:
    VXCitationScanItem(QString tempCitation, QString finalCitation, QString xmlRecord)
        : tempCitation_(std::move(tempCitation)), finalCitation_(std::move(finalCitation)), xmlRecord_(std::move(xmlRecord))
    {
    }
    static pf::Ref<VXCitationScanItem> initWithTempCitationFinalCitationXMLRecord(const QString& tempCitation,
                                                                                const QString& finalCitation,
                                                                                const QString& xmlRecord)
    {
        return pf::make<VXCitationScanItem>(tempCitation, finalCitation, xmlRecord);
    }
    const QString& tempCitation() const { return tempCitation_; }
    // RTF; a null string when the reference manager gave none.
    const QString& finalCitation() const { return finalCitation_; }
    const QString& xmlRecord() const { return xmlRecord_; }
    const char* className() const override { return "VXCitationScanItem"; }

private:
    QString tempCitation_;
    QString finalCitation_;
    QString xmlRecord_;
};

// The text is filtered (VXTemporaryCitationSyntax.h), leading white space
// (the character database's) goes, then leading "!" (exclude the citation from the
// output), "*" (do not enclose it) and "_" (no superscript), each setting its
// flag; flags whose mark is missing are cleared.
void filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript(QString* tempCitation,
                                                                                   bool* selfRemove,
                                                                                   bool* dontEnclose,
                                                                                   bool* suppressSuperscript);
// The verified text with each empty ";"-separated component filled from the
// original's component at the same place; itself when the counts differ
// (logged).
QString stringByValidatingVerifiedTempCitaionsWithOriginalTempCitation(const QString& verified, const QString& original);

// What building one final citation takes.
struct VXResolvedCitationRequest {
    QString rtf;
    pf::Ref<pf::Dictionary> baseAttributes;   // the character attributes at the citation
    pf::Ref<pf::Array> styleMappings;         // none: no style mapping
    bool suppressSuperscript = false;
    char16_t bracketCharacter = 0;            // 0: not enclosed
    bool partialEnclose = false;
    bool superscript = false;
};
class VXResolvedCitationRTFBuilder {
public:
    // The final citation text; none with the reason when the RTF cannot be
    // read.
    using Builder = pf::Ref<pf::AttributedString> (*)(const VXResolvedCitationRequest& request, QString* reason);
    static void registerBuilder(Builder builder);
    // What programs install, and what a document activates for its own work on
    // this thread (the document's services; see VXServiceSlot).
    using Slot = VXServiceSlot<VXResolvedCitationRTFBuilder::Builder, VXResolvedCitationRTFBuilder>;
    static Slot& slot();
    static Builder registeredBuilder();
    // Through the registered builder; without one, none and "not available".
    static pf::Ref<pf::AttributedString> buildResult(const VXResolvedCitationRequest& request, QString* reason);
};
