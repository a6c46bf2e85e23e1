#pragma once
// Enumerated values of settings, views and style sets, the legacy-only cell
// border kind, and the enumerations of the table, object, change-tracking and
// export code, which follow the same pattern.

#include "attributes/enums/VXEnum.h"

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
VX_ENUM_CLASS_BEGIN(VXCellBorderType, cellBorderTypeWithValue, None,
    {0, nullptr, nullptr},
    {1, nullptr, nullptr})
    // The stroke type "solid" for a stored 1, "none" for any other value.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXImageFittingType, imageFittingTypeWithValue, None,
    {0, "scale", nullptr},
    {1, "crop", nullptr})

VX_ENUM_CLASS(VXCellVerticalAlignment, cellVerticalAlignmentWithValue, None,
    {0, "top", nullptr},
    {1, "middle", nullptr},
    {2, "bottom", nullptr},
    {3, "justify", nullptr})

VX_ENUM_CLASS_BEGIN(VXWrapAroundType, wrapAroundTypeWithValue, None,
    {0, "none", nullptr},
    {1, "left", nullptr},
    {2, "right", nullptr},
    {3, "left-and-right", nullptr},
    {4, "bigger-side", nullptr},
    {5, "skip-center", nullptr},
    {6, "skip-and-align-left", nullptr},
    {7, "skip-and-align-right", nullptr})
    // A wrap mode the placement of a graphic object supports. A floating
    // object has no band of its own to align in, so the skipping alignments
    // become the side the text keeps free; an inline object sits in its line,
    // where "the bigger side" means both.
    VXWrapAroundType* wrapAroundTypeSuitableForFloating(bool floating) const
    {
        if (floating && (value() == 6 || value() == 7))
            return wrapAroundTypeWithValue(value() == 7 ? 1 : 2);
        if (!floating && value() == 4)
            return wrapAroundTypeWithValue(3);
        return const_cast<VXWrapAroundType*>(this);
    }
VX_ENUM_CLASS_END

// How a document shows its tracked changes: "Original" hides insertions and
// shows the text as it was; "Final" and "Final with Markup" hide deletions and
// show it as it will be once accepted; "Show Changes" shows both. Whether
// changes are also marked on screen is decided by rendering, not here.
VX_ENUM_CLASS_BEGIN(VXTrackChangesDisplayMode, trackChangesDisplayModeWithValue, Localized,
    {0, "original", "Original"},
    {1, "show-changes", "Show Changes"},
    {2, "final", "Final"},
    {3, "final-with-markup", "Final with Markup"})
    static const QString& vxxmlTag()
    {
        static const QString tag = QStringLiteral("track-changes-display-mode");
        return tag;
    }
    bool shouldHideInsertions() const { return value() == 0; }
    bool shouldHideDeletions() const { return value() == 2 || value() == 3; }
VX_ENUM_CLASS_END

// The colour that marks one change author's changes; the display names are
// the colours' names in the interface. Rendering chooses the actual colours.
VX_ENUM_CLASS_BEGIN(VXAuthorColor, authorColorWithValue, Localized,
    {0, "blue", "Sky"},
    {1, "yellow", "Cantaloupe"},
    {2, "green", "Honeydew"},
    {3, "purple", "Lavender"},
    {4, "gray", "Aluminum"},
    {5, "orange", "Tangerine"})
    // Stored files spell the element without the "h".
    static const QString& vxxmlTag()
    {
        static const QString tag = QStringLiteral("autor-color");
        return tag;
    }
    QString colorName() const { return stringDescription(); }
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXEPUBNotePlacement, epubNotePlacementWithValue, None,
    {0, "aside", nullptr},
    {1, "end-of-unit", nullptr},
    {2, "end-of-document", nullptr})

VX_ENUM_CLASS(VXPXCSSExportImageFormatType, cssExportImageFormatTypeWithValue, None,
    {0, "jpeg", nullptr},
    {1, "png", nullptr})
