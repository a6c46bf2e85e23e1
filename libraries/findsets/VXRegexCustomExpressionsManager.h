#pragma once
// The user's saved find expressions: named expressions that the find
// interface offers in a menu for insertion, one file "<name>.findex" each in
// the expression library, whose subfolders (one level) become submenus. The
// name shown is always the file's name, whatever the file holds. Factory
// expressions are copied into a library that holds nothing at all.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"

#include "find/expressions/VXRegexGroup.h"

#include "pf/Object.h"

#include <QString>

#include <functional>
#include <vector>

inline const QString VXregexCustomExpressionsChangedNotification =
    QStringLiteral("VXregexCustomExpressionsChangedNotification");

// One entry of the expressions menu, without a widget: an expression
// (its item, which loadExpressionWithAssetItem reads) or a submenu.
struct VXCustomExpressionsMenuEntry {
    QString title;
    pf::Ref<VXAssetItem> item;   // none for a submenu
    std::vector<VXCustomExpressionsMenuEntry> submenu;
};

class VXRegexCustomExpressionsManager : public pf::Object, public VXCloudSyncClientProtocol {
public:
    // Told when a save fails: the message, the informative text and the
    // button's title. The interface shows them in an alert; unset, they are
    // logged.
    using SaveFailureAlert = std::function<void(const QString& message, const QString& informative, const QString& button)>;

    // The process's manager, made on first use, factory expressions installed.
    static VXRegexCustomExpressionsManager* sharedManager();
    VXRegexCustomExpressionsManager();
    ~VXRegexCustomExpressionsManager() override;

    static QString folderName() { return QStringLiteral("Find Expressions"); }
    static QString expressionFileExtension() { return QStringLiteral("findex"); }
    static QString factoryFolderName() { return QStringLiteral("Factory Find Expressions"); }
    static QString nameToAssetName(const QString& name);

    VXAssetAccessor* assetAccessor();
    void setAssetAccessor(pf::Ref<VXAssetAccessor> accessor) { accessor_ = std::move(accessor); }
    void customExpressionsModified();
    void setSaveFailureAlert(SaveFailureAlert alert) { saveFailureAlert_ = std::move(alert); }
    // Where the factory expressions are; the program's resource folder
    // unless set.
    QString factoryFolderPath() const;
    void setFactoryFolderPath(const QString& path) { factoryFolderPath_ = path; }

    bool expressionWithNameExists(const QString& name);
    // Stores the expression under its name (replacing one of that name).
    bool saveExpression(const VXRegexGroup* expression);
    pf::Ref<VXRegexGroup> loadExpressionWithAssetItem(const VXAssetItem* item);
    // The root folder's expressions and then its subfolders, sorted by name.
    std::vector<VXCustomExpressionsMenuEntry> setupCustomExpressionsMenu();
    void installFactoryExpressionsIfNeeded();

    QString summaryForAssetRepo(const VXAssetRepo* repo) const;

    void upgradeAssetsIfNeeded() override {}
    void installFactoryAssetsIfNeeded() override {}
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override;
    QString cloudSyncClientName() override;
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;

    const char* className() const override { return "VXRegexCustomExpressionsManager"; }

private:
    pf::Ref<VXAssetAccessor> accessor_;
    SaveFailureAlert saveFailureAlert_;
    QString factoryFolderPath_;
};
