/*
 * Archives a part and reads it straight back with the environment handed to the reader, returning
 * the result if it is a dictionary.
 */
#include "attributes/styles/VXStyleRebinding.h"

#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

pf::Ref<pf::Dictionary> VXStyleRebindPart(const pf::Dictionary* part, const VXXMLBuilderMap& elementBuilders,
                                          const pf::Dictionary* tagMappings, VXStyleEnvironment* environment)
{
    pf::Ref<pf::FileWrapper> archive = VXDocumentFormatArchivedFileWrapper(part);
    auto builder = VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(elementBuilders, tagMappings);
    // The archive is written before the try because only the read is given the environment; a
    // failure while writing leaves no context to end.
    try {
        return pf::dynamicCast<pf::Dictionary>(
            VXDocumentFormatUnarchivedRootObject(archive.get(), builder, dynamic_cast<pf::Object*>(environment)));
    } catch (...) {
        // The environment's context must not outlive a failed read.
        if (environment)
            environment->unarchiveWrapperEnd();
        throw;
    }
}
