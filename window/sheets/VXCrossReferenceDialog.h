#pragma once
// Asked when a cross-reference is inserted or edited: which target it points
// at (a heading or caption of the text, a bookmark, a picture or an
// equation in the main text's lines), the target
// identifier a heading without one is to take, and the reference's format.
// The format is edited as one line of text with tokens (see
// VXReferenceFormatText.h): the four program formats are a click away, and
// the formats of the user's library (VXXrefFormatManager) are loaded and
// saved from the format pop-up. Opened on an existing reference, it shows
// its target and format, and OK hands back what replaces it. Over the
// list, a pop-up narrows it to one kind of target, and a text, tag and
// marker filter to the targets that match.

#include "controls/tables/VXTableView.h"
#include "controls/tags/VXTagFilter.h"

#include "attributes/colors/VXFColor.h"

#include "structures/objects/VXReferenceFormat.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/NotificationCenter.h"
#include "pf/Set.h"
#include "pf/ui/Window.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXAutotitleConfiguration;
class VXCheckboxButton;
class VXReference;
class VXBlockBasedButton;
class VXControlImage;
class VXMarkerFilter;
class VXStaticTextView;

namespace pf::ui {
class PopUpButton;
class TextField;
} // namespace pf::ui

class VXCrossReferenceDialog : public VXTableViewDataSource, public VXTagFilterOwner {
public:
    struct Target {
        bool isAutotitle = false;
        uint64_t offset = 0;   // of the target's run in the main text; pf::NotFound outside it
        QString targetID;      // empty for an autotitle that has none yet
        QString label;
        bool missing = false;  // an edited reference's target the text no longer has
        // A virtual target is an identifier only references name so far: one
        // the document's references use, or (without an identifier) the row
        // where a new one is typed. It resolves once a target takes it.
        enum Kind { Heading, Bookmark, Picture, Equation, Missing, Virtual };
        Kind kind = Heading;
        // The marker of the target's paragraph (0 for none): its row's title
        // is underlined in the marker's colour.
        int32_t marker = 0;
        // The picture of the heading's or bookmark's first tag that has one.
        std::shared_ptr<const VXControlImage> tagIcon{};
        // The autotitle, bookmark or picture of the main text the row
        // stands for; the filters ask it whether it matches.
        pf::Ref<pf::Object> object{};
        // Whether the program's formats of a heading apply; the others
        // show their page.
        bool offersHeadingFormats() const { return isAutotitle || missing || kind == Virtual; }
    };
    // A target as the last layout found it, wherever it stands (a note, a
    // table cell, a header or footer, a text box): its identifier and its
    // kind of item (3 a bookmark, 4 an autotitle, 5 to 7 a picture).
    struct LaidOutTarget {
        QString targetID;
        int32_t itemType = 0;
    };
    // The targets of the main text, in its order, then the laid-out ones
    // it does not hold by identifier, then the virtual targets its
    // references name and last the row for typing a new one; `isFree`
    // says whether an identifier no target or reference has yet. With
    // `editing`, the dialog opens on that reference's target and format.
    VXCrossReferenceDialog(const pf::AttributedString* mainText, const VXAutotitleConfiguration* configuration,
                           std::function<bool(const QString&)> isFree, const VXReference* editing = nullptr,
                           std::vector<LaidOutTarget> laidOut = {});
    ~VXCrossReferenceDialog() override;

    // The program's formats offered for a heading (all four) and for a
    // bookmark (its page only), by their titles; the page is the third of a
    // heading's.
    static constexpr int kPageFormat = 2;
    static std::vector<pf::Ref<VXReferenceFormat>> formatsForAutotitles(bool autotitle);

    // Runs the dialog over the parent; true for OK with a target chosen.
    bool runSheetForWindow(pf::ui::Window* parent);
    void ok();
    void cancel();
    // The row of the list as it shows now; -1 for none.
    void selectTarget(int64_t row);
    void chooseFormat(int index);
    // Loads the library's format of that name into the format line; false
    // (with the beep) when it does not read.
    bool loadLibraryFormat(const QString& name);
    // Saves the format line into the library, asking for its name.
    void saveFormat();
    // The texts of the format's first page number by where the target lies,
    // in their panel; with the beep when the format has no page number.
    void editPageNumberTexts();
    // The first page number of the format becomes the element given.
    bool applyPageNumberElement(const VXReferenceFormatElement* element);

    // The kinds of target the list can be narrowed to, in the order the
    // kind pop-up offers them: all of them, those that have a target ID,
    // headings and captions, pictures, equations, and the virtual targets.
    enum TargetKind { AllTargets, ExistingTargets, Autotitles, Images, Equations, VirtualTargets };
    void showKind(int kind);
    int shownKind() const { return kind_; }
    // The list shows only the targets whose words hold the text, that carry
    // one of the tags, and whose paragraph has one of the markers. While a
    // filter is on, rows without an object to ask (virtual targets, one
    // gone) are hidden; a target outside the main text matches the text by
    // its identifier alone.
    void setTextFilter(const QString& text);
    void setTagFilter(pf::Ref<VXTagSet> tags);
    void setMarkerFilter(pf::Ref<pf::Array> markers);
    pf::Ref<VXTagSet> tagReprtoireForTagFilter(VXTagFilter& filter) override;
    void tagFilterChanged(VXTagFilter& filter) override;

    const std::vector<Target>& targets() const { return targets_; }
    // The targets the list shows, by their place in targets(), row by row.
    const std::vector<size_t>& shownTargets() const { return shown_; }
    // After OK: the chosen target, its identifier (the one typed or
    // proposed when it had none) and the format.
    const Target* chosenTarget() const;
    QString chosenTargetID() const;
    pf::Ref<VXReferenceFormat> chosenFormat() const;
    // The format the line shows now.
    pf::Ref<VXReferenceFormat> currentFormat() const;
    pf::ui::Window* window() const { return window_.get(); }
    pf::ui::TextField* formatField() const { return formatField_; }
    pf::ui::TextField* targetIDField() const { return targetIDField_; }
    pf::ui::TextField* filterField() const { return filterField_; }

    uint64_t numberOfRowsForVXTableView(VXTableView&) override { return shown_.size(); }
    QString stringForRowTableView(int64_t row, VXTableView&) override;
    int cellStateForRowTableView(int64_t, VXTableView&) override { return 0; }
    void tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent&) override;
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView&, int64_t row) override { selectTarget(row); }
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return true; }
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }
    // Each row shows its kind by an icon: a heading, a bookmark, a target gone.
    bool implementsImageForRow() const override { return true; }
    std::shared_ptr<const VXControlImage> tableViewImageForRowSelected(VXTableView&, int64_t row, bool selected) override;
    std::optional<VXFColor> tableViewUnderlineColorForRow(VXTableView&, int64_t row) override;
    std::shared_ptr<const VXControlImage> tableViewTrailingImageForRowSelected(VXTableView&, int64_t row, bool selected) override;
    // What the selected target is: its paragraph, or that it is nowhere.
    QString previewText() const;
    // The same as the preview lays it out: the paragraph that holds a
    // heading or bookmark in its own attributes, a picture or equation
    // scaled to fit the size, or the message in the interface font; none
    // without a target.
    pf::Ref<pf::AttributedString> previewAttributedText(pf::Size fit) const;
    // How the heading whose autotitle stands at an offset of the main text
    // reads there, number and title (the document's numbering gives it);
    // without it, a heading's preview is its row's title.
    using AutotitleText = std::function<pf::Ref<pf::AttributedString>(uint64_t offset)>;
    void setAutotitleText(AutotitleText text);

private:
    void addLaidOutTargets(std::vector<LaidOutTarget> laidOut);
    // The kind pop-up and the three filters over the list.
    void addFilterStrip(pf::ui::View& content, const std::function<pf::Rect(double, double, double, double)>& place);
    void rebuildFormats();
    void rebuildLibraryPopup();
    void showFormat(const pf::Ref<VXReferenceFormat>& format, int factoryIndex);
    void adjustTargetIDField();
    QString proposedTargetID(const Target& target) const;
    // Warns and answers false when the typed identifier cannot be taken.
    bool verifyTargetID(const QString& identifier) const;
    void finish(bool ok);
    void refreshPreview();
    const Target* targetOfRow(int64_t row) const;
    bool isOfShownKind(const Target& target) const;
    bool passesFilters(const Target& target) const;
    // Shows the targets of the kind that pass the filters, keeping the
    // chosen one selected when it is among them.
    void refilter();

    std::vector<Target> targets_;
    std::vector<size_t> shown_;
    int kind_ = AllTargets;
    QString textFilter_;
    pf::Ref<VXTagSet> tagFilter_;
    pf::Ref<pf::Set> markerFilter_;
    std::function<bool(const QString&)> isFree_;
    int64_t row_ = -1;   // the chosen target's place in targets_
    int format_ = 0;   // the program format the line shows, or -1
    pf::Ref<VXReferenceFormat> shownFormat_;   // what the line was made from
    bool ok_ = false;
    bool running_ = false;
    std::unique_ptr<pf::ui::Window> window_;
    VXTableView* list_ = nullptr;
    pf::ui::PopUpButton* kindPopup_ = nullptr;
    pf::ui::TextField* filterField_ = nullptr;
    VXTagFilter* tagFilterButton_ = nullptr;
    VXMarkerFilter* markerFilterButton_ = nullptr;
    std::vector<VXCheckboxButton*> formatChoices_;
    pf::ui::TextField* targetIDField_ = nullptr;
    pf::ui::TextField* formatField_ = nullptr;
    pf::ui::PopUpButton* elementPopup_ = nullptr;
    pf::ui::PopUpButton* libraryPopup_ = nullptr;
    pf::NotificationCenter::Token libraryToken_ = 0;
    const pf::AttributedString* mainText_ = nullptr;   // the document's, for the preview
    VXStaticTextView* preview_ = nullptr;
    AutotitleText autotitleText_;
};
