#pragma once
// The panels that edit a replace-only make element before it goes into a
// replace expression: a new note, a hyperlink around the replacement, a new
// autotitle or a citation. Each shows the element's sub-expression in an
// expression field of its own (which offers only back-references and the
// found expression); the note and autotitle panels also choose the stream.
// Every change makes a new element; OK answers the last one, Cancel none.
//
// While a panel runs, the floating palettes are disabled.

#include "find-ui/regex-editor/VXRegexEditorDelegate.h"

#include "controls/panels/VXModalGetterPanels.h"

#include "find/expressions/VXRegex.h"

#include "pf/ui/PopUpButton.h"
#include "pf/ui/Window.h"

#include <QString>

#include <memory>

class VXAutotitleConfiguration;
class VXNoteStreamContainer;
class VXTarsinRegexField;

class VXRegexMakeElementEditor : public pf::Object, public VXRegexEditorDelegate {
public:
    ~VXRegexMakeElementEditor() override;

    // The panel of the element's kind runs for it (with the document's
    // streams for the note and autotitle panels, either may be none) and
    // answers the edited element, or none when the user cancels or the
    // element is no make element.
    static pf::Ref<VXRegex> editMakeElement(const pf::Ref<VXRegex>& element, VXAutotitleConfiguration* configuration,
                                            VXNoteStreamContainer* container);

    const pf::Ref<VXRegex>& element() const { return element_; }
    // Shown at once when the panel is built.
    void setElement(pf::Ref<VXRegex> element);

    // Builds the panel on first use, runs it modally and answers true when
    // it ended with OK.
    bool runPanel();
    // The panel running now (the innermost), none when none runs.
    static VXRegexMakeElementEditor* runningEditor();
    void okButtonAction();
    void cancelButtonAction();

    // A new element of the panel's kind from the controls.
    virtual pf::Ref<VXRegex> readElement() const = 0;
    void adjustToElement();

    // The panel's parts, built on first use.
    pf::ui::Window* panel();
    VXTarsinRegexField* expressionField();
    // None in the panels without streams.
    pf::ui::PopUpButton* streamPopup();

    const char* className() const override { return "VXRegexMakeElementEditor"; }

protected:
    VXRegexMakeElementEditor() = default;

    virtual QString panelTitle() const = 0;
    virtual const VXRegex* subExpression() const = 0;
    virtual bool hasStreamPopup() const { return false; }
    virtual void setupStreamMenu() {}
    virtual void selectElementStream() {}
    // The field's expression as the sub-expression of a new element.
    pf::Ref<VXRegex> fieldExpression() const;

private:
    void awakeFromNib();

    pf::Ref<VXRegex> element_;
    std::unique_ptr<pf::ui::Window> panel_;
    VXTarsinRegexField* field_ = nullptr;
    pf::ui::PopUpButton* streamPopup_ = nullptr;
};

// The note and autotitle panels: a popup of the document's streams, the
// element's stream kept by name when the document lacks it, and "Other
// Stream..." that asks for any name.
class VXRegexMakeStreamElementEditor : public VXRegexMakeElementEditor {
public:
    // The chosen item's stream with the field's expression; "Other
    // Stream..." asks for a name first.
    void streamPopupAction();
    // The panel asking for another stream while it runs.
    VXModalStringGetterPanel& otherStreamPanel() { return otherStreamPanel_; }

protected:
    bool hasStreamPopup() const override { return true; }
    void setupStreamMenu() override;
    void selectElementStream() override;

    // The document's stream items, each standing for its stream.
    virtual pf::Ref<pf::Array> contextualStreamItems() const = 0;
    // The element's stream, and the stream an item stands for (empty when
    // it stands for none).
    virtual QString elementStream() const = 0;
    virtual QString streamOfRepresentedObject(const pf::Object* object) const = 0;
    virtual pf::Ref<VXRegex> elementWithStream(const QString& stream) const = 0;
    virtual QString extraItemFormat() const = 0;
    virtual QString otherStreamTitle() const = 0;
    QString selectedStream() const;

private:
    VXModalStringGetterPanel otherStreamPanel_;
};

class VXRegexMakeNoteEditor : public VXRegexMakeStreamElementEditor {
public:
    static pf::Ref<VXRegex> editElementNoteStreamContainer(const pf::Ref<VXRegex>& element,
                                                           VXNoteStreamContainer* container);
    void setNoteStreamContainer(VXNoteStreamContainer* container) { noteStreamContainer_ = container; }
    pf::Ref<VXRegex> readElement() const override;
    const char* className() const override { return "VXRegexMakeNoteEditor"; }

protected:
    QString panelTitle() const override;
    const VXRegex* subExpression() const override;
    pf::Ref<pf::Array> contextualStreamItems() const override;
    QString elementStream() const override;
    QString streamOfRepresentedObject(const pf::Object* object) const override;
    pf::Ref<VXRegex> elementWithStream(const QString& stream) const override;
    QString extraItemFormat() const override;
    QString otherStreamTitle() const override;

private:
    pf::Ref<VXNoteStreamContainer> noteStreamContainer_;
};

class VXRegexMakeAutotitleEditor : public VXRegexMakeStreamElementEditor {
public:
    static pf::Ref<VXRegex> editElementAutotitleConfiguration(const pf::Ref<VXRegex>& element,
                                                              VXAutotitleConfiguration* configuration);
    void setAutotitleConfiguration(VXAutotitleConfiguration* configuration) { autotitleConfiguration_ = configuration; }
    pf::Ref<VXRegex> readElement() const override;
    const char* className() const override { return "VXRegexMakeAutotitleEditor"; }

protected:
    QString panelTitle() const override;
    const VXRegex* subExpression() const override;
    pf::Ref<pf::Array> contextualStreamItems() const override;
    QString elementStream() const override;
    QString streamOfRepresentedObject(const pf::Object* object) const override;
    pf::Ref<VXRegex> elementWithStream(const QString& stream) const override;
    QString extraItemFormat() const override;
    QString otherStreamTitle() const override;

private:
    pf::Ref<VXAutotitleConfiguration> autotitleConfiguration_;
};

class VXRegexMakeHyperlinkEditor : public VXRegexMakeElementEditor {
public:
    static pf::Ref<VXRegex> editElement(const pf::Ref<VXRegex>& element);
    pf::Ref<VXRegex> readElement() const override;
    const char* className() const override { return "VXRegexMakeHyperlinkEditor"; }

protected:
    QString panelTitle() const override;
    const VXRegex* subExpression() const override;
};

class VXRegexMakeCitationEditor : public VXRegexMakeElementEditor {
public:
    static pf::Ref<VXRegex> editElement(const pf::Ref<VXRegex>& element);
    pf::Ref<VXRegex> readElement() const override;
    const char* className() const override { return "VXRegexMakeCitationEditor"; }

protected:
    QString panelTitle() const override;
    const VXRegex* subExpression() const override;
};
