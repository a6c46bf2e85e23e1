/*
 * Turns a package on disk into a flowed document model in three steps: the package is read into a
 * dictionary, the dictionary is loaded into a new model, and the model is flowed. If either
 * reading step fails, the running test is marked failed and null comes back, so callers must check
 * the result before using it.
 */
#include "text-editing/testing/PackageOpening.h"

#include "document/package/VXDocumentPackage.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "pf/Error.h"
#include "pf/FileWrapper.h"

#include <gtest/gtest.h>

namespace editingtest {

pf::Ref<VXTarsinDocumentModel> openPackageAndFlow(const QString& path, VXTarsinDocumentModelOwner* owner)
{
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(path, &error);
    if (!package) {
        ADD_FAILURE() << "no package at " << path.toStdString();
        return nullptr;
    }
    // Filled by the reading below through their addresses, then handed to the load together with
    // the dictionary they belong to.
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    int64_t versionDelta = -1;
    pf::Ref<pf::MutableDictionary> dictionary =
        documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
            VXPackageReadingParameters{.package = package.get(),
                                       .styleEnvironment = &environment,
                                       .changeAuthorList = &authors,
                                       .formatVersionDelta = &versionDelta,
                                       .outError = &error});
    if (!dictionary) {
        // The error may be unset even here; the message then ends after the colon.
        ADD_FAILURE() << "the package does not read: "
                      << (error ? error->localizedDescription().toStdString() : std::string());
        return nullptr;
    }
    // The model starts from an empty string; its content comes from the load.
    pf::Ref<VXTarsinDocumentModel> model = VXTarsinDocumentModel::initWithText(
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), nullptr, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
            .get(),
        VXTarsinLayoutServices::documentServices());
    // Set before the load and the flow, so that both run under this owner.
    model->setOwner(owner);
    // A failed load marks the test failed but does not return early.
    EXPECT_TRUE(model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), environment.get(),
                                                                               authors.get()));
    model->flowTextAndUpdateXrefs();
    return model;
}

} // namespace editingtest
