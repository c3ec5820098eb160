// The two ways the pass draws a curve's rows. Row c paints the segment from the previous point
// (for the first row, the value 0 at its own x, which paints nothing) to its own point when both
// lie within the plot's top and bottom, then its mark.
#pragma once

#include <cstdint>

#include "diagram/Layout.h"

class CDiagram;

// Rows first .. end - 1 one by one, each segment as its own line.
void DrawCurveRows(CDiagram& d, int nColumn, std::int64_t first, std::int64_t end,
                   const XMapping& xOf, const YMapping& yOf, bool marks);

// The same rows drawn per pixel column, without marks, for rows that share columns: the
// segments between rows in different columns are drawn as they are, and the vertical segments
// inside one column become one line per unbroken run. The pixels on the raster surface are those
// of DrawCurveRows for every pen width: a one-pixel line paints its start and not its end, so a
// run of points y0 .. yk paints every pixel from its lowest to its highest point except its last
// point when that one is an extreme reached nowhere before the run's final repeats; a wider pen
// paints every pixel near the segment, so the run paints what the one line from its lowest to its
// highest point does.
void DrawCurveColumns(CDiagram& d, int nColumn, std::int64_t first, std::int64_t end,
                      const XMapping& xOf, const YMapping& yOf, int penWidth);
