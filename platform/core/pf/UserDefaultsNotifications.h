#pragma once
// What an instance of UserDefaults tells its observers.

#include <QString>

namespace pf {

// Posted by an instance (the sender) after one of its values was set or
// removed, on the thread that changed it.
inline const QString UserDefaultsDidChangeNotification = QStringLiteral("UserDefaultsDidChangeNotification");

} // namespace pf
