// A test's stub may be empty.
#include "window/planted/VXPlantedOwner.h"

class VXStubbedWindow : public VXPlantedOwnerInterface {
public:
    void somethingChanged(int) override {}
};
