#pragma once
// The document format as the preview and thumbnail programs read it: the
// application's in every respect but one. Old texts whose runs name no
// known language keep no text language, where the application gives them
// its default one: the programs know no user's choice of language.

#include "document/format/VXTarsinDocumentFormat.h"

class VXPreviewDocumentFormat : public VXTarsinDocumentFormat {
public:
    // Registers the one instance in place of the application's format (safe
    // to call more than once).
    static void registerShared();

    pf::Ref<pf::AttributedString> compatibilityProcessTextForTypeVersionAutotitleConfiguration(
        pf::AttributedString* text, int32_t type, int64_t version, const pf::Object* autotitleConfiguration) const override;
};
