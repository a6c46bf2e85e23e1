#pragma once
// The text in front of a citation, which a reference manager is sent with
// each citation so that it can tell similar citations apart, and which the
// citation editor shows: the plain text of the citation's paragraph up to
// it, or of the paragraph before when the citation starts its own, at most
// its last 150 UTF-16 units.

#include "pf/AttributedString.h"

#include <QString>

#include <cstdint>
#include <optional>

class VXAutotitleConfiguration;
class VXNoteStreamContainer;
class VXTextVariableProvider;
class VXXRefMap;

// The text the citation editor and the citation list show for a citation at
// the very start of a text.
inline const char* const VXCitationAtBeginningOfTextPreText = "<citation at the beginning of text>";
// The most UTF-16 units of a pre-text.
inline constexpr uint64_t VXCitationPreTextMaximumLength = 150;

// `text` is the text that holds the citation (the cell's text for one in a
// cell, the note's for one in a note) and `offset` the citation's offset in
// it. Notes in the stretch are written as numbered marks followed by their
// texts when a note stream container is given. None for an offset past the
// text.
std::optional<QString> extractPreTextAtOffsetVariableProviderAutotitleConfigurationNoteStreamContainertReferenceResolverExpandStoryPointsInline(
    const pf::AttributedString* text, uint64_t offset, VXTextVariableProvider* variableProvider,
    const VXAutotitleConfiguration* autotitleConfiguration, VXNoteStreamContainer* noteStreamContainer,
    VXXRefMap* referenceResolver, bool expandStoryPointsInline);
