// The document's exports from the File menu: plain text, RTF, DOCX, OPML,
// PDF, EPUB and the outline as a new document. Each runs on the main loop from start to end, so the model
// cannot change under the exporter; every file is written whole or not at
// all, and a failure is told to the person.

#include "window/document/VXTarsinDocument.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "window/exports/VXEPUBSetupSheetController.h"

#include "window/document/VXTarsinDocumentErrors.h"
#include "window/exports/VXDocumentExportPanels.h"
#include "window/exports/VXOutlineExportOptionsPanel.h"

#include "plain-formats/outline/VXOutlineExporter.h"

#include "docx/formats/VXExportFormats.h"

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXEPUBSetup.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/FilePanel.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// One key for each export, so each remembers its own folder. The strings are the names in the user
// defaults: changing one makes that export forget the folder stored under the old name.
const QString kPlainTextLastFolderKey = QStringLiteral("VXExportPlainTextLastFolder");
const QString kRTFLastFolderKey = QStringLiteral("VXExportRTFLastFolder");
const QString kDocxLastFolderKey = QStringLiteral("VXExportDOCLastFolder");
const QString kOPMLLastFolderKey = QStringLiteral("VXExportOPMLLastFolder");
const QString kPDFLastFolderKey = QStringLiteral("VXExportPDFLastFolder");
const QString kEPUBLastFolderKey = QStringLiteral("epub-export-last-folder");
const QString kOutlineLastFolderKey = QStringLiteral("VXOutlineExportLastFolder");

// One runner shared by all documents, made on first use and returned by reference so that the
// setter can replace it. While it is empty, runExportPanel() shows the real save panel.
VXTarsinDocument::ExportPanelRunner& exportPanelRunner()
{
    static VXTarsinDocument::ExportPanelRunner runner;
    return runner;
}

// Shared in the same way as the panel runner, but with no fallback: while it is empty, an exported
// outline is written and not opened.
VXTarsinDocument::ExportedOutlineOpener& exportedOutlineOpener()
{
    static VXTarsinDocument::ExportedOutlineOpener opener;
    return opener;
}

// Uses the code of the undefined error with the given reason in place of that code's own sentence,
// so VXErrorReason() returns the given text.
pf::Ref<pf::Error> exportFailure(const QString& reason)
{
    return VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentUndefinedError, reason);
}

// The outline has its own alert because its wording names no format. A null error is allowed and
// reads "of an unknown error".
void presentOutlineExportFailure(pf::ui::Window* window, const pf::Error* error)
{
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Warning;
    alert.messageText = VXLocalizedString("Outline export failed");
    alert.informativeText = VXLocalizedString("Outline export failed because %1")
                                .arg(error ? VXErrorReason(error) : VXLocalizedString("of an unknown error"));
    alert.buttons = {VXLocalizedString("OK")};
    alert.runModal(window);
}

} // namespace

// Setting an empty runner brings the real save panel back.
void VXTarsinDocument::setExportPanelRunner(ExportPanelRunner runner) { exportPanelRunner() = std::move(runner); }

void VXTarsinDocument::setExportedOutlineOpener(ExportedOutlineOpener opener)
{
    exportedOutlineOpener() = std::move(opener);
}

// The panels are made at the first export and then kept with the document, so the references the
// export commands hold stay valid while a save panel is open. Because the same panels return next
// time, the commands load the stored choices into them before showing them.
VXDocumentExportPanels& VXTarsinDocument::exportPanels()
{
    if (!exportPanels_)
        exportPanels_ = std::make_unique<VXDocumentExportPanels>();
    return *exportPanels_;
}

// completeBaseName() drops only the last suffix: "report.v2.tarsin" gives "report.v2". A document
// without a file goes by the localized "untitled".
QString VXTarsinDocument::documentNameForExport() const
{
    return fileURL_.isEmpty() ? VXLocalizedString("untitled") : QFileInfo(fileURL_).completeBaseName();
}

// Fills in the options that the formats have in common and leaves the folder to the other
// overload. A document "report.v2.tarsin" exported with the extension "docx" is offered as
// "report.v2.docx". The accessory may be null, as it is for EPUB.
QString VXTarsinDocument::runExportPanel(const QString& title, const QString& typeName, const QString& extension,
                                         const QString& lastFolderKey, pf::ui::View* accessory)
{
    pf::ui::SavePanelOptions options;
    options.title = title;
    options.name = documentNameForExport() + QLatin1Char('.') + extension;
    // Plain text may be saved under any name; the others under their own.
    if (extension != QLatin1String("txt"))
        options.types = {pf::ui::FileType{typeName, {extension}}};
    options.accessory = accessory;
    return runExportPanel(options, lastFolderKey);
}

// Returns the chosen path, or an empty string when the person cancels; callers must stop on an
// empty one.
QString VXTarsinDocument::runExportPanel(const pf::ui::SavePanelOptions& given, const QString& lastFolderKey)
{
    pf::ui::SavePanelOptions options = given;
    // The remembered folder replaces any directory the caller put in the options, so setting one
    // there has no effect.
    options.directory = pf::UserDefaults::standard()->stringForKey(lastFolderKey);
    const QString path =
        exportPanelRunner() ? exportPanelRunner()(this, options) : pf::ui::runSavePanel(textEditorWindow(), options);
    // The folder is remembered as soon as a path is chosen, before anything is written, so it
    // stays even if the export then fails. Cancelling leaves the earlier folder in place.
    if (!path.isEmpty())
        pf::UserDefaults::standard()->setStringForKey(QFileInfo(path).absolutePath(), lastFolderKey);
    return path;
}

// Takes a null error too and then says "of an unknown error". The format is the name put into the
// sentence, so callers pass it already localized where it needs to be.
void VXTarsinDocument::presentExportFailure(const QString& format, const pf::Error* error)
{
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Warning;
    alert.messageText = VXLocalizedString("Export to %1 failed").arg(format);
    alert.informativeText = VXLocalizedString("The document failed to export to %1 because %2")
                                .arg(format, error ? VXErrorReason(error) : VXLocalizedString("of an unknown error"));
    alert.buttons = {VXLocalizedString("OK")};
    alert.runModal(textEditorWindow());
}

// ---- the menu's commands ----

void VXTarsinDocument::runExport(VXExportFormatID format)
{
    // There is no default case and nothing after the switch, so a format without a case here does
    // nothing. The outline is not among these formats and has its own command,
    // tarsinExportOutline().
    switch (format) {
    case VXExportFormatID::PlainText:
        return tarsinExportPlainText();
    case VXExportFormatID::RTF:
        return tarsinExportRTF();
    case VXExportFormatID::DOCX:
        return tarsinExportWordFormat();
    case VXExportFormatID::OPML:
        return tarsinExportOpml();
    case VXExportFormatID::PDF:
        return tarsinExportPDF();
    case VXExportFormatID::EPUB:
        return tarsinExportEPUB();
    }
}

// The choices made here travel as arguments to exportPlainTextToPath() and are not stored in the
// document model, unlike those of the RTF, DOCX, OPML and PDF commands.
void VXTarsinDocument::tarsinExportPlainText()
{
    flushChanges();
    VXExportOptionsPanel& panel = exportPanels().plainText();
    panel.startSession();
    const QString path = runExportPanel(VXLocalizedString("Export as Plain Text"), VXLocalizedString("Plain Text"), QStringLiteral("txt"),
                                        kPlainTextLastFolderKey, panel.getView());
    // Called before the test for an empty path, so that a started session is ended after a cancel
    // as well. The flag tells the panel whether a path was chosen. The getters below are read
    // after this call, so the panel has to keep its values once the session is over.
    panel.stopSession(!path.isEmpty());
    if (path.isEmpty())
        return;
    pf::Ref<pf::Error> error;
    if (!exportPlainTextToPath(path, panel.getSelectedEncoding(), panel.getNoMappingBehaviour(), panel.getExportNotes(),
                               panel.getIncludeURLWithHyperlinks(), &error))
        presentExportFailure(VXLocalizedString("plain text"), error.get());
    else
        noteDocumentWritten(QStringLiteral("plain"));
}

// Loads the panel from the document, shows it, stores the choices and then exports. flushChanges()
// comes first so that everything after it reads the model with the flushed changes in it.
void VXTarsinDocument::tarsinExportRTF()
{
    flushChanges();
    VXRTFExportOptionsPanel& panel = exportPanels().rtf();
    panel.setExportMarkings(documentModel_->rtfExportMarkings());
    panel.setExportLanguages(documentModel_->rtfExportLanguages());
    panel.setImageResolution(uint64_t(defaultImageResolutionForRTFExport()));
    const QString path =
        runExportPanel(VXLocalizedString("Export as RTF"), VXLocalizedString("Rich Text Format"), QStringLiteral("rtf"), kRTFLastFolderKey, panel.rootView());
    // Cancelling returns before anything is stored, so what was altered in the panel is dropped
    // and the next export loads the model's values again.
    if (path.isEmpty())
        return;
    // These must be stored before the export: exportRTFToPath() takes only a path, so the choices
    // reach the exporter through the model and through exportChoices(). They stay stored if the
    // export fails.
    documentModel_->setRTFExportMarkings(panel.exportMarkings());
    documentModel_->setRTFExportLanguages(panel.exportLanguages());
    setDefaultImageResolutionForRTFExport(panel.imageResolution());
    pf::Ref<pf::Error> error;
    if (!exportRTFToPath(path, &error))
        presentExportFailure(QStringLiteral("RTF"), error.get());
    else
        noteDocumentWritten(QStringLiteral("rtf"));
}

// Follows the same steps as the RTF export, with markings and languages of its own in the model.
void VXTarsinDocument::tarsinExportWordFormat()
{
    flushChanges();
    VXDocxExportOptionsPanel& panel = exportPanels().docx();
    panel.setExportMarkings(documentModel_->docxExportMarkings());
    panel.setExportLanguages(documentModel_->docxExportLanguages());
    panel.setImageResolution(uint64_t(defaultImageResolutionForRTFExport()));
    const QString path = runExportPanel(VXLocalizedString("Export in Word Format"), VXLocalizedString("Word Document"), QStringLiteral("docx"),
                                        kDocxLastFolderKey, panel.rootView());
    if (path.isEmpty())
        return;
    documentModel_->setDocxExportMarkings(panel.exportMarkings());
    documentModel_->setDocxExportLanguages(panel.exportLanguages());
    // The image resolution is one setting for RTF and DOCX: 150 chosen here is also what the RTF
    // panel starts with next time, and exportChoices() hands it to the other formats too.
    setDefaultImageResolutionForRTFExport(panel.imageResolution());
    pf::Ref<pf::Error> error;
    if (!exportDocxToPath(path, &error))
        presentExportFailure(QStringLiteral("DOCX"), error.get());
    else
        noteDocumentWritten(QStringLiteral("docx"));
}

// The two choices are kept in different places: the content setting in the document model, the one
// for links in a member of this object.
void VXTarsinDocument::tarsinExportOpml()
{
    flushChanges();
    VXOPMLExportOptions& panel = exportPanels().opml();
    panel.setExportContent(documentModel_->opmlExportContent());
    panel.setIncludeURLWithHyperlinks(opmlIncludeURLWithHyperlinks_);
    const QString path =
        runExportPanel(VXLocalizedString("Export as OPML"), VXLocalizedString("OPML Outline"), QStringLiteral("opml"), kOPMLLastFolderKey, panel.rootView());
    if (path.isEmpty())
        return;
    documentModel_->setOPMLExportContent(panel.exportContent());
    opmlIncludeURLWithHyperlinks_ = panel.includeURLWithHyperlinks();
    pf::Ref<pf::Error> error;
    if (!exportOPMLToPath(path, documentModel_->opmlExportContent(), opmlIncludeURLWithHyperlinks_, &error))
        presentExportFailure(QStringLiteral("OPML"), error.get());
    else
        noteDocumentWritten(QStringLiteral("opml"));
}

// This panel has plain fields rather than setters, so the fields and its controls must be brought
// into line by hand, once before it is shown and once after.
void VXTarsinDocument::tarsinExportPDF()
{
    flushChanges();
    VXPDFExportOptionsPanel& panel = exportPanels().pdf();
    panel.exportMarkers = documentModel_->printPrintMarkers();
    panel.exportOutline = documentModel_->pdfExportOutline();
    panel.includeBookmarksInOutline = documentModel_->pdfIncludeBookmakrsInOutline();
    panel.seperateTagStreams = documentModel_->pdfSeparateTagFlows();
    panel.exportAnnotations = documentModel_->pdfExportAnnotations();
    // Has to come after the fields are filled and before the panel is shown, so that it works on
    // this document's values.
    panel.adjust();
    const QString path =
        runExportPanel(VXLocalizedString("Export as PDF"), VXLocalizedString("PDF Document"), QStringLiteral("pdf"), kPDFLastFolderKey, panel.view());
    if (path.isEmpty())
        return;
    // Must run before the fields are read below; otherwise they could still hold the values loaded
    // above and the person's changes would be lost.
    panel.pickupValuesFromUI();
    documentModel_->setPrintPrintMarkers(panel.exportMarkers);
    documentModel_->setPDFExportOutline(panel.exportOutline);
    documentModel_->setPDFIncludeBookmarksInOutline(panel.includeBookmarksInOutline);
    documentModel_->setPDFSeparateTagFlows(panel.seperateTagStreams);
    documentModel_->setPDFfExportAnnotations(panel.exportAnnotations);
    pf::Ref<pf::Error> error;
    if (!exportPDFToPath(path, &error))
        presentExportFailure(QStringLiteral("PDF"), error.get());
    else
        noteDocumentWritten(QStringLiteral("pdf"));
}

// Has two stages, the setup sheet and then the save panel, and the edited setup is kept even when
// the second is cancelled or the export fails.
void VXTarsinDocument::tarsinExportEPUB()
{
    flushChanges();
    // The setup sheet first: after Save or Export the document keeps the
    // edited setup; only Export goes on to the save panel.
    pf::Ref<VXEPUBSetup> edited;
    bool exportBook = false;
    // The callback writes to local variables by reference and they are read right after this call,
    // so the sheet must have finished, and must not keep the callback, by the time the call
    // returns.
    VXEPUBSetupSheetController::presentSheetWithEPUBSetupOverWindow(
        preparedEPUBSetup().get(), documentModel_->styleSet(), textEditorWindow(), [&](pf::Ref<VXEPUBSetup> setup, bool exporting) {
            edited = std::move(setup);
            exportBook = exporting;
        });
    // Still null when the sheet handed back no setup; the model and the change count are then left
    // alone.
    if (!edited)
        return;
    // Stored before the export because exportEPUBToPath() is given no setup and works from the
    // model. The document counts as changed from here on, whether or not a book is written.
    documentModel_->setEpubSetup(edited);
    updateChangeCount(kChangeDone);
    if (!exportBook)
        return;
    const QString path = runExportPanel(VXLocalizedString("Export as EPUB"), VXLocalizedString("EPUB Book"), QStringLiteral("epub"), kEPUBLastFolderKey, nullptr);
    if (path.isEmpty())
        return;
    pf::Ref<pf::Error> error;
    if (!exportEPUBToPath(path, &error))
        presentExportFailure(QStringLiteral("EPUB"), error.get());
    else
        noteDocumentWritten(QStringLiteral("epub"));
}

// Asks for the options first and then takes one of two ways: a file the person places and names,
// or a temporary one that only serves to open a new document.
void VXTarsinDocument::tarsinExportOutline()
{
    flushChanges();
    bool exported = false;
    bool includeRemarks = false;
    bool save = false;
    // As with the EPUB sheet, the answers land in locals by reference and are read as soon as the
    // call returns. If the callback never runs, exported stays false and nothing happens.
    VXOutlineExportOptionsPanel::presentSheetWithOverWindow(textEditorWindow(), [&](bool ok, bool remarks, bool saveOutline) {
        exported = ok;
        includeRemarks = remarks;
        save = saveOutline;
    });
    if (!exported)
        return;
    // For "Report.tarsin" the English text gives "Report, outline". This is the suggested file
    // name when saving and the name handed to the opener when only opening.
    const QString name = VXLocalizedString("%1, outline").arg(documentNameForExport());
    if (save)
        saveAndOpenOutline(name, includeRemarks);
    else
        openOutlineOnly(name, includeRemarks);
}

// Builds its own options and calls the second runExportPanel() directly, so the panel gets no file
// type; the ".tarsin" suffix is only part of the suggested name.
void VXTarsinDocument::saveAndOpenOutline(const QString& name, bool includeRemarks)
{
    pf::ui::SavePanelOptions options;
    options.title = VXLocalizedString("Save Outline");
    options.name = name + QStringLiteral(".tarsin");
    const QString path = runExportPanel(options, kOutlineLastFolderKey);
    if (path.isEmpty())
        return;
    pf::Ref<pf::Error> error;
    if (!exportOutlineToPath(path, includeRemarks, &error)) {
        presentOutlineExportFailure(textEditorWindow(), error.get());
        return;
    }
    // The saved file stays where the person put it, so the opener gets true and no separate name.
    // openOutlineOnly() passes false and the name, because its file does not last.
    if (exportedOutlineOpener())
        exportedOutlineOpener()(path, true, QString());
}

void VXTarsinDocument::openOutlineOnly(const QString& name, bool includeRemarks)
{
    // A folder of the program's own, not a name any other user could have
    // put a link at; it goes once the new document has read the file.
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("tarsin-outline-XXXXXX")));
    pf::Ref<pf::Error> error;
    // Checked before a path is built, since without a valid folder there is nowhere to write. No
    // Error exists at this point, so one is made for the alert.
    if (!folder.isValid()) {
        presentOutlineExportFailure(textEditorWindow(),
                                    exportFailure(VXLocalizedString("no temporary folder could be made")).get());
        return;
    }
    // A template opens as a new untitled document.
    const QString path = folder.filePath(name + QStringLiteral(".tartem"));
    if (!exportOutlineToPath(path, includeRemarks, &error)) {
        presentOutlineExportFailure(textEditorWindow(), error.get());
        return;
    }
    // The opener must have read the file before it returns: the folder and its contents are
    // deleted when the QTemporaryDir goes out of scope at the end of this method. The early
    // returns above clean up in the same way.
    if (exportedOutlineOpener())
        exportedOutlineOpener()(path, false, name);
}

// ---- the exports ----

bool VXTarsinDocument::exportPlainTextToPath(const QString& path, int32_t encoding, int32_t noMappingBehaviour,
                                             bool exportNotes, bool includeURLWithHyperlinks, pf::Ref<pf::Error>* outError)
{
    // Starts from the common choices so that the image resolution and document path are set, then
    // adds the four that apply to plain text.
    VXExportChoices choices = exportChoices();
    choices.plainText.encoding = encoding;
    choices.plainText.noMappingBehaviour = noMappingBehaviour;
    choices.plainText.exportNotes = exportNotes;
    choices.plainText.includeURLWithHyperlinks = includeURLWithHyperlinks;
    return exportThroughFormat(VXExportFormatID::PlainText, choices, path, outError);
}

// The starting point for each export through a format. Choices kept in the model are not copied
// here, since the exporter receives the model as well. The document path is empty as long as
// fileURL_ is.
VXExportChoices VXTarsinDocument::exportChoices() const
{
    VXExportChoices choices;
    choices.imageResolution = uint64_t(defaultImageResolutionForRTFExport());
    choices.documentPath = fileURL_;
    return choices;
}

// For the formats that need no choices beyond the common ones; plain text and OPML call the other
// overload with their own added.
bool VXTarsinDocument::exportThroughFormat(VXExportFormatID format, const QString& path, pf::Ref<pf::Error>* outError)
{
    return exportThroughFormat(format, exportChoices(), path, outError);
}

// The six formats of runExport() all end here. The result is true on success; on failure outError,
// if given, holds an error.
bool VXTarsinDocument::exportThroughFormat(VXExportFormatID format, const VXExportChoices& choices, const QString& path,
                                           pf::Ref<pf::Error>* outError)
{
    if (VXExportFormatWithID(format).exportDocument(*documentModel_, choices, path, outError))
        return true;
    // Fills in a general reason only when the exporter left none, so a more precise error is not
    // overwritten. A null outError is allowed, and the caller then learns only that the export
    // failed.
    if (outError && !*outError)
        *outError = exportFailure(VXLocalizedString("the file could not be written"));
    return false;
}

bool VXTarsinDocument::exportRTFToPath(const QString& path, pf::Ref<pf::Error>* outError)
{
    return exportThroughFormat(VXExportFormatID::RTF, path, outError);
}

bool VXTarsinDocument::exportDocxToPath(const QString& path, pf::Ref<pf::Error>* outError)
{
    return exportThroughFormat(VXExportFormatID::DOCX, path, outError);
}

bool VXTarsinDocument::exportOPMLToPath(const QString& path, bool exportContent, bool includeURLWithHyperlinks,
                                        pf::Ref<pf::Error>* outError)
{
    // The text under the headings is the document's choice, kept with it.
    documentModel_->setOPMLExportContent(exportContent);
    // Only the links setting travels in the choices. The content setting has already gone into the
    // model above, so calling this method directly changes the document's setting too.
    VXExportChoices choices = exportChoices();
    choices.opmlIncludeURLWithHyperlinks = includeURLWithHyperlinks;
    return exportThroughFormat(VXExportFormatID::OPML, choices, path, outError);
}

bool VXTarsinDocument::exportPDFToPath(const QString& path, pf::Ref<pf::Error>* outError)
{
    return exportThroughFormat(VXExportFormatID::PDF, path, outError);
}

// Uses the same common choices as the export itself. The model is not given the result here;
// tarsinExportEPUB() stores a setup only once the sheet hands one back.
pf::Ref<VXEPUBSetup> VXTarsinDocument::preparedEPUBSetup() const
{
    return VXPreparedEPUBSetupForDocument(*documentModel_, exportChoices());
}

bool VXTarsinDocument::exportEPUBToPath(const QString& path, pf::Ref<pf::Error>* outError)
{
    return exportThroughFormat(VXExportFormatID::EPUB, path, outError);
}

// Does not go through exportThroughFormat(): the exporter builds a whole document package from the
// model's text, setup and styles, and the package is then written. The sources have to be set
// before exportedFileWrapper() is called.
bool VXTarsinDocument::exportOutlineToPath(const QString& path, bool includeRemarks, pf::Ref<pf::Error>* outError)
{
    pf::Ref<VXOutlineExporter> exporter = VXOutlineExporter::create();
    exporter->sourceText = pf::Ref<pf::AttributedString>(documentModel_->documentAttributedString());
    exporter->sourceAutotitleConfiguration = pf::Ref<VXAutotitleConfiguration>(documentModel_->autotitleConfiguration());
    exporter->sourceVariableProvider = documentModel_->variableProvider();
    exporter->sourceDocumentSetup = pf::Ref<VXTarsinDocumentSetup>(documentModel_->documentSetup());
    exporter->sourceStyleSet = pf::Ref<VXStyleSet>(documentModel_->styleSet());
    exporter->includeRemarks = includeRemarks;
    pf::Ref<pf::FileWrapper> package = exporter->exportedFileWrapper(outError);
    // A null package skips the write and keeps the error the exporter reported. No general reason
    // is added here, so if outError is still null the alert falls back to "of an unknown error".
    return package && package->writeToPath(path, outError);
}
