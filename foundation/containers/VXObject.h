#pragma once
// The base of the objects that layout and rendering make by the thousand
// (planned pages, columns, strikes). Their count is pf::Object's: making it a
// plain counter would need virtual retain and release on every object, which
// costs more across the program than a relaxed atomic increment saves here.
// Such objects still belong to one thread at a time.

#include "pf/Object.h"

class VXObject : public pf::Object {
public:
    const char* className() const override { return "VXObject"; }
};
