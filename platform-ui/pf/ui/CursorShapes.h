#pragma once
// The Qt pointer of each of the layer's pointer kinds: for the interface
// layer itself.

#include "pf/ui/View.h"

#include <Qt>

namespace pf::ui {

inline Qt::CursorShape shapeFor(Cursor cursor)
{
    switch (cursor) {
    case Cursor::Arrow: return Qt::ArrowCursor;
    case Cursor::IBeam: return Qt::IBeamCursor;
    case Cursor::PointingHand: return Qt::PointingHandCursor;
    case Cursor::Crosshair: return Qt::CrossCursor;
    case Cursor::OpenHand: return Qt::OpenHandCursor;
    case Cursor::ClosedHand: return Qt::ClosedHandCursor;
    case Cursor::ResizeLeftRight: return Qt::SizeHorCursor;
    case Cursor::ResizeUpDown: return Qt::SizeVerCursor;
    case Cursor::ResizeDiagonal: return Qt::SizeBDiagCursor;
    case Cursor::ResizeAntiDiagonal: return Qt::SizeFDiagCursor;
    case Cursor::NotAllowed: return Qt::ForbiddenCursor;
    case Cursor::Wait: return Qt::WaitCursor;
    }
    return Qt::ArrowCursor;
}

} // namespace pf::ui
