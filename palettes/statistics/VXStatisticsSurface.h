#pragma once
// The statistics palette's one surface: twelve count fields in three groups
// (general, notes, more), each a caption with its count string beside it.
// The palette writes the strings and their colour; the surface only draws.

#include "attributes/colors/VXFColor.h"
#include "pf/ui/View.h"

#include <QString>

#include <array>

// One count shown: the text and the colour it is drawn in.
struct VXStatisticsField {
    QString stringValue;
    VXFColor textColor{};

    void setStringValue(const QString& value) { stringValue = value; }
    void setTextColor(VXFColor color) { textColor = color; }
};

class VXStatisticsSurface : public pf::ui::View {
public:
    // The fields in drawing order, grouped.
    enum Field {
        GeneralCharacters,
        GeneralWords,
        GeneralLines,
        GeneralParagraphs,
        NotesNoteCount,
        NotesCharacters,
        NotesWords,
        MoreTables,
        MoreImages,
        MoreCitations,
        MoreHyperlinks,
        MoreAutotitles,
        FieldCount,
    };

    VXStatisticsSurface();

    VXStatisticsField& field(Field which) { return fields_[which]; }
    const VXStatisticsField& field(Field which) const { return fields_[which]; }
    // Redraws after the palette changed fields.
    void fieldsChanged() { setNeedsDisplay(); }

    bool isFlipped() const override { return true; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    std::array<VXStatisticsField, FieldCount> fields_;
};
