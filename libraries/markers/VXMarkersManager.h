#pragma once
// The names and colours of the eight markers: one file "<n>.marker" per
// marker the user changed, in the markers library; a marker without a file
// (or whose file does not read) has the program's own name and colour. The
// manager loads all eight into VXMarkerType at its making and after every
// change of the library, and stores the user's edits. The concrete class
// (VXMarkersManagerConcrete) binds it to the library and is registered at
// start-up.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"
#include "libraries/markers/VXMarkerInfo.h"
#include "attributes/styles/markers/VXMarkerNames.h"

#include "pf/Object.h"

#include <QString>

class VXMarkersManager : public pf::Object {
public:
    using Factory = VXMarkersManager* (*)();
    // The shared instance, of the registered concrete class, made and loaded
    // on first use; raises when none is registered.
    static VXMarkersManager* sharedManager();
    static void setConcreteSubclass(Factory factory);
    static Factory concreteSubclass();
    static QString markerFileExtension() { return QStringLiteral("marker"); }
    static QString markersDidChangeNotificationName() { return VXMarkersManagerMarkersDidChangeNotification; }

    // The concrete class answers; here none, with a log line.
    virtual pf::Ref<VXAssetRepo> currentAssetRepo();
    pf::Ref<VXAssetItem> itemForMarkerTypeCreate(int32_t markerValue, bool create);
    pf::Ref<VXMarkerInfo> loadMarkerInfoForMarkerType(int32_t markerValue);
    bool saveMarkerInfoForMarkerType(const VXMarkerInfo* info, int32_t markerValue);
    void loadAndApplyMarkerOfType(int32_t markerValue);
    // All eight, then the change is told once.
    void loadMarkers();
    void setNameForMarkerType(const QString& name, int32_t markerValue);
    void setColorForMarkerType(const VXColor* color, int32_t markerValue);
    void resetToDefaults();

    const char* className() const override { return "VXMarkersManager"; }

protected:
    VXMarkersManager() = default;
    void changeMarkerType(int32_t markerValue, const std::function<void(VXMarkerInfo*)>& change);
};

inline const QString VXDidMigrateMarkersFromDefaultsKey = QStringLiteral("did-migrate-markers-from-defaults");
inline const QString VXDefaultMarkerNames = QStringLiteral("VXDefaultMarkerNames");
inline const QString VXMarkerTypeDefaultColorsKey = QStringLiteral("marker-type-default-colors");

class VXMarkersManagerConcrete : public VXMarkersManager, public VXCloudSyncClientProtocol {
public:
    static QString markersFolderName() { return QStringLiteral("Markers"); }
    // What start-up registers; the instance is loaded.
    static VXMarkersManager* make();
    VXMarkersManagerConcrete();
    ~VXMarkersManagerConcrete() override;

    VXAssetAccessor* assetAccessor();
    pf::Ref<VXAssetRepo> currentAssetRepo() override { return assetAccessor()->currentAssetRepo(); }
    QString summaryForAssetRepo(const VXAssetRepo* repo) const;

    // Once: the names and colours that older versions kept in the user
    // defaults move into the library (unless the shared folder is in use).
    void upgradeAssetsIfNeeded() override;
    void installFactoryAssetsIfNeeded() override {}
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override;
    QString cloudSyncClientName() override { return QStringLiteral("Markers"); }
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;

    const char* className() const override { return "VXMarkersManagerConcrete"; }

private:
    pf::Ref<VXAssetAccessor> accessor_;
};
