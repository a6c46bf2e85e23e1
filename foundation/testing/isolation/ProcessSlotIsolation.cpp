// Linked into every test program: what the program registered before its
// first test (static initialisers, global environments) is what each suite
// and each test starts from, whatever the tests before it registered. Tests
// then pass in any order, run whole in one process or shuffled.

#include "foundation/services/VXProcessSlot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ProcessSlotIsolation : public ::testing::EmptyTestEventListener {
public:
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest&) override
    {
        program_ = std::make_unique<VXProcessSlotsSnapshot>();
    }
    void OnTestStart(const ::testing::TestInfo&) override { test_ = std::make_unique<VXProcessSlotsSnapshot>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { test_.reset(); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override
    {
        if (program_)
            program_->restore();
    }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest&) override { program_.reset(); }

private:
    std::unique_ptr<VXProcessSlotsSnapshot> program_;
    std::unique_ptr<VXProcessSlotsSnapshot> test_;
};

[[maybe_unused]] const bool processSlotIsolationInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessSlotIsolation);
    return true;
}();

} // namespace
