// The index pane's export and import of an index's records as indented
// text files: the panels, the file, and the alert that tells what an
// import added.

#include "window/container/VXTarsinDocumentWindow.h"

#include "window/index/VXIndexPaneViewController.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexRecordText.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "attributes/interface/VXLocalization.h"
#include "foundation/logging/VXLog.h"

#include "pf/AttributedString.h"
#include "pf/ui/Alert.h"
#include "pf/ui/FilePanel.h"

#include <QFile>
#include <QSaveFile>

namespace {

// A text of index records is a few megabytes at most; a larger file is
// not one.
constexpr qint64 kLargestIndexRecordFile = 64 * 1024 * 1024;

// Offered by the export's save panel only. The import's open panel sets no types, so what an
// import accepts is decided by the size check and the parser, not by the file's extension.
const pf::ui::FileType kTextFiles{QStringLiteral("Text"), {QStringLiteral("txt")}};

void showAlert(pf::ui::Window* parent, pf::ui::Alert::Style style, const QString& message, const QString& informative)
{
    pf::ui::Alert alert;
    alert.style = style;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.buttons = {VXLocalizedString("OK")};
    alert.runModal(parent);
}

// The reason is set into the middle of a sentence, so it must read on from "because", as "the file
// is larger than 64 MB" does.
void importFailed(pf::ui::Window* parent, const QString& reason)
{
    showAlert(parent, pf::ui::Alert::Style::Warning, VXLocalizedString("Index Record Import Failed"),
              VXLocalizedStringWithFormat("Index record import failed because %@.", reason));
}

} // namespace

// One runner for all windows, made on the first call and never deleted. While it is empty the real
// panels run. Once set, it is called with true and the proposed name for an export, or false and
// an empty string for an import, and returns the path. An empty path means cancelled, as it does
// for the panels.
VXTarsinDocumentWindow::IndexRecordPanelRunner& VXTarsinDocumentWindow::indexRecordPanelRunner()
{
    static auto* runner = new IndexRecordPanelRunner();
    return *runner;
}

void VXTarsinDocumentWindow::exportIndexRecordsForIndexPaneViewController(VXIndexPaneViewController&, VXIndex* index)
{
    if (!index)
        return;
    pf::Ref<pf::AttributedString> name = index->name();
    QString proposed = name ? name->string() : QString();
    // The name's text can end in the character 0x0003, which must not reach the file name. It goes
    // before the trimming because trimmed() takes off white space only and would stop at it:
    // "Places " followed by 0x0003 becomes "Places.txt", and a name of nothing else becomes
    // "index.txt".
    if (proposed.endsWith(QChar(0x0003)))
        proposed.chop(1);
    proposed = (proposed.trimmed().isEmpty() ? VXLocalizedString("index") : proposed.trimmed()) + QStringLiteral(".txt");
    QString path;
    if (indexRecordPanelRunner()) {
        path = indexRecordPanelRunner()(true, proposed);
    } else {
        pf::ui::SavePanelOptions options;
        options.title = VXLocalizedString("Export Index Records");
        options.name = proposed;
        options.types = {kTextFiles};
        path = pf::ui::runSavePanel(window_.get(), options);
    }
    if (path.isEmpty())
        return;
    // Whole or not at all: the file is renamed into place once written.
    QSaveFile file(path);
    // The length compared below is that of the UTF-8 bytes, not of the characters. The three steps
    // stop at the first that fails, and without a commit QSaveFile leaves a file already at the
    // path as it was.
    const QByteArray bytes = VXIndexRecordsAsIndentedText(index).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        showAlert(window_.get(), pf::ui::Alert::Style::Warning, VXLocalizedString("Index Record Export Failed"),
                  VXLocalizedStringWithFormat("Index record export failed because %@.", file.errorString()));
}

// The index is touched only after the whole file has been read and parsed, so each early return
// leaves it unchanged. The model is needed as well as the index because the records are added
// through its text model's soup.
void VXTarsinDocumentWindow::importIndexRecordsForIndexPaneViewController(VXIndexPaneViewController& pane, VXIndex* index)
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    if (!index || !model || !model->textModel())
        return;
    QString path;
    if (indexRecordPanelRunner()) {
        path = indexRecordPanelRunner()(false, QString());
    } else {
        pf::ui::OpenPanelOptions options;
        options.title = VXLocalizedString("Import Index Records");
        path = pf::ui::runOpenPanel(window_.get(), options);
    }
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        importFailed(window_.get(), file.errorString());
        return;
    }
    // Checked before readAll, so an oversized file is never loaded into memory. A file of exactly
    // 64 MB still passes.
    if (file.size() > kLargestIndexRecordFile) {
        importFailed(window_.get(), VXLocalizedString("the file is larger than 64 MB"));
        return;
    }
    // fromUtf8 does not fail on bytes that are not UTF-8 but puts replacement characters in their
    // place, so a failure here comes from the parser alone.
    const VXIndexRecordTextParse parse = VXParseIndexRecordText(QString::fromUtf8(file.readAll()));
    if (!parse.failure.isEmpty()) {
        importFailed(window_.get(), parse.failure);
        return;
    }
    // Adjustments do not stop the import and are not shown in the alert; they go to the log only.
    for (const QString& adjustment : parse.adjustments)
        VXLog_imp(1, "importIndexRecords, %@", adjustment);
    if (parse.lines.empty()) {
        showAlert(window_.get(), pf::ui::Alert::Style::Informational, VXLocalizedString("Index Record Import Complete"),
                  VXLocalizedString("No index records found."));
        return;
    }
    const uint64_t added = VXAddIndexRecordTextLines(index, model->textModel()->soup(), parse.lines);
    // Refreshed before the alert, which is modal, so the pane already lists the new records while
    // the alert is up.
    pane.refresh();
    const uint64_t read = parse.lines.size();
    // The order of the tests matters: one record read and added says "All", while one added out of
    // five says "One". Three of five give "Read 5 records. 3 records were added." An empty parse
    // has returned above, so zero added never equals read and falls through to "No records".
    const QString outcome = added == read ? VXLocalizedString("All records were added")
                            : added == 1  ? VXLocalizedString("One record was added")
                            : added > 1   ? VXLocalizedStringWithFormat("%lu records were added", added)
                                          : VXLocalizedString("No records were added");
    showAlert(window_.get(), pf::ui::Alert::Style::Informational, VXLocalizedString("Index Record Import Complete"),
              VXLocalizedStringWithFormat("Read %lu records. %@.", read, outcome));
}
