#pragma once
// What the import keeps of an RTF style sheet: for each paragraph style
// ("\s" N) whether it is a heading and of which outline level, from its
// "outlinelevel" word or its name ("heading 1" to "heading 9"). Paragraphs
// of those styles, and paragraphs with an outline level of their own, are
// the document's headings.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class VXRTFIStyleSheet {
public:
    // Entries of the sheet, read in order: a style starts with its
    // number's word, its name ends at ";".
    void beginParagraphStyle(int32_t number);
    void beginOtherStyle();
    void setOutlineLevel(int32_t level);
    void addNameCharacter(QChar character);

    // The outline level (0 for the first) of paragraph style N, or -1.
    int32_t outlineLevelOfStyle(int32_t number) const;

    static constexpr size_t kMaximumStyles = 4096;

private:
    void finishStyle();

    bool inParagraphStyle_ = false;
    int32_t number_ = 0;
    int32_t outlineLevel_ = -1;
    QString name_;
    std::unordered_map<int32_t, int32_t> levels_;
};
