#pragma once
// Hashes of the fields value objects compare, so that values that compare
// equal always hash alike.

#include <QHash>
#include <QString>

#include <cstddef>
#include <functional>

// 0.0 and -0.0 compare equal, so they must hash alike.
inline size_t VXHashOfDouble(double v)
{
    return std::hash<double>()(v == 0 ? 0.0 : v);
}

inline size_t VXHashOfString(const QString& s)
{
    return qHash(s);
}
