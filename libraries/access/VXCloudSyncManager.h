#pragma once
// Knows every library manager, in their fixed order, and tells them all to
// choose their repositories again once the shared folder has become usable
// (5 seconds after the last change of the switch or of the folder).

#include "libraries/access/VXCloudSyncClientProtocol.h"

#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXCloudSyncManager : public pf::Object {
public:
    // The order of the managers: templates first, hyphenation dictionaries last.
    enum ClientOrder : int {
        Templates = 1, StyleSets, Snippets, FindExpressions, FindActions, FindSets, ColorLists, EquationTemplates,
        ReferenceFormats, Tags, Markers, TextLanguages, HyphenationDictionaries,
    };

    static VXCloudSyncManager* sharedManager();
    VXCloudSyncManager();
    ~VXCloudSyncManager() override;

    // Each manager registers itself once, at start-up, under its order;
    // a registration for an order that is taken replaces it.
    void registerClient(int order, VXCloudSyncClientProtocol* client);
    void unregisterClient(VXCloudSyncClientProtocol* client);
    std::vector<VXCloudSyncClientProtocol*> allManagers() const;

    // Whether no manager's shared folder holds anything (so also when the
    // shared folder cannot be reached).
    bool cloudEmpty() const;
    void reconnectToRepo();
    void triggerReconnectToRepo();
    void reconnectToRepoTimerFired();
    bool reconnectPending() const { return timer_ != 0; }

    // 5 seconds unless a test sets less.
    double reconnectDelay() const { return reconnectDelay_; }
    void setReconnectDelay(double seconds) { reconnectDelay_ = seconds; }

    const char* className() const override { return "VXCloudSyncManager"; }

private:
    void cloudNotification();

    std::vector<std::pair<int, VXCloudSyncClientProtocol*>> clients_;
    uint64_t timer_ = 0;
    double reconnectDelay_ = 5.0;
    pf::NotificationCenter::Token tokens_[2] = {};
};
