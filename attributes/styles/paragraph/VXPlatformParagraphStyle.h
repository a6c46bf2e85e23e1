#pragma once
// The paragraph settings that imported text (rich text, the pasteboard)
// brings along, in the platform's terms: a paragraph style can be made from
// them.

#include <vector>

struct VXPlatformParagraphStyle {
    enum class Alignment { Left, Right, Center, Justified, Natural };
    enum class TabType { Left, Right, Center, Decimal };
    struct TabStop {
        double location = 0;
        TabType type = TabType::Left;
    };

    // Any other value of an imported alignment is logged and read as start.
    int alignment = int(Alignment::Natural);
    bool rightToLeft = false;
    double headIndent = 0;
    double tailIndent = 0;        // positive: from the leading edge; zero or negative: from the trailing edge
    double firstLineHeadIndent = 0;
    std::vector<TabStop> tabStops;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
};
