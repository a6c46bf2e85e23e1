#pragma once
// The enumerated values of graphic objects: how text wraps around an object,
// and how an image fills its frame.

#include "VXEnum.h"

VX_ENUM_CLASS_BEGIN(VXWrapAroundType, wrapAroundTypeWithValue, Localized,
    {0, "none", "None"},
    {1, "left", "Left"},
    {2, "right", "Right"},
    {3, "left-and-right", "Left and Right"},
    {4, "bigger-side", "Bigger Side"},
    {5, "skip-center", "Skip, Center"},
    {6, "skip-and-align-left", "Skip, Align Left"},
    {7, "skip-and-align-right", "Skip, Align Right"})
    // A wrap mode the placement supports. A floating object has no band of
    // its own to align in, so the skipping alignments become the side the
    // text keeps free; an inline object is centred in its line, where "the
    // bigger side" means both.
    VXWrapAroundType* wrapAroundTypeSuitableForFloating(bool floating) const;
VX_ENUM_CLASS_END

VX_ENUM_CLASS(VXImageFittingType, imageFittingTypeWithValue, Localized,
    {0, "scale", "Scale"},
    {1, "crop", "Crop"})
