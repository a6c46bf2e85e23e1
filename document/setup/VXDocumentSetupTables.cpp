/*
 * Three lookup tables translate the attributes of a document's setup between memory and XML: key
 * to element name, element name to key, and element name to the builder for its value. The second
 * is derived from the first, while the third spells the element names out again and has to be kept
 * in step by hand. Each is built on the first call of its function and stays for the life of the
 * program, so callers do not release what they get.
 */
#include "document/setup/VXDocumentSetupTables.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include "pf/String.h"

const pf::Dictionary* document_setup_internalToXMLMaping()
{
    static const pf::Ref<pf::Dictionary> table = pf::Dictionary::withStringKeys({
        {kDocumentSetupLeftMarginKey, pf::str("inner-margin")},
        {kDocumentSetupRightMarginKey, pf::str("outer-margin")},
        {kDocumentSetupTopMarginKey, pf::str("top-margin")},
        {kDocumentSetupBottomMarginKey, pf::str("bottom-margin")},
        {kDocumentSetupFacingPagesKey, pf::str("facing-pages")},
        {kDocumentSetupBindingDirectionKey, pf::str("binding-direction")},
        {kDocumentSetupBackgroundColorOnKey, pf::str("use-screen-background-color")},
        {kDocumentSetupBackgroundColorKey, pf::str("screen-background-color")},
        {kDocumentSetupPaperSizeKey, pf::str("paper-size")},
    });
    return table.get();
}

const pf::Dictionary* document_setup_xmlToInternalMapping()
{
    // Reversing needs distinct element names: two keys sharing one would leave only one entry for
    // it here.
    static const pf::Ref<pf::Dictionary> table = reversedDictionary(document_setup_internalToXMLMaping());
    return table.get();
}

const VXXMLBuilderMap& document_setup_attributeXMLBuilders()
{
    // An element name added to the first table needs a row here too, with the builder that fits
    // its value.
    static const VXXMLBuilderMap builders = {
        {QStringLiteral("inner-margin"), VXXMLNumberBuilder()},
        {QStringLiteral("outer-margin"), VXXMLNumberBuilder()},
        {QStringLiteral("top-margin"), VXXMLNumberBuilder()},
        {QStringLiteral("bottom-margin"), VXXMLNumberBuilder()},
        {QStringLiteral("facing-pages"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("binding-direction"), VXXMLBuilderFor<VXParagraphDirection>()},
        {QStringLiteral("use-screen-background-color"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("screen-background-color"), VXXMLBuilderFor<VXColor>()},
        {QStringLiteral("paper-size"), VXXMLCGSizeBuilderAndEncoder::builder()},
    };
    return builders;
}
