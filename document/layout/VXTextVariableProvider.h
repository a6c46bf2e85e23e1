#pragma once
// Where laid-out text finds the values of the document's variables (dates,
// the numbered text variables, the change count). The document model answers
// it.

#include <QDateTime>
#include <QString>

#include <cstdint>

class VXTextVariableProvider {
public:
    virtual ~VXTextVariableProvider() = default;
    virtual QDateTime creationDate() const = 0;
    virtual QDateTime openingDate() const = 0;
    // The text variable of that number (0 to 19); a null string when there is
    // none.
    virtual QString getVariableStringWithIndex(uint64_t index) const = 0;
    virtual uint64_t changeCount() const = 0;
};
