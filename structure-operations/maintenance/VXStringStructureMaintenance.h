#pragma once
// Keeping the inline objects of a whole document consistent from the
// wrapper of its main text, after what they depend on changed: the lengths
// and targets of cross-references, autotitles after a change of their
// configuration, notes whose stream is replaced or removed. Also inserting
// autotitles so that each stands after the break its stream asks for, and
// changing the outline level of an autotitle's paragraph.
//
// Notes and table cells are reached through the wrappers that enclose their
// locations, so each change is one undoable change of the text that holds
// it. Every change of length is told to the length-change client, so that
// selections and the navigation history follow.

#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/Set.h"

#include <QString>

#include <cstdint>

class VXAutotitle;
class VXAutotitleConfiguration;
class VXChangeAuthor;
class VXDocumentTextRange;
class VXElementLengthChangeNotificationClient;
class VXNoteStream;
class VXString;
class VXStyleSet;

// The strength of a break before an autotitle: return 1, column break 2,
// page break 3, section break 4, page-style break 5, anything else 0. A
// stronger break stands in for a weaker one.
int32_t autotitlePrefixBreakStrength(char16_t character);

// Every reference whose target is in the dictionary (target identification
// to the information layout renders it from) gets the length that
// information gives it. Nothing changed: no bracket, no notice.
void updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(VXString* string, const pf::Dictionary* targets,
                                                                       const VXAutotitleConfiguration* configuration,
                                                                       VXElementLengthChangeNotificationClient* client);
// Points every reference to the old target at the new one; an empty new
// identification changes nothing.
void changeXRefTargetIDsFromTo(VXString* string, const QString& oldTargetID, const QString& newTargetID);

// Applies the stream changes (stream identification to change description)
// to the main text as one undoable replacement of the whole text, then
// brings the references to the changed autotitles to their new lengths.
void applyAutotitleChangesAutotitleConfigurationLengthChangeClient(VXString* string, const pf::Dictionary* changes,
                                                                 const VXAutotitleConfiguration* configuration,
                                                                 VXElementLengthChangeNotificationClient* client);
// Installs the operation above as the way the editable text model applies
// the changes a configuration change describes.
void VXInstallAutotitleChangeApplier();

// The notes of the streams move to the new stream, their texts following
// its note-text attributes; with no new stream they are deleted. Opens no
// bracket of its own.
void replaceNoteStreamsFromWithStreamLengthChangeClient(VXString* string, const pf::Set* streams, VXNoteStream* newStream,
                                                        VXElementLengthChangeNotificationClient* client);

// Inserts the autotitle over the range (a selection ending in a paragraph
// break keeps it), preceded by the break its stream asks for unless a break
// at least as strong is already there; a title gets its stream's paragraph
// attributes. Answers the range of the autotitle's own run.
pf::Range insertAutotitleAsMentionAtRangeBaseLocationLengthChangeClientAutotitleConfigurationChangeAuthorShouldHideDeletions(
    VXString* string, VXAutotitle* autotitle, bool asMention, pf::Range range, const VXDocumentTextRange* baseLocation,
    VXElementLengthChangeNotificationClient* client, const VXAutotitleConfiguration* configuration,
    VXChangeAuthor* author, bool shouldHideDeletions);
// After autotitles came in by other means (pasting): each gets the break and
// the paragraph attributes of its stream. Answers the range grown by the
// breaks inserted.
pf::Range postProcessInsertedAutotitlesInRangeBaseLocationLengthChangeClientAutotitleConfigurationChangeAuthorShouldHideDeletions(
    VXString* string, pf::Range range, const VXDocumentTextRange* baseLocation,
    VXElementLengthChangeNotificationClient* client, const VXAutotitleConfiguration* configuration,
    VXChangeAuthor* author, bool shouldHideDeletions);

// Rebuilds the paragraph for the outline manipulation (see
// VXAutotitleParagraphLevels) and puts it in place, changing the break
// before it when its heading changes to a stream with another prefix.
// Answers whether the paragraph changed; its range, the new selection and
// the cross-reference target of the new autotitle (none when it has none)
// are updated through the pointers. Opens no bracket of its own.
bool applyAutotitleLevelManipulationTypeStreamIdentificationOnParagraphAutotitleConfigurationStyleSetNewSelectionXrefTargetsLengthChangeClient(
    VXString* string, int32_t type, const QString& streamIdentification, pf::Range* paragraph,
    const VXAutotitleConfiguration* configuration, const VXStyleSet* styleSet, pf::Ref<VXDocumentTextRange>* newSelection,
    pf::Ref<pf::MutableDictionary>* xrefTargets, VXElementLengthChangeNotificationClient* client);
