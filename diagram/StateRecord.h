// The closing record of a traced pass: the layout the pass left in the diagram.
#pragma once

#include "drawing/Trace.h"

class CDiagram;

//     state frame=L,T,R,B plot=L,T,R,B legendWidth=N stepPixX=N minY=G stepY=G [rows=F:L]
// The rows field, 1-based, closes the record of a pass over a range of rows.
TraceRecord StateRecord(const CDiagram& d);
