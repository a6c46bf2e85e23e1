#pragma once
// What an export reads of a document, whoever holds it: the window's
// document model, or the loader of a program that exports without a window.
// Every export entry point takes one, so the same document gives the same
// file by every road.

#include "pf/Error.h"
#include "pf/Object.h"

#include <functional>
#include <vector>

class VXAnnotationLocation;
class VXAutotitleConfiguration;
class VXAutotitleMap;
class VXDocumentTextRange;
class VXEPUBSetup;
class VXEditableTextModel;
class VXNoteStreamContainer;
class VXOffsetMappedArray;
class VXPageMap;
class VXPlannedPage;
class VXRenderedPage;
class VXTarsinDocumentInfo;
class VXTarsinDocumentSetup;
class VXTextVariableProvider;
class VXTrackChangesDisplayMode;
class VXXRefMap;
struct VXDocumentExportSettings;
struct VXTableOfContentsPlace;
namespace pf {
class Array;
class AttributedString;
}

class VXExportSource {
public:
    virtual ~VXExportSource() = default;

    virtual VXEditableTextModel* textModel() const = 0;
    virtual const pf::AttributedString* documentAttributedString() const = 0;
    virtual VXAutotitleConfiguration* autotitleConfiguration() const = 0;
    virtual VXNoteStreamContainer* noteStreamContainer() const = 0;
    virtual VXTextVariableProvider* variableProvider() = 0;
    virtual VXTarsinDocumentSetup* documentSetup() const = 0;
    virtual VXTarsinDocumentInfo* documentInfo() const = 0;
    virtual VXXRefMap* xrefMap() const = 0;
    virtual VXPageMap* pageMap() const = 0;
    virtual VXAutotitleMap* autotitleMap() const = 0;
    // How the text shows tracked changes, as the document keeps it: the
    // plain-text and outline exports leave out what it hides.
    virtual VXTrackChangesDisplayMode* trackChangesDisplayMode() const = 0;

    // The choices the document keeps (VXDocumentExportSettings.h).
    virtual VXDocumentExportSettings exportSettings() const = 0;
    // The planned pages, laid out now when there are none yet (the page
    // map and the cross-reference map are then filled); none, with the
    // reason, when the document cannot be laid out.
    virtual pf::Array* exportPages(pf::Ref<pf::Error>* outError) = 0;
    // The authors of the tracked changes, in the document's order; none
    // when the export writes no revisions (the document model: while
    // changes are not tracked).
    virtual const pf::Array* exportChangeAuthors() = 0;
    // The floating elements by text offset, as the RTF and EPUB exports
    // anchor them; none when the document keeps no such map.
    virtual pf::Ref<VXOffsetMappedArray> floatingElementsMapForExport() = 0;
    // The EPUB setup the document keeps; none when it has none.
    virtual VXEPUBSetup* exportEPUBSetup() const = 0;
    // A planned page of exportPages as rendering draws it for the document.
    virtual pf::Ref<VXRenderedPage> exportRenderedPage(const VXPlannedPage* page) = 0;
    // The comments and changes a stretch of text shows, as notes of a
    // PDF's pages.
    virtual std::vector<pf::Ref<VXAnnotationLocation>> exportAnnotationLocations(const VXDocumentTextRange* range) = 0;
    // Called before an export that writes tracked changes as revisions: the
    // text then shows every change. Answers what puts the display back
    // (empty when nothing changed).
    virtual std::function<void()> showChangesForExport() { return {}; }
    // The tables of contents the program made in the main text, for the
    // formats that keep them as tables their readers update.
    virtual std::vector<VXTableOfContentsPlace> exportTablesOfContents() = 0;
};
