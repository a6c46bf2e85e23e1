#pragma once
// The one fixture for what a test registers for the whole process: the
// concrete classes behind abstract ones, shared services, makers, formats.
// Everything registered while it lives is put back as it was when it
// goes, and slots first filled inside its scope are emptied again:
//
//     testsupport::ScopedRegistrations registrations{&VXPreviewStartUp};
//     VXNote::setConcreteSubclass(&MyTestNote::make);   // undone too
//
// Every test program also puts back, after each test and after each suite,
// what its global start-up registered (foundation/testing/isolation), so a
// test that forgets cannot change the next one; the fixture is for a scope
// narrower than a test, and for saying what the test relies on.

#include "foundation/services/VXProcessSlot.h"

namespace testsupport {

class ScopedRegistrations {
public:
    ScopedRegistrations() = default;
    // Runs a start-up inside the scope (a program's, or a test's own).
    template <class StartUp>
    explicit ScopedRegistrations(StartUp&& startUp)
    {
        startUp();
    }
    ScopedRegistrations(const ScopedRegistrations&) = delete;
    ScopedRegistrations& operator=(const ScopedRegistrations&) = delete;

    // Empties every slot, for a test that starts from nothing (and then
    // lists what a start-up fills).
    void emptyAll() { VXProcessSlotsSnapshot::emptyAll(); }

private:
    VXProcessSlotsSnapshot saved_;
};

} // namespace testsupport
