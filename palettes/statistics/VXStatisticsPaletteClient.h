#pragma once
// What the statistics palette asks of the pane whose document it counts.

#include <cstdint>

struct VXDocumentStatistics;

// The pane whose document is counted.
class VXStatisticsPaletteClient {
public:
    virtual ~VXStatisticsPaletteClient() = default;
    // Fills every count of the record for the option bits.
    virtual void collectDocumentStatisticsOptions(VXDocumentStatistics* statistics, uint64_t options) = 0;
};
