#pragma once
// Save As Template: asks for the template's name, the folder of the
// template library it goes into (an existing one, or a new one), and whether
// it becomes the default for new documents, and the picture the template
// browser shows for it (none, a page of the document, or a picture the
// person chooses). Save puts it into the library
// (refusing to write over the default template unless the new one becomes
// the default, and asking before replacing another); Save Elsewhere asks for
// a file instead.

#include "app/templates/VXTemplatePreviewWriter.h"
#include "libraries/templates/VXTemplateID.h"

#include "pf/Geometry.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pf::ui {
class PopUpButton;
class View;
class TextField;
class Window;
}
class VXBlockBasedButton;
class VXCheckboxButton;
class VXImageView;

class VXSaveTemplateSheet {
public:
    enum Code { Save = 0, SaveElsewhere = 1, Cancel = 2 };
    struct Result {
        Code code = Cancel;
        pf::Ref<VXTemplateID> templateID; // Save
        QString path;                     // Save Elsewhere
        bool makeDefault = false;
        VXTemplatePreviewChoice preview;  // Save and Save Elsewhere
    };

    static QString defaultNewFolderName() { return QStringLiteral("My Templates"); }

    // The proposed name (the document's, without its extension), the
    // template it was made from (none for a document of its own), and its
    // number of pages (at least 1). The picture of a page, when given, is
    // what the well shows for the page index counted from 0.
    using PreviewGetter = std::function<pf::Ref<VXImageData>(uint64_t pageIndex)>;
    VXSaveTemplateSheet(const QString& proposedName, const VXTemplateID* originalTemplateID, uint64_t numberOfPages = 1,
                        PreviewGetter previewGetter = {});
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
    // The picture's rows: the controls of the other rows are off, and
    // choosing the image row empties the well for the person's picture.
    void setPreviewType(VXTemplatePreviewChoice::Type type);
    VXTemplatePreviewChoice::Type previewType() const { return previewType_; }
    // The page shown, kept within 1 and the number of pages.
    void pageChanged(int64_t value);
    uint64_t previewPage() const { return previewPage_; }
    // Choose Image: the open panel (chooseImagePath), then the well.
    void chooseImage();
    VXImageData* previewImage() const;
    bool pageControlsEnabled() const;
    bool chooseImageEnabled() const;
    bool imageWellEditable() const;
    // The checks of Save; true when the sheet may end with Save.
    bool approveSave();
    void save();
    void saveElsewhere();
    void cancel();
    pf::ui::Window* window() const { return window_.get(); }
    // What the sheet ended with last.
    const Result& lastResult() const { return result_; }

    // Asks for a file for Save Elsewhere (a save panel by default); empty
    // when the person cancelled.
    std::function<QString(const QString& proposedFileName)> chooseOtherPath;
    // Asks before a template is replaced (an alert by default); true to
    // replace.
    std::function<bool(const QString& name)> confirmReplace;
    // Asks for a picture file (the open panel by default); empty when the
    // person cancelled.
    std::function<QString()> chooseImagePath;
    // Tells that the default template cannot be written over.
    std::function<void()> refuseOverridingDefault;

private:
    void makeSheet();
    void makePreviewRows(pf::ui::View& content, const std::function<pf::Rect(double, double, double, double)>& place);
    void adjustFolderPopup(const QString& selected);
    void adjustSaveButton();
    void adjustPreviewToType();
    VXTemplatePreviewChoice previewChoice() const;
    void end(Code code);

    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* nameField_ = nullptr;
    pf::ui::PopUpButton* folderPopup_ = nullptr;
    VXCheckboxButton* makeDefaultBox_ = nullptr;
    VXBlockBasedButton* saveButton_ = nullptr;
    VXCheckboxButton* previewTypeRows_[3] = {};
    pf::ui::TextField* pageField_ = nullptr;
    VXBlockBasedButton* pageStepperDown_ = nullptr;
    VXBlockBasedButton* pageStepperUp_ = nullptr;
    VXBlockBasedButton* chooseImageButton_ = nullptr;
    VXImageView* imageWell_ = nullptr;
    VXTemplatePreviewChoice::Type previewType_ = VXTemplatePreviewChoice::Page;
    uint64_t previewPage_ = 1;
    uint64_t numberOfPages_ = 1;
    PreviewGetter previewGetter_;
    QString newFolderName_;
    int lastFolderIndex_ = 0;
    bool didExplicitlyMakeDefault_ = false;
    pf::Ref<VXTemplateID> originalTemplateID_;
    Result result_;
};
