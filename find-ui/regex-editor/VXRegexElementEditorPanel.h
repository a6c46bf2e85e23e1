#pragma once
// The window of an element editor (VXRegexElementEditor.h): the controls of
// the editor's kind, built in code, each sending its action to the editor
// and then showing the editor's state again, with OK and Cancel. The panel
// keeps no state of its own beyond its controls: what a control shows is
// what the editor holds.
//
// Return presses OK, Escape Cancel. OK first delivers what is typed in a
// field that has not ended its editing, as leaving the field would; while a
// code-point field holds a text that names no code point, OK refuses (a
// beep) and the field keeps the text until it is corrected.

#include "find-ui/regex-editor/VXRegexElementEditor.h"

#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QString>

#include <memory>

class VXCheckboxButton;
class VXLabelView;

class VXRegexElementEditorPanel {
public:
    explicit VXRegexElementEditorPanel(VXRegexElementEditor& editor);
    ~VXRegexElementEditorPanel();
    VXRegexElementEditorPanel(const VXRegexElementEditorPanel&) = delete;
    VXRegexElementEditorPanel& operator=(const VXRegexElementEditorPanel&) = delete;

    // A session that shows each editor in a panel of its own, over the
    // parent window (none: over whatever window is in front), which takes
    // the keyboard again when the panel closes.
    static VXRegexElementEditor::Session sessionWithParentWindow(pf::ui::Window* parent);

    // Titles the panel, centres it, runs it modally and answers true for OK.
    bool runSessionParentWindow(const QString& title, pf::ui::Window* parent);
    // The panel running now (the innermost), none when none runs.
    static VXRegexElementEditorPanel* runningPanel();

    void okAction();
    void cancelAction();
    // Shows the editor's state in every control.
    void showEditor();

    VXRegexElementEditor& editor() const { return editor_; }
    pf::ui::Window* panel() const { return panel_.get(); }
    // The controls; none where the editor's kind has no such control.
    pf::ui::PopUpButton* typePopup() const { return typePopup_; }
    VXCheckboxButton* greedy() const { return greedy_; }
    pf::ui::TextField* minRepeats() const { return minRepeats_; }
    pf::ui::TextField* maxRepeats() const { return maxRepeats_; }
    VXCheckboxButton* capturing() const { return capturing_; }
    VXCheckboxButton* negated() const { return negated_; }
    pf::ui::TextField* nameField() const { return nameField_; }
    VXCheckboxButton* displayName() const { return displayName_; }
    VXCheckboxButton* negate() const { return negate_; }
    pf::ui::TextField* charactersField() const { return charactersField_; }
    pf::ui::TextField* rangeStartUnicode() const { return rangeStartUnicode_; }
    pf::ui::TextField* rangeEndUnicode() const { return rangeEndUnicode_; }
    pf::ui::TextField* rangeStartString() const { return rangeStartString_; }
    pf::ui::TextField* rangeEndString() const { return rangeEndString_; }
    // The formatter's complaint about a code point, empty when none.
    QString rangeError() const;
    pf::ui::PopUpButton* indexPopup() const { return indexPopup_; }

private:
    void buildPanel();
    // What a field hands over: a count to the minimum or the maximum, a
    // code point to a range's end (false when none is read).
    void countEnded(const QString& text, bool minimum);
    bool unicodeEnded(const QString& text, bool start);
    // Delivers every field whose text differs from what the editor shows;
    // false when a code point stays unreadable.
    bool deliverFields();
    void selectFirstField();

    VXRegexElementEditor& editor_;
    VXRegexRepeaterEditor* repeater_ = nullptr;
    VXRegexGroupEditor* group_ = nullptr;
    VXRegexCharacterClassEditor* characterClass_ = nullptr;
    VXRegexCharacterSetEditor* characterSet_ = nullptr;
    VXRegexCharacterRangeEditor* range_ = nullptr;
    VXRegexBackreferenceEditor* backreference_ = nullptr;

    std::unique_ptr<pf::ui::Window> panel_;
    pf::ui::PopUpButton* typePopup_ = nullptr;
    VXCheckboxButton* greedy_ = nullptr;
    pf::ui::TextField* minRepeats_ = nullptr;
    pf::ui::TextField* maxRepeats_ = nullptr;
    VXCheckboxButton* capturing_ = nullptr;
    VXCheckboxButton* negated_ = nullptr;
    pf::ui::TextField* nameField_ = nullptr;
    VXCheckboxButton* displayName_ = nullptr;
    VXCheckboxButton* negate_ = nullptr;
    pf::ui::TextField* charactersField_ = nullptr;
    pf::ui::TextField* rangeStartUnicode_ = nullptr;
    pf::ui::TextField* rangeEndUnicode_ = nullptr;
    pf::ui::TextField* rangeStartString_ = nullptr;
    pf::ui::TextField* rangeEndString_ = nullptr;
    VXLabelView* rangeError_ = nullptr;
    pf::ui::PopUpButton* indexPopup_ = nullptr;
    // A code-point field holds a text that names no code point.
    bool startUnreadable_ = false;
    bool endUnreadable_ = false;
    bool running_ = false;
};
