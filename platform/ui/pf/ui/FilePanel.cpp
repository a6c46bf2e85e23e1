/*
 * Runs the open and save dialogs and returns the chosen path, or a null string when the user
 * cancels or nothing is selected. Both turn the file types into Qt name filters through the same
 * helper, and both block until their dialog closes.
 */
#include "pf/ui/FilePanel.h"

#include "pf/ui/Window.h"

#include <QFileDialog>
#include <QFileInfo>

namespace pf::ui {

namespace {

// Gives one filter for each type, in the same order, which runSavePanel needs to get from a filter
// back to its type. A type named Text with the extensions txt and md becomes "Text (*.txt *.md)".
QStringList filtersOf(const std::vector<FileType>& types)
{
    QStringList filters;
    for (const FileType& type : types) {
        QStringList patterns;
        for (const QString& extension : type.extensions)
            patterns << QStringLiteral("*.") + extension;
        filters << QStringLiteral("%1 (%2)").arg(type.name, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

QWidget* widgetOf(Window* window) { return window ? window->nativeWidget() : nullptr; }

} // namespace

QString runOpenPanel(Window* parent, const OpenPanelOptions& options)
{
    QFileDialog dialog(widgetOf(parent), options.title, options.directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Our own dialog, so that a folder package can be picked like a file.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList filters = filtersOf(options.types);
    // With no types the dialog keeps its own default filter.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (options.canChoosePackages) {
        // Choosing a package folder opens it instead of entering it.
        QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [&dialog, &options](const QString& path) {
            // The suffix is what follows the last dot, compared without regard to case: a folder
            // Notes.PKG matches a listed pkg. The mode is set again as the current item changes,
            // since picking a folder needs Directory and picking a file ExistingFile.
            const QFileInfo info(path);
            for (const FileType& type : options.types)
                if (info.isDir() && type.extensions.contains(info.suffix(), Qt::CaseInsensitive))
                    dialog.setFileMode(QFileDialog::Directory);
            if (!info.isDir())
                dialog.setFileMode(QFileDialog::ExistingFile);
        });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString runSavePanel(Window* parent, const SavePanelOptions& options, size_t* chosenType)
{
    QFileDialog dialog(widgetOf(parent), options.title, options.directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.selectFile(options.name);
    const QStringList filters = filtersOf(options.types);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString path = dialog.selectedFiles().constFirst();
    // The position in filters is also the position in options.types; it is -1 when there are no
    // types. Of two types with identical filters the first is found.
    const qsizetype typeIndex = filters.indexOf(dialog.selectedNameFilter());
    // Reached only after a choice: on cancel the caller's value stays untouched. No match is
    // reported as 0.
    if (chosenType)
        *chosenType = typeIndex < 0 ? 0 : size_t(typeIndex);
    if (typeIndex >= 0 && !options.types[size_t(typeIndex)].extensions.isEmpty()) {
        const QString extension = options.types[size_t(typeIndex)].extensions.constFirst();
        // The type's first extension is added only to a name without one: with txt, "report"
        // becomes "report.txt" and "report.md" stays.
        if (QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + extension;
    }
    return path;
}

} // namespace pf::ui
