/*
 * Gives the readers and writers of a package one shared set of string constants for looking up
 * entries in nested dictionaries. A lookup goes down level by level: a kDocument constant finds an
 * entry in the root, and where that entry is itself a dictionary, the constants grouped further
 * down under its name find what is inside. A string changed here no longer matches files already
 * stored, whose entry would then read as absent. The constants are inline, so the source files
 * that include them share one object for each.
 */
#pragma once
// The keys of the document dictionary, the root of a package's main.xml, and
// of the dictionaries inside it. Stored files depend on their spelling.

#include <QString>

// Top level.
inline const QString kDocumentTextModelKey = QStringLiteral("text-model");
inline const QString kDocumentSetupKey = QStringLiteral("document-setup");
inline const QString kDocumentInfoKey = QStringLiteral("document-info");
inline const QString kDocumentEPUBSetupKey = QStringLiteral("epub-setup");
inline const QString kDocumentPrintInfoKey = QStringLiteral("print-info");
inline const QString kDocumentBibliographyFormatIdentifierKey = QStringLiteral("bibliography-format-identifier");
inline const QString kDocumentLiveBibliographyOnKey = QStringLiteral("live-bibliography-on");
// Written only when set: the citations were unscanned and stay temporary.
inline const QString kDocumentCitationsKeptTemporaryKey = QStringLiteral("citations-kept-temporary");
// From here to the numbered-format entry the bibliography switches lie side by side in the root,
// not in a dictionary of their own. Their common "bibliography-" prefix keeps them apart from
// their neighbours, so a new switch of this kind should carry it too.
inline const QString kDocumentBibliographyShouldGenerateKey = QStringLiteral("bibliography-should-generate-bibliography");
inline const QString kDocumentBibliographyMultibibOnKey = QStringLiteral("bibliography-multibib-on");
inline const QString kDocumentBibliographyMultibibContinuousKey = QStringLiteral("bibliography-multibib-continuous");
inline const QString kDocumentBibliographyMultibibAddMasterBibKey = QStringLiteral("bibliography-multibib-add-master-bib");
inline const QString kDocumentBibliographyFormatIsNumberedKey = QStringLiteral("bibliography-format-is-numbered");
// This entry and the next two are dictionaries: fetch the dictionary with this key first, then use
// the matching group of keys below on the result, not on the root.
inline const QString kDocumentOutlineSettingsKey = QStringLiteral("outline-settings");
inline const QString kDocumentViewOptionsKey = QStringLiteral("view-options");
inline const QString kDocumentMiscSettingsKey = QStringLiteral("misc-settings");
inline const QString kDocumentAuthorsListKey = QStringLiteral("authors-list");
// Another nested dictionary. The stored string is spelled differently from the constant's name, so
// code should go through the constant and not type the string again.
inline const QString kDocumentTrackChangesKey = QStringLiteral("track-chagnes");
inline const QString kDocumentAnnotationsPaneVisibleKey = QStringLiteral("annotations-pane-visible");
inline const QString kDocumentIgnoredWordsKey = QStringLiteral("ignored-words");
inline const QString kDocumentIndexRecordAssociationKey = QStringLiteral("string-to-index-record-id-association");
// An older document's single selection; read, never written.
inline const QString kDocumentNewSelectionKey = QStringLiteral("new-selection");
// Put in by the package reader from the selection marks in the text.
inline const QString kDocumentAspectSelectionsKey = QStringLiteral("aspect-selections");

// "outline-settings".
inline const QString kOutlineStateKey = QStringLiteral("outline-state");
inline const QString kOutlineOpenKey = QStringLiteral("outline-open");
inline const QString kOutlineViewWidthKey = QStringLiteral("outline-view-width");
inline const QString kOutlineAuxiliaryPaneNameKey = QStringLiteral("auxilary-pane-name");
inline const QString kOutlineSelectedIndexIDKey = QStringLiteral("selected-index-id");
inline const QString kOutlineStoryPaneSubpaneKey = QStringLiteral("story-pane-subpane");

// "view-options".
inline const QString kViewNormalViewOptionsKey = QStringLiteral("normal-view-options");
inline const QString kViewFullscreenViewOptionsKey = QStringLiteral("fullscreen-view-options");
inline const QString kViewWantsFullScreenKey = QStringLiteral("wants-full-screen");
inline const QString kViewShowOptionsKey = QStringLiteral("show-options");
inline const QString kViewCompactViewModeKey = QStringLiteral("compact-view-mode");
// A lookup matches the whole string, so "zoom" and "zoom-mode" are separate entries. Short strings
// like these need to be unique only inside "view-options".
inline const QString kViewZoomKey = QStringLiteral("zoom");
inline const QString kViewZoomModeKey = QStringLiteral("zoom-mode");
inline const QString kViewSpreadModeKey = QStringLiteral("spread-mode");
inline const QString kViewTrackChangesStripVisibleKey = QStringLiteral("track-changes-strip-visible");
inline const QString kViewWindowPositionKey = QStringLiteral("window-position");
// What is kept about aspects is split over two levels: the configurations and the current aspect
// are here, the selections in the root under kDocumentAspectSelectionsKey.
inline const QString kViewAspectConfigurationsKey = QStringLiteral("aspect-configurations");
inline const QString kViewPreferVerticalSplitKey = QStringLiteral("prefer-vertical-split");
inline const QString kViewCurrentAspectKey = QStringLiteral("current-aspect");

// "misc-settings".
inline const QString kMiscAutotitleSheetRTLKey = QStringLiteral("auto-title-sheet-rtl");
// From here to "opml-export-content" the entries correspond to fields of VXDocumentExportSettings.
// An absent entry leaves its field at the struct's default, so a new export option needs a key
// here and a field with a sensible default there.
inline const QString kMiscPrintMarkingsKey = QStringLiteral("print-markings");
inline const QString kMiscPDFExportOutlineKey = QStringLiteral("pdf-export-outline");
inline const QString kMiscPDFIncludeBookmarksInOutlineKey = QStringLiteral("pdf-include-bookmarks-in-outline");
inline const QString kMiscPDFSeparateTagFlowsKey = QStringLiteral("pdf-separate-tag-flows");
inline const QString kMiscPDFExportAnnotationsKey = QStringLiteral("pdf-export-annotations");
inline const QString kMiscRTFExportMarkingsKey = QStringLiteral("rtf-export-markings");
inline const QString kMiscRTFExportLanguagesKey = QStringLiteral("rtf-export-languages");
inline const QString kMiscDOCXExportMarkingsKey = QStringLiteral("docx-export-markings");
// The one export switch here whose default in VXDocumentExportSettings is true: a document without
// this entry exports languages to DOCX but, lacking "rtf-export-languages" as well, not to RTF.
inline const QString kMiscDOCXExportLanguagesKey = QStringLiteral("docx-export-languages");
inline const QString kMiscOPMLExportContentKey = QStringLiteral("opml-export-content");
inline const QString kMiscDefaultTableOptionsKey = QStringLiteral("default-table-options");
inline const QString kDefaultTableStyleKey = QStringLiteral("default-table-style");
inline const QString kDefaultTableTemplateKey = QStringLiteral("default-table-template");
inline const QString kDefaultTableRowCountKey = QStringLiteral("default-table-row-count");
inline const QString kDefaultTableColumnCountKey = QStringLiteral("default-table-column-count");
inline const QString kDefaultTableDirectionKey = QStringLiteral("default-table-direction");

// "track-chagnes".
inline const QString kTrackChangesModeKey = QStringLiteral("track-changes-mode");
// Looked up inside the track changes dictionary, so it is a different entry from "authors-list" in
// the root, and writing one leaves the other as it was.
inline const QString kTrackChangesAuthorsKey = QStringLiteral("track-changes-authors");
inline const QString kTrackChangesDisplayModeKey = QStringLiteral("track-changes-display-mode");
