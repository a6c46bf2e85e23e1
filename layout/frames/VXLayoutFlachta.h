#pragma once
// What the layers above a planned flachta read of it: the stretch of text
// it holds and its columns. The engine's balancing operations join this
// interface as the engine comes.

#include "paragraph/chunks/VXLineOffset.h"

#include "pf/Array.h"

class VXLayoutFlachta {
public:
    virtual ~VXLayoutFlachta() = default;

    virtual VXLineOffset startLineOffset() const = 0;
    virtual VXLineOffset endLineOffset() const = 0;
    // The columns, in order; each implements VXLayoutColumn.
    virtual const pf::Array* columns() const = 0;
};
