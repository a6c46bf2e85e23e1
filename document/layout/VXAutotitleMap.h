#pragma once
// The numbering states of the autotitles along the main text. Before each
// flow it learns the configuration and display mode in force, moves its
// entries past the damage, starts numbering again from the top and learns
// the text's length; layout fills it as it meets the autotitles. Layout's
// map derives from this one, which holds nothing.

#include "VXTextRecords.h"

#include "pf/Object.h"

#include <cstdint>

class VXAutotitleConfiguration;
class VXTrackChangesDisplayMode;

class VXAutotitleMap : public pf::Object {
public:
    // The registered layout's map, or this empty one.
    static pf::Ref<VXAutotitleMap> create();

    virtual void setAutotitleConfiguration(VXAutotitleConfiguration* configuration) { (void)configuration; }
    // None when tracked changes are not shown.
    virtual void setTrackChangesDisplayMode(VXTrackChangesDisplayMode* mode) { (void)mode; }
    virtual void applyDemage(VXTextModelDemage demage) { (void)demage; }
    virtual void resetPointers() {}
    virtual void setTotalTextLength(uint64_t length) { (void)length; }

    const char* className() const override { return "VXAutotitleMap"; }
};
