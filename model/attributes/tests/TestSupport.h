#pragma once
// Shared helpers of the attribute tests.

#include <QString>

#include <ostream>

// Lets failing expectations print texts readably.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
