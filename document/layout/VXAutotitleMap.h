#pragma once
// The numbering states of the autotitles along the main text. Before each
// flow it learns the configuration and display mode in force, moves its
// entries past the damage, starts numbering again from the top and learns
// the text's length; layout fills it as it meets the autotitles. Layout's
// map derives from this one, which holds nothing.
//
// A map location is the index of an autotitle in text order; a map range is
// a range of such indexes. Locations and ranges stay valid until the next
// flow rebuilds the map.

#include "VXTextRecords.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXAutotitleConfiguration;
class VXTextVariableProvider;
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
    virtual void setTotalTextLength(uint64_t length) { totalTextLength_ = length; }
    uint64_t totalTextLength() const { return totalTextLength_; }

    // ---- lookups by map location ----
    virtual uint64_t elementsCount() const { return 0; }
    // The text offset of the autotitle at the location; a location at or
    // past the count raises an internal inconsistency ("index out of bounds").
    virtual uint64_t elementOffsetAtIndex(uint64_t index) const;
    // The entry's offset; the count stands for the end of the text; a larger
    // location raises an internal inconsistency ("location out of bounds").
    uint64_t mapLocationToTextOffset(uint64_t location) const;
    // From the first entry's offset to the offset of the entry after the
    // range (the end of the text when the range reaches the last entry).
    pf::Range mapRangeToTextRange(pf::Range mapRange) const;
    // The caption the outline shows for the entry; empty without one.
    virtual QString getOutlineCpationForMapLocation(uint64_t location, VXTextVariableProvider* variableProvider) const
    {
        (void)location;
        (void)variableProvider;
        return {};
    }

    const char* className() const override { return "VXAutotitleMap"; }

private:
    uint64_t totalTextLength_ = 0;
};
