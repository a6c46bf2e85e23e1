#pragma once
// Helpers shared by the style tests.

#include "../../../foundation/tests/LogCapture.h"

#include <QString>

#include <ostream>

// Lets failing expectations print texts readably.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
