#pragma once
// What rendered text asks of the page it stands on: its page number as the
// page shows it, and the number of pages of the document as shown.

#include <QString>

class VXPageInfoProvider {
public:
    virtual ~VXPageInfoProvider() = default;
    virtual QString pageNumberString() const = 0;
    // None where the page does not know it.
    virtual QString totalPageNumberString() const { return QString(); }
};
