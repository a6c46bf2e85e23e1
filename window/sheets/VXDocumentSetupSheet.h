#pragma once
// The sheet of a document's setup and info: the binding direction, the
// page background colour and whether it is used, the twenty document
// variables, keywords, category and comments. It edits copies: only the
// records it hands back after Save reach the document; the paper size goes
// through unchanged.

#include "pf/Geometry.h"
#include "pf/Object.h"
#include "pf/UserDefaults.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class VXCheckboxButton;
class VXColor;
class VXDocumentSetupColorWell;
class VXParagraphDirection;
class VXTarsinDocumentInfo;
class VXTarsinDocumentSetup;
template <class Value>
class VXValuePopup;
namespace pf::ui {
class TextField;
class Window;
}

// The user default naming the twenty document variables for every document.
inline const QString VXCustomVariableNamesKey = QStringLiteral("CustomVariableNames");

class VXDocumentSetupSheet {
public:
    static constexpr int kVariableRows = 20;

    explicit VXDocumentSetupSheet(pf::UserDefaults* defaults = pf::UserDefaults::standard());
    ~VXDocumentSetupSheet();
    // "Title", "Subject", "Author", "Variable #4" … "Variable #20".
    static void registerDefaults(pf::UserDefaults* defaults);
    // The names of the twenty variables, blank where the default has fewer.
    QStringList variableNames() const;

    void setDocumentSetupDocumentInfo(const VXTarsinDocumentSetup* setup, const VXTarsinDocumentInfo* info);
    pf::Ref<VXTarsinDocumentSetup> documentSetup() const;
    pf::Ref<VXTarsinDocumentInfo> documentInfo() const;
    bool setupSaved() const { return setupSaved_; }

    // Runs the sheet over the parent (centred on the screen without one)
    // until Save or Cancel; answers setupSaved.
    bool runOverWindow(pf::ui::Window* parent);
    // Called once the sheet is up, inside its run (tests).
    std::function<void(VXDocumentSetupSheet&)> didShow;

    // ---- the controls' actions (tests drive them too) ----
    void save();
    void cancel();
    void backgroundColorCheckboxClicked();
    void backgroundColorWellPicked(double red, double green, double blue, double alpha);
    void variableValueEdited(int row);

    void setBackgroundColor(pf::Ref<VXColor> color);
    void setBackgroundColorOn(bool on);
    bool backgroundColorOn() const { return backgroundColorOn_; }
    VXColor* backgroundColor() const { return backgroundColor_.get(); }
    void setVariableValues(const QStringList& values);
    const QStringList& variableValues() const { return variableValues_; }
    void setPaperSize(pf::Size size) { paperSize_ = size; }

    pf::ui::Window* window() const { return window_.get(); }
    VXValuePopup<VXParagraphDirection>* bindingDirectionPopup() const { return bindingDirectionPopup_; }
    VXCheckboxButton* backgroundColorCheckbox() const { return backgroundColorCheckbox_; }
    VXDocumentSetupColorWell* backgroundColorWell() const { return backgroundColorWell_; }
    pf::ui::TextField* variableField(int row) const;
    pf::ui::TextField* keywordsField() const { return keywords_; }
    pf::ui::TextField* categoryField() const { return category_; }
    pf::ui::TextField* commentsField() const { return comments_; }

private:
    void loadWindow();
    void adjustBackgroundColor();
    void endEditing();
    void finish(bool saved);

    pf::Ref<pf::UserDefaults> defaults_;
    std::unique_ptr<pf::ui::Window> window_;
    VXValuePopup<VXParagraphDirection>* bindingDirectionPopup_ = nullptr;
    VXCheckboxButton* backgroundColorCheckbox_ = nullptr;
    VXDocumentSetupColorWell* backgroundColorWell_ = nullptr;
    std::vector<pf::ui::TextField*> variableFields_;
    pf::ui::TextField* keywords_ = nullptr;
    pf::ui::TextField* category_ = nullptr;
    pf::ui::TextField* comments_ = nullptr;

    bool backgroundColorOn_ = false;
    pf::Ref<VXColor> backgroundColor_;
    QStringList variableValues_;
    pf::Size paperSize_{};
    pf::Ref<VXTarsinDocumentInfo> baseInfo_;
    bool setupSaved_ = false;
};
