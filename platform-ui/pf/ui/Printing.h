#pragma once
// Printing through the desktop: its print dialog (printer, copies, range,
// pages per sheet and the printer's own options), and the print system
// (CUPS) that takes the finished pages as a PDF file.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace pf::ui {

class View;
class Window;

struct PrintJobSettings {
    QString printerName;
    int copies = 1;
    // 1-based and within the document; all pages unless a range was asked.
    int firstPage = 1;
    int lastPage = 1;
    // The print system's options the dialog chose (number-up and the
    // printer's own), as name and value.
    std::vector<std::pair<QString, QString>> options;
};

struct PrintPanelOptions {
    QString title;
    int pageCount = 1;
    // A tab of options of our own in the dialog; the caller keeps it and
    // gets it back however the dialog ends.
    View* accessory = nullptr;
    QString accessoryTitle;
};

// Runs the dialog, starting with the settings' printer (when the print
// system has it) and copies; false when the person cancelled.
bool runPrintPanel(Window* parent, const PrintPanelOptions& options, PrintJobSettings* settings);

// Hands the PDF file to the printer (the print system's default when none
// is named); false with a reason that names the printer and the cause.
bool submitPDFPrintJob(const QString& pdfPath, const QString& title, const PrintJobSettings& settings, QString* reason);

} // namespace pf::ui
