#pragma once
// What rendered text asks of the page it stands on: its page number as the
// page shows it.

#include <QString>

class VXPageInfoProvider {
public:
    virtual ~VXPageInfoProvider() = default;
    virtual QString pageNumberString() const = 0;
};
