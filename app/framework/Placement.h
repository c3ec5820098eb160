// Where the multiple-document window puts its child windows and how a page holds a window's
// picture: plain geometry, testable without windows, and the one measure it takes from a window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <optional>
#include <vector>

class QMdiSubWindow;

// The height of a child window's title bar, the step between cascaded windows: the top of its
// contents margin while it shows one, else the style's title-bar height.
int TitleBarHeight(const QMdiSubWindow* child);

// The size of a new child window: three quarters of the client area each way, at least
// `minimum`, and never larger than the area.
QSize NewChildSize(QSize area, QSize minimum);

// The position of a new child window of the size: one step down and right of the previous
// child's position, or the top left when there is none or the window would not lie wholly
// inside the area there.
QPoint NextCascadePosition(QSize area, QSize size, std::optional<QPoint> previous, int step);

// The Cascade arrangement of `count` windows, the bottom of the stack first: each one step down
// and right of the one before, starting at the top left. Each window takes two thirds of the
// area each way, less (never under half) when that lets every window fit; only when even that
// cannot fit them all does the stack start again at the top left.
std::vector<QRect> CascadeRects(QSize area, int count, int step);

// The area of a page that shows a picture of the size: the largest with the picture's
// proportions that fits the printable area, centred across it and at its top.
QRectF PageArea(QSize picture, QRectF printable);
