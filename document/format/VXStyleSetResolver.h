#pragma once
// How a document read finds the style set its archive names; the style set
// manager answers for the program, tests answer with sets of their own.

#include <QString>

class VXStyleSet;

// Finds the style set a document names.
class VXStyleSetResolver {
public:
    virtual ~VXStyleSetResolver() = default;
    virtual VXStyleSet* styleSetWithID(const QString& stylesetID) = 0;
    virtual VXStyleSet* defaultStyleSet() = 0;
};
