#include "app/documents/VXOpenedDocument.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "extensions/preview/loader/VXPreviewEditDelegate.h"
#include "model/structures/textmodel/VXEditGlobalDelegate.h"
#include "model/attributes/styles/set/VXStyleSet.h"
#include "document/package/VXDocumentPackage.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "model/attributes/enums/VXParagraphEnums.h"
#include "model/attributes/language/VXTextLanguage.h"
#include "model/attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "model/structures/changes/VXChangeAuthorList.h"
#include "model/text/helpers/VXModelTextHelpers.h"

#include "pf/Paths.h"
#include "pf/ui/Application.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The person the program edits for: the desktop's account name.
QString defaultAuthorName()
{
    const QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? QStringLiteral("Tarsin") : name;
}

pf::Ref<pf::Error> openingError(const QString& path, const QString& reason)
{
    return pf::Error::make(QStringLiteral("VXTarsinDocumentErrorDomain"), 0,
                           QStringLiteral("The document “%1” could not be opened. %2").arg(QFileInfo(path).fileName(), reason));
}

} // namespace

VXOpenedDocument::VXOpenedDocument() : VXHeadlessDocumentModelOwner(defaultAuthorName()) {}

VXOpenedDocument::~VXOpenedDocument()
{
    window_.reset();
    if (model_)
        model_->setOwner(nullptr);
}

std::unique_ptr<VXOpenedDocument> VXOpenedDocument::openAtPath(const QString& path, pf::Ref<pf::Error>* outError)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        if (outError)
            *outError = openingError(path, QStringLiteral("There is no such file."));
        return nullptr;
    }
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(path, &error);
    if (!package) {
        if (outError)
            *outError = openingError(path, error ? error->localizedDescription() : QStringLiteral("It is not a Tarsin document."));
        return nullptr;
    }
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
        if (outError)
            *outError = openingError(path, error ? error->localizedDescription() : QStringLiteral("Its contents do not read."));
        return nullptr;
    }
    // New texts of the document take its own style set.
    VXPreviewEditDelegate::shared()->setDocumentStyleSet(pf::Ref<VXStyleSet>(environment ? environment->styleSet() : nullptr));
    std::unique_ptr<VXOpenedDocument> document(new VXOpenedDocument());
    document->model_ = VXTarsinDocumentModel::initWithText(
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), VXEditGlobalDelegateManager::delegate()->getDefaultStyleSet().get(), VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
            .get(),
        VXTarsinLayoutServices::documentServices());
    document->model_->setOwner(document.get());
    if (!document->model_->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), environment.get(),
                                                                                  authors.get())) {
        if (outError)
            *outError = openingError(path, QStringLiteral("Its contents do not read."));
        return nullptr;
    }
    document->path_ = info.absoluteFilePath();
    document->zipped_ = !info.isDir();
    document->model_->flowTextAndUpdateXrefs();
    return document;
}

void VXOpenedDocument::makeWindowAndShow()
{
    if (window_)
        return;
    // As tall as the screen leaves room for, at most a page and a half wide.
    const pf::Rect screen = pf::ui::Application::mainScreen().visibleFrame;
    const double width = std::min(900.0, screen.size.width - 40);
    const double height = std::max(200.0, screen.size.height - 80);
    window_ = std::make_unique<VXTarsinDocumentWindow>(
        this, pf::makeRect(screen.origin.x + 20, screen.origin.y + 20, width, height));
    window_->configureAspects(false);
    window_->show();
    window_->textWasRendered();
    if (VXDocumentAspect* aspect = window_->currentAspect())
        aspect->focus();
}

void VXOpenedDocument::reflow()
{
    model_->flowTextAndUpdateXrefs();
    if (window_)
        window_->textWasRendered();
}

bool VXOpenedDocument::save(pf::Ref<pf::Error>* outError) { return saveToPath(path_, zipped_, outError); }

bool VXOpenedDocument::saveToPath(const QString& path, bool zipped, pf::Ref<pf::Error>* outError)
{
    pf::Ref<pf::MutableDictionary> dictionary = model_->documentDictionaryClearTemplateInfo(nullptr, false);
    if (!VXWriteDocumentPackageToPath(dictionary.get(), path, zipped, outError))
        return false;
    path_ = QFileInfo(path).absoluteFilePath();
    zipped_ = zipped;
    if (window_)
        window_->updateTitle();
    return true;
}

QString VXOpenedDocument::displayNameForWindow() { return QFileInfo(path_).completeBaseName(); }

void VXOpenedDocument::windowDidClose()
{
    if (didClose)
        didClose(*this);
}

bool VXOpenedDocument::confirmOpeningAddress(const QString& address, const QString& scheme)
{
    return confirmAddress && confirmAddress(address, scheme);
}
