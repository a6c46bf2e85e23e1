// This test program starts as a program that edits and draws documents
// does; each test starts from what this start-up registered.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include <gtest/gtest.h>

namespace {

class MultipartTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { multiparttest::prepareProgram(); }
};

[[maybe_unused]] auto* const multipartTestEnvironment = ::testing::AddGlobalTestEnvironment(new MultipartTestEnvironment);

} // namespace
