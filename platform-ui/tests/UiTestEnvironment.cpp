// The interface tests' application, made before the first test.
#include "platform-ui/testing/UiTestApplication.h"

UITEST_APPLICATION_ENVIRONMENT()
