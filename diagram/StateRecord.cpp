#include "diagram/StateRecord.h"

#include <cstdio>
#include <string>

#include "diagram/Diagram.h"

namespace {

std::string Rect(const RECT& rc) {
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
           "," + std::to_string(rc.bottom);
}

}  // namespace

TraceRecord StateRecord(const CDiagram& d) {
    TraceRecord r;
    r.kind = TraceRecord::Kind::kState;
    char minY[40];
    char stepY[40];
    std::snprintf(minY, sizeof minY, "%.17g", d.m_dMinY);
    std::snprintf(stepY, sizeof stepY, "%.17g", d.m_dStepY);
    const std::string fields = "frame=" + Rect(d.m_rcFrame) + " plot=" + Rect(d.m_rcPlot) +
                               " legendWidth=" + std::to_string(d.m_nLegendWidth) +
                               " stepPixX=" + std::to_string(d.m_nStepPixX) + " minY=" + minY +
                               " stepY=" + stepY;
    r.text = CString(std::string_view(fields));
    return r;
}
