#pragma once
// The panel that sets how a generated index looks, shared by the index
// attributes sheet of a document's index and the index style editor: the
// grouping by initial letter, records indented or run in, the form of page
// ranges and the locator separators, and how cross-references are written;
// beside them a preview, the index generator's text for a small sample
// index under the attributes being edited. The panel keeps no attributes:
// it reads each value from its owner and hands each change back to it, and
// the owner answers with adjust.

#include "attributes/enums/VXParagraphEnums.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

#include <QString>
#include <QStringList>

#include <memory>

class VXCheckboxButton;
class VXStaticTextView;

class VXIndexDisplayAttributesPanelOwner {
public:
    virtual ~VXIndexDisplayAttributesPanelOwner() = default;
    // The value in force: the index's override, else its style's.
    virtual pf::Ref<pf::Object> indexDisplayAttributeForKey(const QString& key) = 0;
    virtual void setIndexDisplayAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key) = 0;
    // The whole attributes ("index-style" and overrides) for the preview.
    virtual pf::Ref<pf::Dictionary> allIndexDisplayAttributes() = 0;
    virtual VXParagraphDirection* baseDirectionForIndexDisplayAttributes() = 0;
};

// The generated text of the sample index under the attributes.
pf::Ref<pf::AttributedString> VXIndexPreviewText(const pf::Dictionary* attributes, VXParagraphDirection* direction);
// Its paragraphs as plain lines, empty ones left out, locators as they
// show.
QStringList VXIndexPreviewLines(const pf::AttributedString* text);

class VXIndexDisplayAttributesPanel {
public:
    static constexpr double kWidth = 600;
    static constexpr double kHeight = 300;

    explicit VXIndexDisplayAttributesPanel(VXIndexDisplayAttributesPanelOwner* owner);
    ~VXIndexDisplayAttributesPanel();
    // The panel's view, made on the first call, for the host to place.
    std::unique_ptr<pf::ui::View> makeView();
    // Every control shows its value again, and the preview the text.
    void adjust();
    // While a field is typed in, adjust leaves the controls alone.
    void blockAdjusting() { ++adjustmentBlock_; }
    void unblockAdjusting() { --adjustmentBlock_; }

    // ---- for the tests ----
    VXCheckboxButton* groupCheckbox() const { return group_; }
    VXCheckboxButton* runInRadio() const { return runIn_; }
    VXCheckboxButton* indentedRadio() const { return indented_; }
    pf::ui::PopUpButton* abbreviationPopup() const { return abbreviation_; }
    pf::ui::PopUpButton* runInFromLevelPopup() const { return runInFromLevel_; }
    pf::ui::TextField* separatorField() const { return separator_; }
    QStringList previewLines() const { return previewLines_; }

private:
    bool flag(const QString& key);
    int32_t enumValue(const QString& key);
    QString string(const QString& key);
    void setFlag(const QString& key, bool on);
    void setString(const QString& key, const QString& text);
    void reloadPreview();

    VXIndexDisplayAttributesPanelOwner* owner_;
    int64_t adjustmentBlock_ = 0;
    VXCheckboxButton* group_ = nullptr;
    VXCheckboxButton* separateLine_ = nullptr;
    VXCheckboxButton* indented_ = nullptr;
    VXCheckboxButton* runIn_ = nullptr;
    VXCheckboxButton* indentMajor_ = nullptr;
    pf::ui::PopUpButton* runInFromLevel_ = nullptr;
    pf::ui::PopUpButton* abbreviation_ = nullptr;
    pf::ui::TextField* separator_ = nullptr;
    pf::ui::TextField* rangeSeparator_ = nullptr;
    VXCheckboxButton* capitalizeMain_ = nullptr;
    VXCheckboxButton* capitalizeSub_ = nullptr;
    VXStaticTextView* preview_ = nullptr;
    pf::Ref<pf::AttributedString> previewText_;
    QStringList previewLines_;
};
