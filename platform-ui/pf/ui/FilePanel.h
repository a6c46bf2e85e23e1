#pragma once
// The desktop's panels for choosing a file to open and a place to save to.
// Each runs modally and answers the chosen path, or an empty one when the
// person cancelled.

#include <QString>
#include <QStringList>

#include <vector>

namespace pf::ui {

class View;
class Window;

struct FileType {
    QString name;            // "Tarsin Document"
    QStringList extensions;  // without the dot: {"tarsin"}
};

struct OpenPanelOptions {
    QString title;
    QString directory;
    std::vector<FileType> types;   // none: any file
    // Folders that are documents (packages) may be chosen as well as files.
    bool canChoosePackages = false;
    // Shown below the panel's own controls while it runs, as in a save panel.
    View* accessory = nullptr;
};

struct SavePanelOptions {
    QString title;
    QString directory;
    QString name;             // proposed file name
    std::vector<FileType> types;
    // Shown below the panel's own controls while it runs (the options of
    // an export); the caller keeps it, and gets it back out of the panel
    // whether the person saved or cancelled.
    View* accessory = nullptr;
};

QString runOpenPanel(Window* parent, const OpenPanelOptions& options);
// The answer carries the chosen type's first extension when none was typed.
QString runSavePanel(Window* parent, const SavePanelOptions& options, size_t* chosenType = nullptr);

} // namespace pf::ui
