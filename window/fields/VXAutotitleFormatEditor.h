#pragma once
// The field in which one format of an autotitle stream is typed: free text
// as itself, every other element (the level number, a parent level's
// number, the title, a tab, the page number, a line break, a document
// variable) as a badge. Whatever comes in, typed, pasted or inserted from
// the pull-down, is made valid for the stream's level and the kind of
// format at once: a parent level at or below the stream's own becomes the
// deepest allowed one (none at the top level), and page numbers and line
// breaks go where the kind refuses them.
//
// The field edits the elements only; the format read back keeps the
// paragraph attributes of the format it was given.

#include "window/fields/VXTarsinTextField.h"

#include "attributes/styles/autotitle/VXAutotitleFormat.h"

#include <functional>

class VXAutotitleFormatEditor : public VXTarsinTextField {
public:
    explicit VXAutotitleFormatEditor(const pf::Rect& frame);

    // The kind of format (one of the stream attribute keys of formats) and
    // the level of the stream edited (0 the top), which decide what the
    // field admits.
    void setFormatKeyLevel(const QString& formatKey, int64_t level);
    int64_t level() const { return level_; }
    const QString& formatKey() const { return formatKey_; }

    // Shows the format as it is (an invalid one too, for the person to
    // repair); the owner hears nothing of it.
    void setFormat(const VXAutotitleFormat* format);
    // The field's elements as a valid format of its kind and level with the
    // paragraph attributes of the format shown; none when the text does not
    // read (never after the field's own edits).
    pf::Ref<VXAutotitleFormat> getFormat() const;
    // Inserts a copy of the element at the selection.
    void insertFormatElement(const VXAutotitleFormatElement* element);

    // Told after each change the person makes.
    std::function<void()> formatDidChange;

    static VXHooterViewFlags defaultFlags();
    void hooterViewTextDidChange() override;
    void filterMutableAttributedStringForInsertionInTextEditor(pf::MutableAttributedString* text,
                                                               VXTextEditor* editor) override;

private:
    pf::Ref<VXAutotitleFormat> validated(const VXAutotitleFormat* format) const;
    pf::Ref<pf::AttributedString> editorString(const VXAutotitleFormat* format) const;

    QString formatKey_;
    int64_t level_ = 0;
    pf::Ref<pf::Dictionary> paragraphAttributes_;
    bool settingFormat_ = false;
};
