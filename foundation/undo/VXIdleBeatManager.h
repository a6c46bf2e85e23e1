#pragma once
// Gives every registered client one idleBeat per pass of the main run loop,
// after the pass's event was handled: undo managers close their groups on it,
// documents and editors do their deferred work.
//
// The beat is a next-pass entry of the main run loop with order 350000 that
// schedules itself again each time; it starts with
// applicationDidFinishLaunching. Clients are called in registration order; a
// client that registers during a beat gets its first beat in the next pass,
// and one that unregisters during a beat is not called by it any more.

#include "foundation/containers/VXMutableNonRetainingArray.h"

#include "pf/Object.h"

class VXIdleBeatManagerClient {
public:
    virtual ~VXIdleBeatManagerClient() = default;
    virtual void idleBeat() = 0;
};

class VXIdleBeatManager : public pf::Object {
public:
    // The order of the beat among the run loop's next-pass entries.
    static constexpr int64_t BeatOrder = 350000;

    VXIdleBeatManager();
    static VXIdleBeatManager* sharedManager();

    // Appends the client (not retained); a missing client is refused.
    void registerForIdleBeat(VXIdleBeatManagerClient* client);
    // Removes the client; one that is not registered is refused.
    void unregisterForIdleBeat(VXIdleBeatManagerClient* client);
    // One beat: schedules the next one and calls every client.
    void idleBeat();
    // Starts the beat: the first one runs in the next pass of the main loop.
    void applicationDidFinishLaunching();

    uint64_t clientCount() const { return clients_->count(); }
    const char* className() const override { return "VXIdleBeatManager"; }

private:
    void scheduleNextBeat();

    pf::Ref<VXMutableNonRetainingArray<VXIdleBeatManagerClient>> clients_;
    bool beatScheduled_ = false;
};
