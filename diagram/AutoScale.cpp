// The automatic Y scale: a one-digit step per grid line and a bottom value that is a whole
// multiple of it, chosen from the extremes of the curve values so that the largest value lies
// inside the plot area.
#include <cmath>
#include <cstdint>
#include <optional>

#include "diagram/Diagram.h"
#include "diagram/Layout.h"
#include "drawing/PixelMath.h"

namespace {

// Whole grid steps in the plot height. A zero pixel step leaves room for none.
int GridSteps(const RECT& plot, int stepPix) {
    if (stepPix == 0)
        return 0;
    const std::int64_t height = std::int64_t{plot.bottom} - plot.top;
    return SaturateToInt32(height / stepPix);
}

// 10^e as the scale computes its powers: exact for e >= 0 up to 10^22, a reciprocal below.
double PowerOfTen(int e) {
    return e >= 0 ? std::pow(10.0, e) : 1.0 / std::pow(10.0, -e);
}

// The bottom value for a step: the whole multiple of the step at or below min, one step lower.
double BottomFor(double min, double step) {
    const double q = std::trunc(min / step);
    return q * step - step;
}

// Steps tried at most while the largest value still lies above the plot; more than enough to
// climb any finite spread, and a bound where a value that is not finite keeps failing the test.
constexpr int kMaxClimb = 64;

// The scale for the per-column extremes that extremesOf(column) gives.
template <class ExtremesOf>
std::optional<YScale> ScaleFor(ExtremesOf extremesOf, int columns, const RECT& plot, int stepPix) {
    // The per-column extremes are folded with the same tests, in the same order, as the cells
    // themselves would be, so the result is that of folding every cell.
    double max = -1e11;
    double min = 1e11;
    bool any = false;
    for (int i = 1; i < columns; ++i) {
        const CRowTable::Extremes e = extremesOf(i);
        if (!e.any)
            continue;
        any = true;
        if (e.max > max)
            max = e.max;
        if (e.min < min)
            min = e.min;
    }
    // Without a single value the extremes mean nothing: keep the scale as it is.
    if (!any)
        return std::nullopt;

    const int n = GridSteps(plot, stepPix);
    const double raw = (max - min) / n;

    const double lg = std::log10(raw);
    const int g = std::isfinite(lg) ? static_cast<int>(std::floor(lg)) : 0;
    const double p = PowerOfTen(g);

    const std::int32_t k = TruncToInt32(raw / p);
    double step = (static_cast<double>(k) + 1.0) * p;
    if (step == 0)
        step = p;
    double bottom = BottomFor(min, step);

    // Dividing the spread by n leaves no room for the one or two steps the bottom lies below
    // min, so the top of the data may lie above the plot. While it does, take the next step with
    // one significant digit, d x 10^e: after 9 x 10^e comes 1 x 10^(e+1).
    if (n >= 1 && std::isfinite(step) && step > 0) {
        const auto maxAboveTop = [&] {
            return YMapping(plot.bottom, stepPix, bottom, step).YOf(max) < plot.top;
        };
        // The first step is (k + 1) x 10^g; a leading digit of 10 (or more, where raw / p
        // rounds up) stands in the sequence as 1 x 10^(g+1).
        std::int64_t d = std::int64_t{k} + 1;
        int e = g;
        while (d >= 10) {
            d /= 10;
            ++e;
        }
        for (int i = 0; i < kMaxClimb && maxAboveTop(); ++i) {
            if (++d == 10) {
                d = 1;
                ++e;
            }
            step = static_cast<double>(d) * PowerOfTen(e);
            bottom = BottomFor(min, step);
        }
    }
    return YScale{bottom, step};
}

}  // namespace

std::optional<YScale> AutoScale(const CRowTable& rows, int columns, const RECT& plot, int stepPix) {
    if (rows.IsEmpty())
        return std::nullopt;
    return ScaleFor([&](int c) { return rows.ColumnExtremes(c); }, columns, plot, stepPix);
}

std::optional<YScale> AutoScale(const CRowTable& rows, int columns, const RECT& plot, int stepPix,
                                const RowRange& range) {
    if (rows.IsEmpty())
        return std::nullopt;
    const auto first = static_cast<std::size_t>(range.first);
    const auto last = static_cast<std::size_t>(range.last);
    return ScaleFor([&](int c) { return rows.RangeExtremes(c, first, last); }, columns, plot,
                    stepPix);
}

void CDiagram::AutoScaleY() {
    if (const std::optional<YScale> s = AutoScale(m_aRows, m_nColumns, m_rcPlot, m_nStepPixY)) {
        m_dMinY = s->minY;
        m_dStepY = s->stepY;
    }
}
