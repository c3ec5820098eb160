// Where a row loop of the drawing pass can stop: the rows of a diagram sit left to right, so
// once a row and everything after it lie right of the surface's clip box, the rest of the loop
// can paint nothing and is left out. Each loop supplies how far left of its row's position its
// drawing can reach; the answer never drops a row that could change a pixel.
#pragma once

#include <cstdint>

#include "drawing/DC.h"

// Rows i = 0 .. count - 1 sit at x(i) = left + i * step, saturated to the int range. Row i paints
// nothing left of x(i - lag) - reach (lag 0 or 1, with x(-1) taken as x(0) = left). Returns how
// many leading rows can paint inside the clip box: with a positive step x never decreases, so
// from the first row whose x(i - lag) lies at or beyond clip.right + reach on, no row can. With
// a step of 0 or less, or a clip box reaching the end of the int range, that is every row.
std::int64_t RowsBeforeClipRight(std::int64_t count, int left, std::int64_t step, int lag,
                                 std::int64_t reach, const RECT& clip) noexcept;

// How far left of the leftmost of its two ends a line in a pen of this width can paint, with a
// pixel to spare: one-pixel lines stay between their ends, wider pens have round caps of half
// the width.
std::int64_t PenReach(int width) noexcept;

// The width of the pen current on the surface; INT_MAX (reaching everywhere) when it cannot
// tell.
int CurrentPenWidth(const CDC& dc) noexcept;

// True when the clip box ends where the int range ends, so no row loop can stop early.
inline bool ClipReachesEnd(const RECT& clip) noexcept {
    return clip.right == CDC::Everywhere().right;
}
