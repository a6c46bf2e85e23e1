#pragma once
// The equations the user keeps, one file "<name>.equation" each in the
// equation-template library; the name is the file's name, whatever the
// file holds inside.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"
#include "libraries/equations/VXEquationTemplate.h"

#include "pf/Object.h"

#include <QString>
#include <QStringList>

inline const QString VXEquationTemplateLibraryTemplatesChangedNotification =
    QStringLiteral("VXEquationTemplateLibrary-templates-changed-notification");

class VXEquationTemplateLibrary : public pf::Object, public VXCloudSyncClientProtocol {
public:
    static VXEquationTemplateLibrary* sharedLibrary();
    VXEquationTemplateLibrary();
    ~VXEquationTemplateLibrary() override;
    static QString templatesChangedNotificationName() { return VXEquationTemplateLibraryTemplatesChangedNotification; }

    VXAssetAccessor* assetAccessor();
    QStringList userTemplateNames();
    // The name is compared without regard to case.
    pf::Ref<VXEquationTemplate> templateWithName(const QString& name);
    pf::Ref<VXAssetItem> itemForTemplateName(const QString& name);
    pf::Ref<VXEquationTemplate> templateFromAssetItem(const VXAssetItem* item);
    // A template file's bytes read as its template, or none.
    static pf::Ref<VXEquationTemplate> templateFromData(const QByteArray& contents);
    // A name that is no plain file name ("../x", "a/b") is refused.
    bool saveEquationNamed(const QString& equationCode, const QString& name);
    bool saveTemplate(const VXEquationTemplate* equationTemplate);
    void equationTemplatesFolderChanged();
    QString summaryForAssetRepo(const VXAssetRepo* repo);

    void upgradeAssetsIfNeeded() override {}
    void installFactoryAssetsIfNeeded() override {}
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override { assetAccessor()->currentAssetRepo(); }
    QString cloudSyncClientName() override { return QStringLiteral("Equations"); }
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;

    const char* className() const override { return "VXEquationTemplateLibrary"; }

private:
    pf::Ref<VXAssetAccessor> accessor_;
};
