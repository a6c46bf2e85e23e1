#pragma once
// Save As Template: asks for the template's name, the folder of the
// template library it goes into (an existing one, or a new one), and whether
// it becomes the default for new documents. Save puts it into the library
// (refusing to write over the default template unless the new one becomes
// the default, and asking before replacing another); Save Elsewhere asks for
// a file instead.

#include "libraries/templates/VXTemplateID.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pf::ui {
class PopUpButton;
class TextField;
class Window;
}
class VXBlockBasedButton;
class VXCheckboxButton;

class VXSaveTemplateSheet {
public:
    enum Code { Save = 0, SaveElsewhere = 1, Cancel = 2 };
    struct Result {
        Code code = Cancel;
        pf::Ref<VXTemplateID> templateID; // Save
        QString path;                     // Save Elsewhere
        bool makeDefault = false;
    };

    static QString defaultNewFolderName() { return QStringLiteral("My Templates"); }

    // The proposed name (the document's, without its extension), and the
    // template it was made from (none for a document of its own).
    VXSaveTemplateSheet(const QString& proposedName, const VXTemplateID* originalTemplateID);
    ~VXSaveTemplateSheet();

    Result runSheetForWindow(pf::ui::Window* parent);

    // ---- what the controls do (also for tests) ----
    void setName(const QString& name);
    QString name() const;
    void chooseFolder(const QString& folder);
    QString selectedFolder() const;
    QStringList offeredFolders() const;
    void setMakeDefault(bool on);
    bool makeDefault() const;
    bool saveEnabled() const;
    pf::Ref<VXTemplateID> composeTemplateID() const;
    // The checks of Save; true when the sheet may end with Save.
    bool approveSave();
    void save();
    void saveElsewhere();
    void cancel();
    pf::ui::Window* window() const { return window_.get(); }

    // Asks for a file for Save Elsewhere (a save panel by default); empty
    // when the person cancelled.
    std::function<QString(const QString& proposedFileName)> chooseOtherPath;
    // Asks before a template is replaced (an alert by default); true to
    // replace.
    std::function<bool(const QString& name)> confirmReplace;
    // Tells that the default template cannot be written over.
    std::function<void()> refuseOverridingDefault;

private:
    void makeSheet();
    void adjustFolderPopup(const QString& selected);
    void adjustSaveButton();
    void end(Code code);

    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* nameField_ = nullptr;
    pf::ui::PopUpButton* folderPopup_ = nullptr;
    VXCheckboxButton* makeDefaultBox_ = nullptr;
    VXBlockBasedButton* saveButton_ = nullptr;
    QString newFolderName_;
    int lastFolderIndex_ = 0;
    bool didExplicitlyMakeDefault_ = false;
    pf::Ref<VXTemplateID> originalTemplateID_;
    Result result_;
};
