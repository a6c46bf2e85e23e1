#pragma once
// The panel that sets how a generated index looks, shared by the index
// attributes sheet of a document's index and the index style editor. Its
// pages, chosen by the row of tabs at its top: General (grouping by initial
// letter, records indented or run in, the form of page ranges and the
// locator separators, capitals after cross-references); Sorting (the
// language and sort type, how numbers and symbols are grouped, their group
// headings and the group headings' paragraphs); Levels (the ten levels'
// prefix, indent, run-over and text, level 1 the base of the others, and
// the last level's indent); Locators (the locator types in their sort
// order, moved by buttons, with prefix, suffix, text, whether shown apart
// and joined into ranges); Cross-references (the "see" and "see also"
// prefixes, the formats of a reference after a record and a sub-record and
// of the record or sub-record referred to, with their tokens); Text (the
// index heading and its text, the entries' paragraphs, the index's
// section). Beside them a
// preview, the index generator's text for a small sample index under the
// attributes being edited. The panel keeps no attributes: it reads each
// value from its owner and hands each change back to it, and the owner
// answers with adjust. Stored arrays of levels or locator types that are
// short or broken are read as far as they go and written back whole.

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/index/VXIndexFormats.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class VXAttributesButton;
class VXBlockBasedButton;
class VXDocumentStyleEnvironment;
class VXStyleEnvironment;
class VXStyleSet;
class VXCheckboxButton;
class VXLabelView;
class VXSegmentedControl;
class VXStaticTextView;
class VXTextLanuagePopup;
class VXIndexDisplayAttributesSelectorList;
class VXIndexGroupFormatEditor;
class VXIndexRecordReferenceFormatEditor;

class VXIndexDisplayAttributesPanelOwner {
public:
    virtual ~VXIndexDisplayAttributesPanelOwner() = default;
    // The value in force: the index's override, else its style's.
    virtual pf::Ref<pf::Object> indexDisplayAttributeForKey(const QString& key) = 0;
    virtual void setIndexDisplayAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key) = 0;
    // The whole attributes ("index-style" and overrides) for the preview.
    virtual pf::Ref<pf::Dictionary> allIndexDisplayAttributes() = 0;
    virtual VXParagraphDirection* baseDirectionForIndexDisplayAttributes() = 0;
    // The styles the attribute buttons offer; none offers none.
    virtual VXStyleSet* styleSetForIndexDisplayAttributes() { return nullptr; }
};

// The generated text of the sample index under the attributes; with
// references, the sample has a "see" and a "see also" reference too.
pf::Ref<pf::AttributedString> VXIndexPreviewText(const pf::Dictionary* attributes, VXParagraphDirection* direction,
                                                 bool withReferences = false);
// Its paragraphs as plain lines, empty ones left out, locators as they
// show.
QStringList VXIndexPreviewLines(const pf::AttributedString* text);

// The two arrays of the panel's tables, read as the owner holds them and
// made whole on writing: ten level dictionaries, and one locator type
// dictionary per mark type whose "sort-priority" values are 0 to n - 1.
namespace VXIndexDisplayTables {
inline constexpr uint64_t LevelCount = 10;
inline constexpr uint64_t LocatorTypeCount = 12;
// Ten dictionaries: what the array holds, empty ones past its end or in
// place of an entry that is no dictionary.
pf::Ref<pf::Array> wholeLevels(const pf::Object* stored);
// Level i's values: level 1's with level i's own laid over them.
pf::Ref<pf::Dictionary> resolvedLevel(const pf::Object* stored, uint64_t level);
pf::Ref<pf::Array> levelsSettingValue(const pf::Object* stored, uint64_t level, const QString& key, const pf::Ref<pf::Object>& value);
// Clears level i's own values (never level 1's); all clears levels 2 to 10.
pf::Ref<pf::Array> levelsClearing(const pf::Object* stored, uint64_t level);
pf::Ref<pf::Array> levelsClearingAll(const pf::Object* stored);
// Twelve type dictionaries whose priorities are a permutation of 0 to 11:
// the stored ones in their order where they are; a broken order becomes
// the types' own order.
pf::Ref<pf::Array> wholeLocatorTypes(const pf::Object* stored);
// The type shown at a row of the table: the one of that sort priority.
uint64_t locatorTypeAtRow(const pf::Object* stored, uint64_t row);
pf::Ref<pf::Array> locatorTypesSettingValue(const pf::Object* stored, uint64_t row, const QString& key,
                                            const pf::Ref<pf::Object>& value);
// The row `from` put before the row `to` (0 to 12): priorities between
// move up or down by one; none when it stays where it is.
pf::Ref<pf::Array> locatorTypesMoving(const pf::Object* stored, uint64_t from, uint64_t to);
} // namespace VXIndexDisplayTables

// The cross-reference formats, each edited in a field of its own, in the
// order the panel shows them.
namespace VXIndexReferenceFormats {
inline constexpr int Count = 5;
// The attribute key of format i (0 to 4): after a record, after a
// sub-record, to a record, to a sub-record, to a sub-record of the same
// name.
QString key(int which);
// Whether the format of that key takes elements of the type: free text and
// the end everywhere; the reference's body only after a record or a
// sub-record; the record's name only to a record or a sub-record; its
// parent's name only to a sub-record.
bool allowsElementType(const QString& key, int32_t type);
// The elements its insert menu offers, in order.
std::vector<pf::Ref<VXIndexFormatElement>> insertableElements(const QString& key);
} // namespace VXIndexReferenceFormats

class VXIndexDisplayAttributesPanel {
public:
    static constexpr double kWidth = 600;
    static constexpr double kHeight = 330;
    enum class Page { General, Sorting, Levels, Locators, CrossReferences, Text };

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
    void showPage(Page page);
    Page shownPage() const { return page_; }
    void selectLevel(int64_t level);
    int64_t selectedLevel() const { return level_; }
    void selectLocatorTypeRow(int64_t row);
    int64_t selectedLocatorTypeRow() const { return typeRow_; }
    void moveSelectedLocatorType(bool up);
    // The type at row `from` put before row `to` (12 for last), by the Up
    // and Down buttons, Control+Up/Down or a drag in the list; it stays
    // selected.
    void moveLocatorType(uint64_t from, uint64_t to);
    void clearCurrentLevel();
    void clearAllLevels();
    pf::ui::TextField* levelPrefixField() const { return levelPrefix_; }
    pf::ui::TextField* levelIndentField() const { return levelIndent_; }
    pf::ui::TextField* typePrefixField() const { return typePrefix_; }
    pf::ui::TextField* typeSuffixField() const { return typeSuffix_; }
    pf::ui::TextField* seePrefixField() const { return seePrefix_; }
    pf::ui::TextField* seeAlsoPrefixField() const { return seeAlsoPrefix_; }
    pf::ui::TextField* specialHeadingField(int which) const { return which == 0 ? special1_ : special2_; }
    pf::ui::PopUpButton* sortingTypePopup() const { return sorting_; }
    VXTextLanuagePopup* sortingLanguagePopup() const { return language_; }
    VXCheckboxButton* headingCheckbox() const { return headingOn_; }
    pf::ui::PopUpButton* handlingPopup() const { return handling_; }
    VXCheckboxButton* displaySeparatelyCheckbox() const { return displaySeparately_; }
    VXCheckboxButton* lastLevelCheckbox() const { return lastLevelOn_; }
    VXAttributesButton* levelTextButton() const { return levelText_; }
    VXAttributesButton* typeTextButton() const { return typeText_; }
    VXAttributesButton* groupHeadingParagraphButton() const { return groupParagraph_; }
    VXAttributesButton* headingTextButton() const { return headingText_; }
    VXAttributesButton* entryParagraphButton() const { return entryParagraph_; }
    void clearCurrentType();
    void clearAllTypes();
    QStringList levelRowTitles() const;
    QStringList locatorTypeRowTitles() const;
    VXCheckboxButton* groupCheckbox() const { return group_; }
    VXCheckboxButton* runInRadio() const { return runIn_; }
    VXCheckboxButton* indentedRadio() const { return indented_; }
    pf::ui::PopUpButton* abbreviationPopup() const { return abbreviation_; }
    pf::ui::PopUpButton* runInFromLevelPopup() const { return runInFromLevel_; }
    pf::ui::TextField* separatorField() const { return separator_; }
    QStringList previewLines() const { return previewLines_; }
    VXIndexGroupFormatEditor* groupHeadingFormatField() const { return groupFormat_; }
    VXIndexRecordReferenceFormatEditor* referenceFormatField(int which) const { return referenceFormats_[which]; }
    VXCheckboxButton* sameNameCheckbox() const { return sameNameOn_; }
    VXCheckboxButton* capitalizeMainCheckbox() const { return capitalizeMain_; }
    VXAttributesButton* sectionAttributesButton() const { return section_; }
    VXCheckboxButton* runInFirstCheckbox() const { return runInFirst_; }
    pf::ui::TextField* runInFirstSeparatorField() const { return runInFirstSeparator_; }
    pf::ui::TextField* runInSeparatorField() const { return runInSeparator_; }
    pf::ui::TextField* runInSeparatorWithoutLocatorsField() const { return runInSeparatorNoLocators_; }

private:
    bool flag(const QString& key);
    int32_t enumValue(const QString& key);
    QString string(const QString& key);
    void setFlag(const QString& key, bool on);
    void setString(const QString& key, const QString& text);
    // A value typed in a field: the refresh that follows leaves the fields
    // alone, so that the caret stays where it is.
    void writeTyped(const pf::Ref<pf::Object>& value, const QString& key);
    void reloadPreview();
    void setAttributed(const QString& key, const QString& text);
    QString attributedText(const QString& key);
    void adjustSorting();
    void adjustLevels();
    void adjustLocatorTypes();
    void adjustLayout();
    void adjustFormats();
    void setLevelValue(const QString& key, const pf::Ref<pf::Object>& value);
    void setTypeValue(const QString& key, const pf::Ref<pf::Object>& value);
    bool typeFlag(const QString& key);
    VXStyleEnvironment* styleEnvironment();
    void showAttributes(VXAttributesButton* button, const pf::Object* attributes);
    QString specialHeadingKey(int which);
    pf::ui::TextField* textField(pf::ui::View& page, double x, double y, double w, const char* name,
                                 std::function<void(const QString&)> changed);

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
    Page page_ = Page::General;
    VXSegmentedControl* tabs_ = nullptr;
    std::vector<pf::ui::View*> pages_;
    VXTextLanuagePopup* language_ = nullptr;
    pf::ui::PopUpButton* sorting_ = nullptr;
    pf::ui::PopUpButton* handling_ = nullptr;
    VXLabelView* special1Title_ = nullptr;
    VXLabelView* special2Title_ = nullptr;
    pf::ui::TextField* special1_ = nullptr;
    pf::ui::TextField* special2_ = nullptr;
    int64_t level_ = 0;
    std::shared_ptr<VXIndexDisplayAttributesSelectorList> levels_;
    pf::ui::TextField* levelPrefix_ = nullptr;
    pf::ui::TextField* levelIndent_ = nullptr;
    pf::ui::TextField* levelRunOver_ = nullptr;
    VXBlockBasedButton* clearLevel_ = nullptr;
    VXBlockBasedButton* clearAllLevels_ = nullptr;
    VXCheckboxButton* lastLevelOn_ = nullptr;
    pf::ui::TextField* lastLevelIndent_ = nullptr;
    pf::ui::TextField* lastLevelRunOver_ = nullptr;
    int64_t typeRow_ = 0;
    std::shared_ptr<VXIndexDisplayAttributesSelectorList> types_;
    pf::ui::TextField* typePrefix_ = nullptr;
    pf::ui::TextField* typeSuffix_ = nullptr;
    VXCheckboxButton* displaySeparately_ = nullptr;
    VXCheckboxButton* joinRanges_ = nullptr;
    VXBlockBasedButton* moveTypeUp_ = nullptr;
    VXBlockBasedButton* moveTypeDown_ = nullptr;
    VXAttributesButton* levelText_ = nullptr;
    VXAttributesButton* typeText_ = nullptr;
    VXAttributesButton* groupParagraph_ = nullptr;
    VXAttributesButton* headingText_ = nullptr;
    VXCheckboxButton* headingOn_ = nullptr;
    VXAttributesButton* entryParagraph_ = nullptr;
    VXBlockBasedButton* clearType_ = nullptr;
    VXBlockBasedButton* clearAllTypes_ = nullptr;
    pf::Ref<VXDocumentStyleEnvironment> environment_;
    pf::ui::TextField* seePrefix_ = nullptr;
    pf::ui::TextField* seeAlsoPrefix_ = nullptr;
    VXIndexGroupFormatEditor* groupFormat_ = nullptr;
    VXIndexRecordReferenceFormatEditor* referenceFormats_[VXIndexReferenceFormats::Count] = {};
    VXCheckboxButton* sameNameOn_ = nullptr;
    VXAttributesButton* section_ = nullptr;
    VXCheckboxButton* runInFirst_ = nullptr;
    pf::ui::TextField* runInFirstSeparator_ = nullptr;
    pf::ui::TextField* runInSeparator_ = nullptr;
    pf::ui::TextField* runInSeparatorNoLocators_ = nullptr;
    VXStaticTextView* preview_ = nullptr;
    pf::Ref<pf::AttributedString> previewText_;
    QStringList previewLines_;
};
