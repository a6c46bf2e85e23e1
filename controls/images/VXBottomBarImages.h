#pragma once
// The pictures of a document window's bottom bar, drawn in one grey level:
// the side-pane toggle, the zoom magnifier, the split toggles (two panes
// side by side or stacked, their divider strong while split), go to page and
// the page steps (up, down, first, last).

#include "pf/GraphicsContext.h"

#include <QString>

#include <utility>
#include <vector>

// Every bottom-bar picture: its name and size. The names are the ones the
// window's buttons use.
std::vector<std::pair<QString, pf::Size>> VXBottomBarImageNames();
void VXDrawBottomBarImage(pf::GraphicsContext& context, const QString& name, const pf::Rect& rect, double level);
