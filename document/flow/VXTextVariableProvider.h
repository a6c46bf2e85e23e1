#pragma once
// Where laid-out text finds the values of document variables (dates, the
// document info's variables) and whether they may have changed.

#include <QDateTime>
#include <QString>

#include <cstdint>

class VXTextVariableProvider {
public:
    virtual ~VXTextVariableProvider() = default;
    virtual QDateTime creationDate() const = 0;
    virtual QDateTime openingDate() const = 0;
    virtual QString getVariableStringWithIndex(uint64_t index) const = 0;
    // Changes whenever a variable may have; caches keyed by it stay valid
    // while it stays the same.
    virtual uint64_t changeCount() const = 0;
};
