#include "diagram/StateRecord.h"

#include <charconv>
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
    // As printf's "%.17g" in the C locale, whatever locale the process runs in.
    const auto number = [](double v) {
        char text[40];
        const auto result =
            std::to_chars(text, text + sizeof text, v, std::chars_format::general, 17);
        return std::string(text, result.ptr);
    };
    const std::string minY = number(d.m_dMinY);
    const std::string stepY = number(d.m_dStepY);
    std::string fields = "frame=" + Rect(d.m_rcFrame) + " plot=" + Rect(d.m_rcPlot) +
                         " legendWidth=" + std::to_string(d.m_nLegendWidth) +
                         " stepPixX=" + std::to_string(d.m_nStepPixX) + " minY=" + minY +
                         " stepY=" + stepY;
    // Texts are UTF-8 unless the state says otherwise, so that a trace of a UTF-8 file reads
    // as it always did.
    if (d.m_textEncoding != TextEncoding::kUtf8)
        fields += std::string(" encoding=") + EncodingName(d.m_textEncoding);
    // A pass over a range names its rows, 1-based, as the table clamped them.
    if (d.DrawnRows()) {
        if (const std::optional<RowRange> rows = ClampRows(*d.DrawnRows(), d.m_aRows.GetSize()))
            fields +=
                " rows=" + std::to_string(rows->first + 1) + ":" + std::to_string(rows->last + 1);
    }
    r.text = CString(std::string_view(fields));
    return r;
}
