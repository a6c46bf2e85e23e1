#pragma once
// A planted window class whose owner callback does nothing: the empty
// handler check must refuse it. Its tests may stub, and are not counted.

class VXPlantedOwnerInterface {
public:
    virtual ~VXPlantedOwnerInterface() = default;
    virtual void somethingChanged(int kind) = 0;
};

class VXPlantedWindow : public VXPlantedOwnerInterface {
public:
    void somethingChanged(int) override {}
};
