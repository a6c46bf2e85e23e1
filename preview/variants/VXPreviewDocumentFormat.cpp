/*
 * Swaps a preview variant in for the application's document format and reroutes one text step so
 * that no default language reaches it.
 */
#include "preview/variants/VXPreviewDocumentFormat.h"

#include "document/format/VXTextCompatibility.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"

void VXPreviewDocumentFormat::registerShared()
{
    // The application's registration first: it also installs what the
    // format's table styles need.
    VXTarsinDocumentFormat::registerShared();
    // Built at the first call and kept until the program ends, so the registered address stays
    // valid.
    static const VXPreviewDocumentFormat format;
    VXDocumentFormat::registerShared(&format);
}

pf::Ref<pf::AttributedString> VXPreviewDocumentFormat::compatibilityProcessTextForTypeVersionAutotitleConfiguration(
    pf::AttributedString* text, int32_t type, int64_t version, const pf::Object* autotitleConfiguration) const
{
    // The cast gives null for an absent configuration or one of another class.
    return compatibilityProcessTextForTypeVersionAutotitleConfigurationDefaultLanguage(
        text, type, version, dynamic_cast<const VXAutotitleConfiguration*>(autotitleConfiguration), nullptr);
}
