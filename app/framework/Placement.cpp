/*
 * Pure geometry for the MDI frame: the size and position of a new child window, the rectangles of
 * a Cascade, and where a picture sits on a printed page. The only measure taken from a window is
 * the title-bar height, which is the cascade step.
 */
#include "app/framework/Placement.h"

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>

int TitleBarHeight(const QMdiSubWindow* child) {
    if (const int top = child->contentsMargins().top(); top > 0)
        return top;
    QStyleOptionTitleBar option;
    option.initFrom(child);
    option.titleBarFlags = child->windowFlags();
    return child->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, child);
}

QSize NewChildSize(QSize area, QSize minimum) {
    // An 800×600 area with a minimum of 320×240 gives 600×450; a 300×200 area gives 300×200, since
    // the area's own size caps the minimum.
    const int width = std::min(std::max(minimum.width(), area.width() * 3 / 4), area.width());
    const int height = std::min(std::max(minimum.height(), area.height() * 3 / 4), area.height());
    // Never smaller than 1×1, even for an empty area.
    return QSize(std::max(width, 1), std::max(height, 1));
}

QPoint NextCascadePosition(QSize area, QSize size, std::optional<QPoint> previous, int step) {
    if (!previous)
        return QPoint(0, 0);
    const QPoint next = *previous + QPoint(step, step);
    const bool fits = next.x() >= 0 && next.y() >= 0 && next.x() + size.width() <= area.width() &&
                      next.y() + size.height() <= area.height();
    return fits ? next : QPoint(0, 0);
}

std::vector<QRect> CascadeRects(QSize area, int count, int step) {
    std::vector<QRect> rects;
    if (count <= 0)
        return rects;
    step = std::max(step, 1);
    // With 800×600, three windows and a step of 24, the shift is 48: width min(533, 752) = 533 and
    // height min(400, 552) = 400. Then across = 267 / 24 + 1 = 12 and down = 200 / 24 + 1 = 9, so
    // 9 positions, and the windows sit at offsets 0, 24 and 48.
    const int shift = (count - 1) * step;
    auto extent = [shift](int whole) {
        const int most = whole * 2 / 3;
        const int least = (whole + 1) / 2;
        return std::max(1, std::max(least, std::min(most, whole - shift)));
    };
    const int width = extent(area.width());
    const int height = extent(area.height());
    // How many positions fit before the stack starts again at the top left.
    const int across = std::max(0, area.width() - width) / step + 1;
    const int down = std::max(0, area.height() - height) / step + 1;
    const int positions = std::max(1, std::min(across, down));
    for (int i = 0; i < count; ++i) {
        const int offset = (i % positions) * step;
        rects.emplace_back(offset, offset, width, height);
    }
    return rects;
}

QRectF PageArea(QSize picture, QRectF printable) {
    if (picture.width() <= 0 || picture.height() <= 0 || printable.isEmpty())
        return QRectF(printable.topLeft(), QSizeF(0, 0));
    const double scale =
        std::min(printable.width() / picture.width(), printable.height() / picture.height());
    const QSizeF size(picture.width() * scale, picture.height() * scale);
    return QRectF(printable.left() + (printable.width() - size.width()) / 2, printable.top(),
                  size.width(), size.height());
}
