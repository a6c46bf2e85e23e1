#pragma once
// The document format that styles and style sets are stored in: this
// layer's archiver, reader and text coder behind the interface the styles
// see. Every program calls registerShared() at start-up.

#include "attributes/xml/VXDocumentFormat.h"

class VXXMLObjectBuilding;

class VXTarsinDocumentFormat : public VXDocumentFormat {
public:
    // Registers the one instance (safe to call more than once).
    static void registerShared();

    pf::Ref<pf::FileWrapper> archivedFileWrapperWithRootObject(const pf::Object* root, bool singleFile) const override;
    pf::Ref<pf::Object> unarchivedRootObject(const pf::FileWrapper* fileWrapper,
                                             const pf::Ref<VXXMLObjectBuilding>& rootBuilder, pf::Object* environment,
                                             int64_t* formatVersionDelta, bool wantsUniqueObjects,
                                             pf::Ref<pf::Error>* outError) const override;
    void encodeText(const pf::AttributedString* text, VXXMLEncoder* encoder, int32_t flags) const override;
    void encodeTextWithRenderedRuns(const pf::AttributedString* text, VXXMLEncoder* encoder, int32_t flags,
                                    const RunRendering& rendering) const override;
    pf::Ref<VXXMLObjectBuilding> textDecoderWithFlags(int32_t flags) const override;
    pf::Ref<pf::Object> pooledTableCellAttributes(const pf::Dictionary* attributes) const override;
    // A configuration of another class than VXAutotitleConfiguration counts as none.
    pf::Ref<pf::AttributedString> compatibilityProcessTextForTypeVersionAutotitleConfiguration(
        pf::AttributedString* text, int32_t type, int64_t version, const pf::Object* autotitleConfiguration) const override;
};
