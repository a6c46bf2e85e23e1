#pragma once
// The nine levels of the list style under edit, each laid out as a real
// list paragraph of its level (numbered and indented as the style lays it
// out), level one at the top, hanging from the top edge. The person picks
// the level to edit by clicking it or with the up and down arrows; the
// selected level is drawn on the selection colour (light grey while the
// view is not focused). The paragraphs are the view's own text: they
// belong to no document and to no undo history.

#include "pf/Array.h"
#include "pf/Object.h"
#include "pf/ui/View.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class VXCharacterStyle;
class VXDocumentStyleEnvironment;
class VXListStyle;
class VXParagraphDirection;
class VXParagraphStyle;
class VXStrike;

// What the view asks of the editor that shows it.
class VXListAttributesEditorViewOwner {
public:
    virtual ~VXListAttributesEditorViewOwner() = default;
    virtual VXDocumentStyleEnvironment* styleEnvironment() = 0;
    virtual VXListStyle* listStyle() = 0;
    virtual VXParagraphDirection* paragraphDirection() = 0;
    virtual void selectedLeveleChanged() = 0;
};

class VXListAttributesEditorView : public pf::ui::View {
public:
    static constexpr uint64_t LevelCount = 9;

    explicit VXListAttributesEditorView(const pf::Rect& frame);
    ~VXListAttributesEditorView() override;

    // "Level one" to "Level nine".
    static const QStringList& levelNames();

    // Takes the owner's set's default styles and lays the levels out.
    void awakeFromNib(VXListAttributesEditorViewOwner* owner);
    // Lays the nine levels out again and redraws; the selection stays.
    void refresh();

    uint64_t selectedLevel() const { return selectedLevel_; }
    // A level past nine is ignored.
    void setSelectedLevel(uint64_t level);
    void incrementListLevel() { setSelectedLevel(selectedLevel_ + 1); }
    void decrementListLevel() { setSelectedLevel(selectedLevel_ - 1); }
    bool isFocused() const { return isFocused_; }
    void setIsFocused(bool focused);

    VXCharacterStyle* characterStyle() const { return characterStyle_.get(); }
    void setCharacterStyle(VXCharacterStyle* style);
    VXParagraphStyle* paragraphStyle() const { return paragraphStyle_.get(); }
    void setParagraphStyle(VXParagraphStyle* style);

    // ---- for the tests ----
    size_t strikeCount() const { return strikes_.size(); }
    // The band of a level in view coordinates (y growing upwards).
    pf::Rect levelBand(uint64_t level) const;

    // ---- pf::ui::View ----
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const pf::ui::KeyEvent& event) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    void setupStrikes();
    void positionStrikes();

    VXListAttributesEditorViewOwner* owner_ = nullptr;   // not owned
    std::vector<pf::Ref<VXStrike>> strikes_;
    uint64_t selectedLevel_ = 0;
    double strikeOffsets_ = 0;
    bool isFocused_ = true;
    pf::Ref<VXCharacterStyle> characterStyle_;
    pf::Ref<VXParagraphStyle> paragraphStyle_;
};
