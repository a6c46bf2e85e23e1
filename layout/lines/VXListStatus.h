#pragma once
// The running item number of each list level while text is laid out. Every
// list symbol the layout places is stepped through it in order; the status
// is copied into the engine's snapshots so that a flow restarted in the
// middle numbers the items exactly as before.

#include "layout/lines/VXListSymbol.h"

#include "pf/Object.h"

class VXListStatus : public pf::Object {
public:
    static pf::Ref<VXListStatus> create() { return pf::make<VXListStatus>(); }

    void resetStatus();
    // Numbering goes on as it stood just before the symbol was stepped.
    void resetFromSymbol(const VXListSymbol* symbol);
    // Gives the symbol the next number of its level and starts all deeper
    // levels again. Answers whether the symbol already had that number.
    bool stepListSymbol(VXListSymbol* symbol);

    const VXListCounters& counters() const { return counters_; }
    bool isDirty() const { return dirty_; }

    pf::Ref<pf::Object> copy() const override;
    const char* className() const override { return "VXListStatus"; }

    VXListStatus() = default;

private:
    VXListCounters counters_{};
    bool dirty_ = false;
};
