#pragma once
// What the autotitle palette asks of the editor in front: the document
// pane, a rich-text field or the outline pane. The palette reads the
// client's configuration and capabilities when it refreshes and sends every
// insertion, level change and edit back to it; the client records the undo.

#include "pf/Object.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class VXAutotitle;
class VXAutotitleConfiguration;
class VXDocumentTextRange;

// How a paragraph's outline level is changed (sent to the client).
enum : int32_t {
    VXAutotitleLevelDeeper = 1,              // the child stream
    VXAutotitleLevelHigher = 2,              // the parent stream
    VXAutotitleLevelClear = 3,
    VXAutotitleLevelToggleContinuation = 4,  // continue the previous heading's level
    VXAutotitleLevelOfStream = 6,            // the level of the structure stream given
};

// The bits of the client's auto-indent status.
enum : uint32_t {
    VXAutoindentApplies = 1,               // auto-indent is on and the selection is in the main text
    VXAutoindentRightToLeft = 2,           // the paragraph runs right to left
    VXAutoindentContinuation = 4,          // one paragraph continuing a heading's level
    VXAutoindentContinuationOverrides = 8, // that paragraph has its own indent or margin
};

class VXAutotitlePaletteClient {
public:
    virtual ~VXAutotitlePaletteClient() = default;

    // None while the client has no document.
    virtual const VXAutotitleConfiguration* autotitleConfiguration() = 0;
    virtual bool canEditAutotitleConfiguration() = 0;
    virtual bool canInsertStructureAutotitles() = 0;
    virtual bool canInsertCaptionAutotitles() = 0;
    virtual bool canBatchInsertAutotitles() = 0;
    virtual void batchInsertAutotitlesForStream(const QString& streamIdentification) = 0;
    virtual void insertAutotitleForStreamIdentification(const QString& streamIdentification) = 0;
    virtual void applyAutotitleLevelManipulationType(int32_t type) = 0;
    virtual void applyAutotitleLevelManipulationTypeStreamIdentification(int32_t type,
                                                                         const QString& streamIdentification) = 0;
    virtual uint32_t autoindentStatus() = 0;
    // The streams of the autotitles in the selection.
    virtual QStringList selectedAutotitleStreams() = 0;
    virtual void applyContinuationOverridesOnSetup() = 0;
    virtual void editAutotitleConfiguration() = 0;
    virtual bool editingEnabled() = 0;
    virtual void configureFormattingForStreamWithIDMention(const QString& streamIdentification, bool mention) = 0;
    // The autotitle the selection is (none otherwise) and where it stands.
    virtual pf::Ref<VXAutotitle> selectedAutoTitleForAutotitlePalette() = 0;
    virtual pf::Ref<VXDocumentTextRange> selectedAutoTitleLocationForAutotitlePalette() = 0;
    virtual void editSelectedAutotitleForAutotitlePalette() = 0;
    virtual void jumpToXRefReferenceForAutotitlePalette(const QString& targetID) = 0;
};
