#pragma once
// What layout reads of a planned page of the previous flow beside what the
// document model reads (VXPlannedPage): the stretch of text the page holds
// and its flachtas. Layout's planned pages implement both.

#include "typesetting/paragraph/chunks/VXLineOffset.h"

#include "pf/Array.h"

class VXLayoutPage {
public:
    virtual ~VXLayoutPage() = default;

    virtual VXLineOffset startLineOffset() const = 0;
    virtual VXLineOffset endLineOffset() const = 0;
    // The flachtas, top to bottom; each implements VXLayoutFlachta.
    virtual const pf::Array* flachtas() const = 0;
};
