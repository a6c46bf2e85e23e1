#pragma once
// The numbering states of the autotitles along the main text. Before each
// flow it learns the configuration and display mode in force, moves its
// entries past the damage, starts numbering again from the top and learns
// the text's length; layout fills it as it meets the autotitles.

#include "VXTextRecords.h"

#include "pf/Object.h"

#include <cstdint>

class VXAutotitleConfiguration;
class VXTrackChangesDisplayMode;

class VXAutotitleMap : public pf::Object {
public:
    virtual void setAutotitleConfiguration(VXAutotitleConfiguration* configuration) = 0;
    // None when tracked changes are not shown.
    virtual void setTrackChangesDisplayMode(VXTrackChangesDisplayMode* mode) = 0;
    virtual void applyDemage(VXTextModelDemage demage) = 0;
    virtual void resetPointers() = 0;
    virtual void setTotalTextLength(uint64_t length) = 0;

    const char* className() const override { return "VXAutotitleMap"; }
};
