#pragma once
// The switch for expanding snippets while typing, kept by the auto-expander
// panel and read by the snippet expander, and the notice of its change.

#include <QString>

inline const QString VXAutoExpanderOnKey = QStringLiteral("auto-expand-on");
inline const QString VXAutoExpanderPanelStatusChangedNotification = QStringLiteral("VXAutoExpanderPanel-status-changed-notification");
