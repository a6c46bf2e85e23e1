#pragma once
// The user's libraries as the generic controls see them: the colour
// library's default palette and its pasteboard form for the colour pickers,
// and the tag library's icons for tag badges. The controls stand below the
// libraries and ask through their own interfaces; this installs the
// libraries behind them.

// Installs the colour palette store and the tag image source (once is
// enough; again does no harm).
void VXInstallControlLibraryStores();
