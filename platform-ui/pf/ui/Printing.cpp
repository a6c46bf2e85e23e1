#include "pf/ui/Printing.h"

#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QWidget>

#include <cups/cups.h>

#include <algorithm>

namespace pf::ui {

namespace {

// Where Qt's dialog keeps the print system's options it chose (number-up
// and the printer's own): name, value, name, value…
constexpr auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

std::vector<std::pair<QString, QString>> chosenCupsOptions(QPrinter& printer)
{
    std::vector<std::pair<QString, QString>> options;
    const QStringList flat = printer.printEngine()->property(kCupsOptionsProperty).toStringList();
    for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
        options.emplace_back(flat[i], flat[i + 1]);
    return options;
}

} // namespace

bool runPrintPanel(Window* parent, const PrintPanelOptions& options, PrintJobSettings* settings)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(1, std::max(options.pageCount, 1));
    QPrintDialog dialog(&printer, parent ? parent->nativeWidget() : nullptr);
    dialog.setWindowTitle(options.title);
    dialog.setMinMax(1, std::max(options.pageCount, 1));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    QWidget* accessory = options.accessory ? options.accessory->nativeWidget() : nullptr;
    QWidget* accessoryParent = accessory ? accessory->parentWidget() : nullptr;
    if (accessory) {
        const Size size = options.accessory->frame().size;
        accessory->setFixedSize(int(size.width), int(size.height));
        accessory->setWindowTitle(options.accessoryTitle);
        dialog.setOptionTabs({accessory});
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accessory) {
        // Out of the dialog before it goes, so the caller keeps its view.
        accessory->hide();
        accessory->setParent(accessoryParent);
    }
    if (!accepted)
        return false;
    settings->printerName = printer.printerName();
    settings->copies = std::max(printer.copyCount(), 1);
    settings->firstPage = 1;
    settings->lastPage = std::max(options.pageCount, 1);
    if (printer.printRange() == QPrinter::PageRange) {
        settings->firstPage = std::clamp(printer.fromPage(), 1, settings->lastPage);
        settings->lastPage = std::clamp(printer.toPage(), settings->firstPage, settings->lastPage);
    }
    settings->options = chosenCupsOptions(printer);
    return true;
}

bool submitPDFPrintJob(const QString& pdfPath, const QString& title, const PrintJobSettings& settings, QString* reason)
{
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : settings.options)
        count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count, &options);
    count = cupsAddOption("copies", QByteArray::number(settings.copies).constData(), count, &options);
    const int job = cupsPrintFile(settings.printerName.toUtf8().constData(), pdfPath.toLocal8Bit().constData(),
                                  title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (job == 0 && reason)
        *reason = QString::fromUtf8(cupsLastErrorString());
    return job != 0;
}

} // namespace pf::ui
