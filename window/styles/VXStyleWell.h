#pragma once
// The document window's indicator of the styles at the selection: two
// lines, the character style above the paragraph style. A click on a line
// asks the delegate (the window) to open the editor of the style shown.
// Each line says "Character: …" or "Paragraph: …", or the short form when
// that does not fit, or the bare style text when neither does.

#include "pf/ui/AccessibleText.h"
#include "pf/ui/View.h"

#include <QString>

#include <cstdint>

class VXStyleWell;

class VXStyleWellDelegate {
public:
    virtual ~VXStyleWellDelegate() = default;
    virtual void styleWellEditCharacterStyle(VXStyleWell& well) = 0;
    virtual void styleWellEditParagraphStyle(VXStyleWell& well) = 0;
};

class VXStyleWell : public pf::ui::View, private pf::ui::AccessibleText {
public:
    enum Part : int32_t { PartNone = 0, PartCharacter = 1, PartParagraph = 2 };
    static constexpr double kMinimumWidth = 80;
    static constexpr double kHeight = 30;
    static constexpr double kFontSize = 9;

    VXStyleWell();
    explicit VXStyleWell(const pf::Rect& frame);
    ~VXStyleWell() override;

    // Not owned.
    void setDelegate(VXStyleWellDelegate* delegate) { delegate_ = delegate; }
    VXStyleWellDelegate* delegate() const { return delegate_; }

    const QString& characterStyleText() const { return characterStyleText_; }
    const QString& paragraphStyleText() const { return paragraphStyleText_; }
    // Redraw only when the text is another.
    void setCharacterStyleText(const QString& text);
    void setParagraphStyleText(const QString& text);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    int32_t hilitedPart() const { return hilitedPart_; }
    // On: the part shows pressed. Off: whichever part shows pressed no
    // longer does.
    void setHilight(bool on, int32_t part);
    // The whole bounds for part 0; the line of part 1 or 2.
    pf::Rect rectForPart(int32_t part) const;
    // The line as drawn: the long form, the short form or the bare text,
    // whichever first fits the width.
    static QString fittedLine(const QString& styleText, const QString& longFormat, const QString& shortFormat,
                              double width, bool bold);
    // What the two lines say, as drawn in a rectangle of that width.
    QString lineText(int32_t part) const;
    // Inactive while disabled, or while its window could be main and is not.
    bool looksInactive() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    bool mouseDownCanMoveWindow() const { return false; }
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

private:
    void drawLine(pf::GraphicsContext& context, int32_t part, bool dark, bool inactive);
    void textsChanged();

    // ---- what assistive technologies read: the two lines ----
    QString accessibleString() const;
    uint64_t characterCount() override;
    QString stringForRange(pf::Range range) override;
    pf::Range selectedRange() override { return {0, 0}; }
    void setSelectedRange(pf::Range) override {}
    pf::Range lineRangeForIndex(uint64_t index) override;
    pf::Rect frameForRange(pf::Range range) override;
    pf::Range rangeForPoint(pf::Point point) override;
    bool isEditable() override { return false; }

    VXStyleWellDelegate* delegate_ = nullptr;
    QString characterStyleText_;
    QString paragraphStyleText_;
    int32_t hilitedPart_ = PartNone;
    bool enabled_ = true;
};
