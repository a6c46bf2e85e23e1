#pragma once
// Values that refer to styles add those styles to a style set, so that
// copying the values somewhere else can bring their styles along.

class VXStyleSet;

class VXRelatedStylesCollecting {
public:
    virtual ~VXRelatedStylesCollecting() = default;
    virtual void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const = 0;
};
