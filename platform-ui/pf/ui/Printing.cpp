#include "pf/ui/Printing.h"

#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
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
    // The caller's printer when the print system still has it, else the
    // print system's default.
    if (!settings->printerName.isEmpty() && QPrinterInfo::availablePrinterNames().contains(settings->printerName))
        printer.setPrinterName(settings->printerName);
    printer.setCopyCount(std::max(settings->copies, 1));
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
    bool accepted = false;
    {
        SheetOfWindow sheet(parent);
        accepted = dialog.exec() == QDialog::Accepted;
    }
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

namespace {

// Why the print system did not take a job, naming the printer: the cause
// its status says, then its own words.
QString printJobFailureOfStatus(const QString& printer, ipp_status_t status, const QString& words)
{
    const QString named = printer.isEmpty() ? QStringLiteral("the default printer") : QStringLiteral("the printer “%1”").arg(printer);
    QString cause;
    switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
        cause = QStringLiteral("%1 is not there any more: its queue was removed").arg(named);
        break;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        cause = QStringLiteral("%1 is not accepting jobs").arg(named);
        break;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        cause = QStringLiteral("printing on %1 is not allowed").arg(named);
        break;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        cause = QStringLiteral("the print service for %1 cannot be reached").arg(named);
        break;
    default:
        cause = QStringLiteral("%1 did not take the job").arg(named);
        break;
    }
    return words.isEmpty() ? cause : QStringLiteral("%1 (%2)").arg(cause, words);
}

QString printJobFailure(const QString& printer, ipp_status_t status, const QString& words)
{
    // A job that ends without a status of the printer's own (the print
    // system's words are then only those of a failed call, such as "No such
    // file or directory") is explained by asking the server about the
    // printer: whether it can be reached, and whether it has the queue.
    if (status != IPP_STATUS_ERROR_INTERNAL && status != IPP_STATUS_ERROR_NOT_FOUND)
        return printJobFailureOfStatus(printer, status, words);
    http_t* server = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!server)
        return printJobFailureOfStatus(printer, IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, QString());
    cups_dest_t* dest = printer.isEmpty() ? nullptr : cupsGetNamedDest(server, printer.toUtf8().constData(), nullptr);
    const bool missing = !dest && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
    if (dest)
        cupsFreeDests(1, dest);
    httpClose(server);
    return missing ? printJobFailureOfStatus(printer, IPP_STATUS_ERROR_NOT_FOUND, QString())
                   : printJobFailureOfStatus(printer, status, words);
}

} // namespace

bool submitPDFPrintJob(const QString& pdfPath, const QString& title, const PrintJobSettings& settings, QString* reason)
{
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : settings.options)
        count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count, &options);
    count = cupsAddOption("copies", QByteArray::number(settings.copies).constData(), count, &options);
    // The job goes to the printer named, or to the print system's default.
    QString printer = settings.printerName;
    if (printer.isEmpty())
        printer = QString::fromUtf8(cupsGetDefault());
    const int job = cupsPrintFile(printer.toUtf8().constData(), pdfPath.toLocal8Bit().constData(), title.toUtf8().constData(),
                                  count, options);
    cupsFreeOptions(count, options);
    if (job == 0 && reason)
        *reason = printJobFailure(printer, cupsLastError(), QString::fromUtf8(cupsLastErrorString()));
    return job != 0;
}

} // namespace pf::ui
