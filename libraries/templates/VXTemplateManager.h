#pragma once
// The templates new documents are made from: the program's factory
// templates, listed by "info.xml" in its "factory_templates" resource
// folder, and the user's own, one folder of the template library per group.
// Lists both as groups of items, answers a template's file, shown name,
// description and preview, deletes the user's templates and tells of
// changes. The concrete class (VXTemplateManagerConcrete) binds it to the
// library and the program's resources, and is registered at start-up.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"
#include "libraries/templates/VXTemplateItem.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

inline const QString VXTemplateManagerCustomTemplateChangedNotification =
    QStringLiteral("VXTemplateManager-custom-template-changed-notification");
inline const QString VXTemplatePackageExtension = QStringLiteral("tartem");
inline const QString VXTemplateInfoFolderName = QStringLiteral("Template info");

class VXTemplateManager : public pf::Object {
public:
    using Factory = VXTemplateManager* (*)();
    // The shared instance, of the registered concrete class; raises when
    // none is registered.
    static VXTemplateManager* sharedManager();
    static void setConcreteSubclass(Factory factory);
    static Factory concreteSubclass();
    static pf::Ref<VXTemplateID> blankTemplateID();
    static QString customTemplateChangedNotificationName() { return VXTemplateManagerCustomTemplateChangedNotification; }

    // What the concrete class binds.
    virtual pf::Ref<VXAssetRepo> userTemplatesRepo();
    virtual QString factoryTemplatesFolderPath();

    pf::Ref<pf::Dictionary> factoryTemplateInfoDictionary();
    std::vector<pf::Ref<VXTemplateItemGroup>> loadFactoryGroups();
    const std::vector<pf::Ref<VXTemplateItemGroup>>& factoryGroups();
    QStringList customGroupNames();
    std::vector<pf::Ref<VXTemplateItemGroup>> loadCustomGroups();
    const std::vector<pf::Ref<VXTemplateItemGroup>>& customGroups();
    std::vector<pf::Ref<VXTemplateItemGroup>> allGroups();
    void didModifyTemplates();

    pf::Dictionary* templateDictionaryForBuiltinTemplateID(const VXTemplateID* templateID);
    pf::Ref<VXAssetItem> assetItemForTemplateID(const VXTemplateID* templateID);
    pf::Ref<VXAssetItem> makeAssetItemForTemplateID(const VXTemplateID* templateID);
    QString localizedTemplateNameForID(const VXTemplateID* templateID);
    QString localizedTemplateDescriptionForID(const VXTemplateID* templateID);
    // The bytes of the template's preview image ("Template info/
    // template-image.*"), empty when there is none; `isCustom` says whether
    // there was one.
    QByteArray templatePreviewForTemplateIDIsCustom(const VXTemplateID* templateID, bool* isCustom);
    void deleteTemplateWithID(const VXTemplateID* templateID);
    pf::Ref<VXTemplateID> templateIDFromPath(const QString& path);

    const char* className() const override { return "VXTemplateManager"; }

private:
    pf::Dictionary* factoryList();

    std::optional<std::vector<pf::Ref<VXTemplateItemGroup>>> builtInGroups_;
    std::optional<std::vector<pf::Ref<VXTemplateItemGroup>>> customGroups_;
    std::optional<pf::Ref<pf::Dictionary>> factoryInfo_;
};

class VXTemplateManagerConcrete : public VXTemplateManager, public VXCloudSyncClientProtocol {
public:
    static VXTemplateManager* make();
    VXTemplateManagerConcrete();
    ~VXTemplateManagerConcrete() override;

    VXAssetAccessor* assetAccessor();
    pf::Ref<VXAssetRepo> userTemplatesRepo() override;
    QString factoryTemplatesFolderPath() override;

    void upgradeAssetsIfNeeded() override {}
    void installFactoryAssetsIfNeeded() override {}
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override;
    QString cloudSyncClientName() override { return QStringLiteral("Templates"); }
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;

    const char* className() const override { return "VXTemplateManagerConcrete"; }

private:
    pf::Ref<VXAssetAccessor> accessor_;
};

// "%lu templates, %lu folders" of a template library, empty when it holds none.
QString VXTemplateRepoSummary(const VXAssetRepo* repo);
