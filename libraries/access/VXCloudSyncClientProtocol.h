#pragma once
// What every library manager answers to the sync manager and the
// preferences: upgrading and installing its factory items at start, the two
// copies between its local and shared folders, choosing its repository
// again, and its name with short summaries of what each folder holds.

#include "libraries/assets/VXAssetRepoCopyOperation.h"

#include "pf/Object.h"

#include <QString>

class VXCloudSyncClientProtocol {
public:
    virtual ~VXCloudSyncClientProtocol() = default;
    virtual void upgradeAssetsIfNeeded() = 0;
    virtual void installFactoryAssetsIfNeeded() = 0;
    virtual pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() = 0;
    virtual pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() = 0;
    virtual void reconnectToRepo() = 0;
    virtual QString cloudSyncClientName() = 0;
    // Empty when the local folder holds nothing.
    virtual QString cloudSyncClientLocalSummary() = 0;
    // Null (not empty) when the shared folder cannot be reached.
    virtual QString cloudSyncClientCloudSummary() = 0;
};
