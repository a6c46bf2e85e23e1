#pragma once
// Enumerated values of settings, views and style sets, the legacy-only cell
// border kind, and the enumerations of the table, object, change-tracking and
// export code, which follow the same pattern.

#include "VXEnum.h"

VX_ENUM_CLASS(VXStyleSetLockingState, lockingStateWithValue, None,
    {0, "unlocked", nullptr},
    {1, "locked-by-user", nullptr},
    {2, "locked-by-hardware", nullptr})

VX_ENUM_CLASS(VXZoomMode, zoomModeWithValue, None,
    {0, "explicit", nullptr},
    {1, "fit-width", nullptr},
    {2, "fit-page", nullptr})

VX_ENUM_CLASS(VXSpreadMode, spreadModeWithValue, Localized,
    {0, "one-up", "One Up"},
    {1, "two-up", "Two Up"},
    {2, "four-up", "Four Up"},
    {3, "spread", "Spread"})

// Exists only for reading older binary documents, where a stored cell border
// kind becomes a stroke type. Never written to XML; no instance is handed out.
VX_ENUM_CLASS(VXCellBorderType, cellBorderTypeWithValue, None,
    {0, nullptr, nullptr},
    {1, nullptr, nullptr})

VX_ENUM_CLASS(VXImageFittingType, imageFittingTypeWithValue, None,
    {0, "scale", nullptr},
    {1, "crop", nullptr})

VX_ENUM_CLASS(VXCellVerticalAlignment, cellVerticalAlignmentWithValue, None,
    {0, "top", nullptr},
    {1, "middle", nullptr},
    {2, "bottom", nullptr},
    {3, "justify", nullptr})

VX_ENUM_CLASS(VXWrapAroundType, wrapAroundTypeWithValue, None,
    {0, "none", nullptr},
    {1, "left", nullptr},
    {2, "right", nullptr},
    {3, "left-and-right", nullptr},
    {4, "bigger-side", nullptr},
    {5, "skip-center", nullptr},
    {6, "skip-and-align-left", nullptr},
    {7, "skip-and-align-right", nullptr})

VX_ENUM_CLASS(VXTrackChangesDisplayMode, trackChangesDisplayModeWithValue, None,
    {0, "original", nullptr},
    {1, "show-changes", nullptr},
    {2, "final", nullptr},
    {3, "final-with-markup", nullptr})

VX_ENUM_CLASS(VXAuthorColor, authorColorWithValue, None,
    {0, "blue", nullptr},
    {1, "yellow", nullptr},
    {2, "green", nullptr},
    {3, "purple", nullptr},
    {4, "gray", nullptr},
    {5, "orange", nullptr})

VX_ENUM_CLASS(VXEPUBNotePlacement, epubNotePlacementWithValue, None,
    {0, "aside", nullptr},
    {1, "end-of-unit", nullptr},
    {2, "end-of-document", nullptr})

VX_ENUM_CLASS(VXPXCSSExportImageFormatType, cssExportImageFormatTypeWithValue, None,
    {0, "jpeg", nullptr},
    {1, "png", nullptr})
