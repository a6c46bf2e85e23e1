#pragma once
// The room a header or footer text takes on a page: its height laid out in
// one frame of the page's content width, rounded up to whole points as the
// flow rounds the height of an edited header. Pages of one page range share
// one text, so the heights are kept for the last few texts measured.

#include "pf/AttributedString.h"

class VXHooterHeightMeasure {
public:
    static double heightOfTextAtWidth(const pf::AttributedString* text, double width);
};
