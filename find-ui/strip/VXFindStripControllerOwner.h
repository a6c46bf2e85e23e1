#pragma once
// What the find strip asks of the document it searches, and of the window
// part that holds it. The document runs the searches and replacements in
// its current pane; the container shows, hides and sizes the strip.

#include "find/document/VXDocumentReplaceAll.h"
#include "find/document/VXFindAnswer.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/matching/VXMatchOptions.h"

#include "pf/Dictionary.h"

#include <QString>

#include <cstdint>

class VXAutotitleConfiguration;
class VXFindStripController;
class VXNoteStreamContainer;
class VXOperationProgressNotifier;
class VXStyleEnvironment;
class VXStyleSet;

class VXFindStripControllerOwner {
public:
    virtual ~VXFindStripControllerOwner() = default;
    // None while the document has no model.
    virtual VXStyleSet* styleSet() = 0;
    // Selects and shows the match. Not found, or stopped by the matcher's
    // budget (which the strip may raise to go on), leaves the selection.
    virtual VXFindAnswer findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
        const VXRegexGroup& regex, const pf::Dictionary* attributes, VXMatchOptions options,
        VXMatchLocation location, bool backwards, VXRegexWorkBudget budget) = 0;
    // Replaces the current selection (the match found last); the
    // replacement becomes the selection. False when nothing was replaced.
    [[nodiscard]] virtual bool replaceWithRegexAttributes(const VXRegexGroup& regex,
                                                          const pf::Dictionary* attributes) = 0;
    // The number of replacements, inside the selection with its location
    // bit, else over the whole document; and whether a search stopped
    // before the end.
    virtual VXDocumentReplaceAllResult replaceAllRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributesProgressNotifier(
        const VXRegexGroup& findRegex, const pf::Dictionary* searchAttributes, VXMatchOptions options,
        VXMatchLocation location, const VXRegexGroup& replaceRegex, const pf::Dictionary* replaceAttributes,
        VXOperationProgressNotifier* progress) = 0;
    virtual VXStyleEnvironment* styleEnvironment() = 0;
    // The strip closed, or Tab leaves it: the pages take the keyboard.
    virtual void findStripDidClose(VXFindStripController&) = 0;
    virtual void findStripWantsToPassFocus(VXFindStripController&) = 0;
    virtual VXAutotitleConfiguration* autotitleConfigurationForFindStripController(VXFindStripController&)
    {
        return nullptr;
    }
    virtual VXNoteStreamContainer* noteStreamContainerForFindStripController(VXFindStripController&) { return nullptr; }
    // The selection as plain text, its white space and paragraphs kept.
    virtual QString selectionAsStringForFindStripController(VXFindStripController&) = 0;
};

class VXFindStripContainer {
public:
    virtual ~VXFindStripContainer() = default;
    // The strip will take the new height: while it shows, the panes give
    // or take the difference.
    virtual void findStripWillChangeHeight(VXFindStripController&, double height) = 0;
    // Hides the strip.
    virtual void findStripWantsToClose(VXFindStripController&, bool close) = 0;
};
