// The closing record of a traced pass: the layout the pass left in the diagram.
#pragma once

#include "drawing/Trace.h"

class CDiagram;

//     state frame=L,T,R,B plot=L,T,R,B legendWidth=N stepPixX=N minY=G stepY=G
TraceRecord StateRecord(const CDiagram& d);
