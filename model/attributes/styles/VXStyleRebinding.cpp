/*
 * Rebinds a style part by writing it to an XML archive and reading that back with the caller's
 * element builders, tag mappings and environment, so the result is built anew rather than patched
 * in place.
 */
#include "VXStyleRebinding.h"

#include "VXTarsinXMLArchiver.h"
#include "VXTarsinXMLUnarchiver.h"
#include "VXXMLDictionaryBuilder.h"

pf::Ref<pf::Dictionary> VXStyleRebindPart(const pf::Dictionary* part, const VXXMLBuilderMap& elementBuilders,
                                          const pf::Dictionary* tagMappings, VXStyleEnvironment* environment)
{
    pf::Ref<pf::FileWrapper> archive = VXTarsinXMLArchiver::archivedFileWrapperWithRootObject(part);
    auto builder = VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(elementBuilders, tagMappings);
    try {
        return pf::dynamicCast<pf::Dictionary>(
            VXTarsinXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(archive.get(), builder,
                                                                                             environment));
    } catch (...) {
        // The environment's context must not outlive a failed read.
        if (environment)
            environment->unarchiveWrapperEnd();
        // The caller still gets the original exception, after the environment has been closed; a
        // null environment has nothing to close.
        throw;
    }
}
