/*
 * Sets one styled text with Pango and measures, draws and maps it. The constructor does all the
 * set-up: it turns the runs into Pango attributes over byte ranges, then fixes direction,
 * alignment and width, and the const methods only query the finished layout. Callers count in
 * UTF-16 units and Pango in UTF-8 bytes, so a table of byte offsets made once from the text links
 * the two. Drawing and range rectangles both subtract the layout's logical x, which keeps a
 * highlight in line with its glyphs.
 */
#include "pf/TextLabel.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace pf {

// Holds one reference to each object. Either pointer may still be null, and g_object_unref needs a
// real object, hence the checks.
struct TextLabel::Pango {
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;
    ~Pango()
    {
        if (layout)
            g_object_unref(layout);
        if (context)
            g_object_unref(context);
    }
};

namespace {

// Byte offsets into the UTF-8 form of each UTF-16 unit (the second unit of a
// surrogate pair shares its pair's offset), and the length at the end.
std::vector<int> utf8OffsetsOf(const QString& text)
{
    // One entry more than there are units, so the end of a range can be looked up like its start.
    // For "aé€" followed by an emoji stored as a pair the table is 0, 1, 3, 6, 6, 10.
    std::vector<int> offsets(size_t(text.size()) + 1);
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets[size_t(i)] = bytes;
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            offsets[size_t(i + 1)] = bytes;
            bytes += 4;
            ++i;
        } else {
            bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        }
    }
    offsets.back() = bytes;
    return offsets;
}

// Pango's colour channels run from 0 to 65535. Clamping first keeps the cast in range: 0.5 gives
// 32768, and 1.2 gives 65535 instead of wrapping round.
guint16 colourWord(double component) { return guint16(std::lround(std::clamp(component, 0.0, 1.0) * 65535)); }

// Returns a description the caller must free. A face that has a family name replaces the run's
// family, bold and italic together, but the size still comes from the run.
PangoFontDescription* fontOf(const TextLabel::Run& run)
{
    PangoFontDescription* font = pango_font_description_new();
    QString familyName = run.family.isEmpty() ? QStringLiteral("sans-serif") : run.family;
    bool bold = run.bold, italic = run.italic;
    if (run.face && run.face->ftFace() && run.face->ftFace()->family_name) {
        const FT_Face face = run.face->ftFace();
        familyName = QString::fromUtf8(face->family_name);
        bold = face->style_flags & FT_STYLE_FLAG_BOLD;
        italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
    }
    const QByteArray family = familyName.toUtf8();
    pango_font_description_set_family(font, family.constData());
    // A size that is zero, negative, infinite or not a number falls back to 12, and the cap keeps
    // the scaled value within Pango's integer range. As an absolute size, 12 becomes 12 * 1024 =
    // 12288 units.
    const double size = std::isfinite(run.size) && run.size > 0 ? std::min(run.size, 10000.0) : 12.0;
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return font;
}

// Adds the run's style to the list for the bytes from startByte up to, but not including, endByte.
// Optional decorations get an attribute only when the run asks for them.
void addRunAttributes(PangoAttrList* list, const TextLabel::Run& run, guint startByte, guint endByte)
{
    PangoFontDescription* font = fontOf(run);
    PangoAttribute* attributes[] = {
        pango_attr_font_desc_new(font),
        pango_attr_foreground_new(colourWord(run.rgba[0]), colourWord(run.rgba[1]), colourWord(run.rgba[2])),
        pango_attr_foreground_alpha_new(colourWord(run.rgba[3])),
    };
    // The font attribute holds its own copy of the description, so this one can go at once.
    pango_font_description_free(font);
    std::vector<PangoAttribute*> all(std::begin(attributes), std::end(attributes));
    if (run.underline != TextLabel::Run::Underline::None)
        all.push_back(pango_attr_underline_new(run.underline == TextLabel::Run::Underline::Double
                                                   ? PANGO_UNDERLINE_DOUBLE
                                                   : PANGO_UNDERLINE_SINGLE));
    if (run.strikethrough)
        all.push_back(pango_attr_strikethrough_new(TRUE));
    // Spacing is in Pango units and may be negative: 0.5 points gives 512, -0.25 gives -256.
    if (run.letterSpacing != 0)
        all.push_back(pango_attr_letter_spacing_new(static_cast<int>(std::lround(run.letterSpacing * PANGO_SCALE))));
    if (run.overline)
        all.push_back(pango_attr_overline_new(PANGO_OVERLINE_SINGLE));
    if (run.hasBackground) {
        all.push_back(pango_attr_background_new(colourWord(run.backgroundRGBA[0]), colourWord(run.backgroundRGBA[1]),
                                                colourWord(run.backgroundRGBA[2])));
        all.push_back(pango_attr_background_alpha_new(colourWord(run.backgroundRGBA[3])));
    }
    for (PangoAttribute* attribute : all) {
        // The range has to be set before the insertion, because the list orders attributes by
        // their start and owns them afterwards.
        attribute->start_index = startByte;
        attribute->end_index = endByte;
        pango_attr_list_insert(list, attribute);
    }
}

// Turns start and end into the physical sides Pango expects. Justify shares the start side, which
// is where a line that is not stretched comes to rest.
PangoAlignment pangoAlignment(TextLabel::Alignment alignment, bool rtl)
{
    switch (alignment) {
    case TextLabel::Alignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextLabel::Alignment::End:
        return rtl ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
    case TextLabel::Alignment::Start:
    case TextLabel::Alignment::Justify:
        break;
    }
    return rtl ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
}

// Pango counts 1024 units to the point here, so 1536 is 1.5 points.
double points(int pangoUnits) { return double(pangoUnits) / PANGO_SCALE; }

} // namespace

TextLabel::TextLabel(const QString& text, std::vector<Run> runs, const Layout& layout)
    : pango_(std::make_unique<Pango>()), text_(text), utf8Offsets_(utf8OffsetsOf(text))
{
    // The same outlines on screen, in images and in PDF: no hinting, as the
    // drawing context draws the page's glyphs.
    pango_->context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_->context, options);
    cairo_font_options_destroy(options);
    // At 72 dots per inch one point is one unit of the drawing space.
    pango_cairo_context_set_resolution(pango_->context, 72);
    pango_context_set_base_dir(pango_->context, layout.rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);

    // The context is complete by now, so the layout starts out with its font options, resolution
    // and direction.
    pango_->layout = pango_layout_new(pango_->context);
    // With automatic direction on, Pango would judge each paragraph by its own characters and
    // could swap left and right, undoing what pangoAlignment works out from the label's direction.
    pango_layout_set_auto_dir(pango_->layout, FALSE);
    const QByteArray utf8 = text.toUtf8();
    pango_layout_set_text(pango_->layout, utf8.constData(), int(utf8.size()));

    const Run base = runs.empty() ? Run{} : runs.front();
    PangoFontDescription* baseFont = fontOf(base);
    pango_layout_set_font_description(pango_->layout, baseFont);
    pango_font_description_free(baseFont);
    PangoAttrList* list = pango_attr_list_new();
    // The base style goes in first over the whole text, so that the font and colours of runs
    // inserted later win where they cover it.
    addRunAttributes(list, base, 0, guint(utf8.size()));
    const int length = int(text.size());
    for (const Run& run : runs) {
        const int start = std::clamp(run.start, 0, length);
        // The end is counted from the run's own start, before clamping. In a text of 10 units,
        // start 8 with length 5 covers 8 to 10, and start -2 with length 5 covers 0 to 3. A run
        // left empty adds nothing.
        const int end = std::clamp(run.start + std::max(run.length, 0), start, length);
        if (end > start)
            addRunAttributes(list, run, guint(utf8Offsets_[size_t(start)]), guint(utf8Offsets_[size_t(end)]));
    }
    pango_layout_set_attributes(pango_->layout, list);
    pango_attr_list_unref(list);

    pango_layout_set_alignment(pango_->layout, pangoAlignment(layout.alignment, layout.rtl));
    pango_layout_set_justify(pango_->layout, layout.alignment == Alignment::Justify);
    // Without a usable width Pango's default stays in force and lines do not wrap; ellipsize is
    // then ignored too. The cap of 1e6 points gives 1,024,000,000 units, which still fits an int.
    if (layout.width > 0 && std::isfinite(layout.width)) {
        pango_layout_set_width(pango_->layout, int(std::min(layout.width, 1e6) * PANGO_SCALE));
        // Breaks between words where possible, and inside a word only when it is too wide for a
        // line.
        pango_layout_set_wrap(pango_->layout, PANGO_WRAP_WORD_CHAR);
        if (layout.ellipsize) {
            // Keeps paragraph separators from starting new lines, so the text stays on the one
            // line that is cut at its end.
            pango_layout_set_single_paragraph_mode(pango_->layout, TRUE);
            pango_layout_set_ellipsize(pango_->layout, PANGO_ELLIPSIZE_END);
        }
    }
}

// Defined here because unique_ptr can only delete Pango where that struct is complete.
TextLabel::~TextLabel() = default;

Size TextLabel::size() const
{
    PangoRectangle logical;
    pango_layout_get_extents(pango_->layout, nullptr, &logical);
    // Aligned lines start right of 0; the size is the lines' own extent.
    return {points(logical.width), points(logical.height)};
}

double TextLabel::firstBaseline() const { return points(pango_layout_get_baseline(pango_->layout)); }
int TextLabel::lineCount() const { return pango_layout_get_line_count(pango_->layout); }
bool TextLabel::isEllipsized() const { return pango_layout_is_ellipsized(pango_->layout); }

void TextLabel::draw(GraphicsContext* context, Point topLeft) const
{
    if (!context)
        return;
    cairo_t* cr = context->cairoContext();
    PangoRectangle logical;
    pango_layout_get_extents(pango_->layout, nullptr, &logical);
    cairo_save(cr);
    // Pango sets lines downwards from the top: turn the y-up space over
    // around the label's top edge, and move its aligned lines back to the point.
    cairo_translate(cr, topLeft.x, topLeft.y);
    cairo_scale(cr, 1, -1);
    cairo_move_to(cr, -points(logical.x), 0);
    pango_cairo_show_layout(cr, pango_->layout);
    cairo_restore(cr);
}

std::vector<Rect> TextLabel::rectsForRange(int start, int length) const
{
    std::vector<Rect> rects;
    const int textLength = int(text_.size());
    start = std::clamp(start, 0, textLength);
    const int end = std::clamp(start + std::max(length, 0), start, textLength);
    if (end == start)
        return rects;
    PangoRectangle logical;
    pango_layout_get_extents(pango_->layout, nullptr, &logical);
    const double height = points(logical.height);
    // The table's extra last entry makes this valid when the range reaches the end of the text.
    const int startByte = utf8Offsets_[size_t(start)], endByte = utf8Offsets_[size_t(end)];
    PangoLayoutIter* iter = pango_layout_get_iter(pango_->layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle lineRect;
        pango_layout_iter_get_line_extents(iter, nullptr, &lineRect);
        int* ranges = nullptr;
        int count = 0;
        // One line can give several stretches, since a range that is continuous in the text may be
        // split on screen where left-to-right and right-to-left text mix. The array holds pairs of
        // left and right edges and has to be released with g_free.
        pango_layout_line_get_x_ranges(line, startByte, endByte, &ranges, &count);
        for (int i = 0; i < count; ++i) {
            const double left = points(ranges[2 * i] - logical.x);
            const double right = points(ranges[2 * i + 1] - logical.x);
            const double top = points(lineRect.y - logical.y);
            // Turns a top measured downwards into a bottom measured upwards. With two lines of 15
            // points the height is 30: the first line has top 0 and lands at 30 - 0 - 15 = 15, the
            // second has top 15 and lands at 0.
            rects.push_back({{left, height - top - points(lineRect.height)}, {right - left, points(lineRect.height)}});
        }
        g_free(ranges);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return rects;
}

std::vector<double> TextLabel::unitAdvances() const
{
    std::vector<double> advances(size_t(text_.size()), 0);
    const char* utf8 = pango_layout_get_text(pango_->layout);
    // The search leaves out the end entry, which has no unit and so no slot in advances.
    const auto unitsEnd = utf8Offsets_.end() - 1;
    PangoLayoutIter* iter = pango_layout_get_iter(pango_->layout);
    do {
        // A null run still has to move the iterator on; continue in a do-while loop goes to the
        // condition, which does that.
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run)   // a line's end
            continue;
        // The text system splits a cluster's width evenly over its characters.
        std::vector<int> widths(size_t(std::max(run->item->num_chars, 0)));
        pango_glyph_item_get_logical_widths(run, utf8, widths.data());
        const char* character = utf8 + run->item->offset;
        for (int width : widths) {
            const int byte = int(character - utf8);
            // Finds the first unit with this offset, which for a surrogate pair is the high one.
            // For "a", an emoji and "b" the offsets are 0, 1, 1, 5, 6: the emoji at byte 1 fills
            // slot 1, slot 2 stays 0, and "b" at byte 5 fills slot 3.
            const auto unit = std::lower_bound(utf8Offsets_.begin(), unitsEnd, byte);
            if (unit != unitsEnd && *unit == byte)
                advances[size_t(unit - utf8Offsets_.begin())] += points(width);
            character = g_utf8_next_char(character);
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return advances;
}

} // namespace pf
