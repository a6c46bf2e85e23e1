// The interface tests' application, made before the first test.
#include "platform/ui/tests/UiTestApplication.h"

UITEST_APPLICATION_ENVIRONMENT()
