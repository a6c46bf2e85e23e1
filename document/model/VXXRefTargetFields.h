#pragma once
// The identifier and title of what a graphic object's xrefTarget answers.
// Images are the only objects that are cross-reference targets; any other
// target has neither.

#include "structures/objects/VXInlineImage.h"

#include <QString>

inline QString VXXRefTargetIDOfTarget(const pf::Object* target)
{
    const auto* image = pf::as<VXInlineImage>(target);
    return image ? image->xRefTargetID() : QString();
}

inline QString VXXRefTitleOfTarget(const pf::Object* target)
{
    const auto* image = pf::as<VXInlineImage>(target);
    return image ? image->xrefTitle() : QString();
}
