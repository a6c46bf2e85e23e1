#pragma once
// The equation panel: one floating panel, shared by the panes and the
// rich-text fields, in which the person types an equation in TeX, sets its
// font size and where its baseline lies, and watches it typeset as they
// type. OK inserts a new equation or replaces the one being edited; Cancel
// changes nothing.
//
// The panel works for the one client that opened it. A client that goes
// away, leaves or moves its selection closes the panel, and an equation
// only ever reaches the client for which OK was pressed, even when the
// typesetting finishes later. One typesetting request runs at a time; what
// was typed meanwhile is typeset when it ends, and OK pressed while one
// runs waits for the latest text's result.

#include "structures/equations/VXEquationTypesetter.h"
#include "window/fields/VXEquationPanelClient.h"

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class VXBlockBasedButton;
class VXInlineImage;
class VXEquationBaselineView;
class VXLabelView;

namespace pf::ui {
class TextField;
class Window;
}

class VXEquationPanel {
public:
    static VXEquationPanel& sharedPanel();
    // What the panel opens with when nothing is selected.
    static constexpr const char* SampleEquation = "x+y=z";

    // Entries: a new equation from the text and size at the selection; the
    // selected equation.
    // A client in a dialog that runs modally names it: the panel stays
    // above it and takes input while it runs.
    void showPanelForInsert(VXEquationPanelClient* client, const QString& expression, double fontSize,
                            pf::ui::Window* over = nullptr);
    void showPanelForEditingEquation(VXEquationPanelClient* client, const VXInlineImage* equation,
                                     pf::ui::Window* over = nullptr);
    // The client goes away or leaves, or its selection moved: the panel
    // closes when it works for that client.
    void resignFrontClient(VXEquationPanelClient* client);
    void clientSelectionChanged(VXEquationPanelClient* client) { resignFrontClient(client); }
    VXEquationPanelClient* frontClient() const { return client_; }

    // ---- what the controls do ----
    void renderEquation();
    void okButtonAction();
    void cancelButtonAction() { closePanel(); }
    void closePanel();
    void setExpression(const QString& expression);
    void setFontSize(double size);
    void setBaseline(double baseline);
    // The equation OK would give; none without a typeset result.
    pf::Ref<VXInlineImage> equation() const;

    bool isVisible() const;
    bool isInsert() const { return isInsert_; }
    bool isRendering() const { return rendering_; }
    QString expression() const { return expression_; }
    double fontSize() const { return fontSize_; }
    double baseline() const { return baseline_; }
    const QByteArray& pdfData() const { return pdfData_; }
    QString message() const;
    pf::ui::Window* window() const { return panel_.get(); }
    pf::ui::TextField* equationField() const { return equationField_; }

    // The typesetter the panel asks (the shared one unless set; tests).
    void setTypesetter(VXEquationTypesetter* typesetter) { typesetter_ = typesetter; }

private:
    VXEquationPanel() = default;
    void loadPanel();
    void showPanel(pf::ui::Window* over);
    void adjust();
    void adjustButtons();
    void showMessage(const QString& text);
    void renderingEnded(const VXTypesetEquation& result);
    void doOKAction();
    VXEquationTypesetter& typesetter();

    VXEquationPanelClient* client_ = nullptr;
    bool isInsert_ = true;
    QString expression_;
    double fontSize_ = 12;
    double baseline_ = 0;
    QByteArray pdfData_;
    double imageWidth_ = 0;
    double imageHeight_ = 0;
    bool rendering_ = false;
    // Counts the panel's openings and closings: a rendering started before
    // the last of them gives the panel nothing.
    uint64_t generation_ = 0;
    // Typed while a rendering ran: typeset once it ends.
    bool renderAgain_ = false;
    // OK pressed while rendering: for this client, once the latest ends.
    VXEquationPanelClient* okPendingFor_ = nullptr;
    pf::Ref<VXInlineImage> originalImage_;
    VXEquationTypesetter* typesetter_ = nullptr;

    std::unique_ptr<pf::ui::Window> panel_;
    pf::ui::TextField* equationField_ = nullptr;
    pf::ui::TextField* fontSizeField_ = nullptr;
    pf::ui::TextField* baselineField_ = nullptr;
    VXEquationBaselineView* baselineView_ = nullptr;
    VXLabelView* message_ = nullptr;
    VXBlockBasedButton* insertButton_ = nullptr;
    VXBlockBasedButton* setButton_ = nullptr;
    QString messageText_;
};
