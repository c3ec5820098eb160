#include "drawing/ClipReach.h"

#include <algorithm>
#include <climits>

std::int64_t RowsBeforeClipRight(std::int64_t count, int left, std::int64_t step, int lag,
                                 std::int64_t reach, const RECT& clip) noexcept {
    if (count <= 0 || step <= 0)
        return std::max<std::int64_t>(count, 0);
    // Beyond 2^40 pixels the reach is as good as endless; the cap keeps the sum exact.
    const std::int64_t limit =
        std::int64_t{clip.right} + std::clamp<std::int64_t>(reach, 0, std::int64_t{1} << 40);
    // A saturated x stays at INT_MAX: a limit beyond it is never reached.
    if (limit > INT_MAX)
        return count;
    if (limit <= left)
        return 0;  // even row 0 (and x(-1) = left) lies at or beyond the limit
    // The first j with left + j * step >= limit, then the first row that looks back to it.
    const std::int64_t j = (limit - left + step - 1) / step;
    return std::min(count, j + lag);
}

std::int64_t PenReach(int width) noexcept {
    return (width > 1 ? width / 2 : 0) + 1;
}

int CurrentPenWidth(const CDC& dc) noexcept {
    const auto* pen = dynamic_cast<const CPen*>(dc.GetCurrentObject(OBJ_PEN));
    return pen ? pen->GetWidth() : INT_MAX;
}
