/*
 * Prints trace records in a one-line text format. Each kind has a fixed field order, colours are
 * lowercase #rrggbb and integers are decimal. Text bytes are quoted with escapes, so a line never
 * holds a raw quote, control byte or newline. StateRecord turns a diagram's layout into a state
 * record whose fields are already formatted. The collector and the writer both print through
 * FormatTraceRecord, so tests and the renderer get the same lines.
 */
#include "drawing/Trace.h"

#include <cinttypes>

#include "diagram/Diagram.h"

namespace {

void AppendColor(std::string& out, COLORREF c) {
    // Seven characters and the terminating NUL fill the buffer exactly.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    out += buf;
}

void AppendInt(std::string& out, long long v) {
    out += std::to_string(v);
}

// Prints the first count of a, b, c, d, each after a space.
void AppendInts(std::string& out, const TraceRecord& r, int count) {
    const int v[] = {r.a, r.b, r.c, r.d};
    for (int i = 0; i < count; ++i) {
        out += ' ';
        AppendInt(out, v[i]);
    }
}

void AppendPen(std::string& out, const TraceRecord& r) {
    out += " pen=";
    AppendColor(out, r.penColor);
    out += '/';
    AppendInt(out, r.penWidth);
}

void AppendFont(std::string& out, const TraceRecord& r) {
    out += " font=";
    AppendInt(out, r.fontHeight);
    out += '/';
    AppendInt(out, r.fontWeight);
}

void AppendQuoted(std::string& out, const CString& text) {
    static const char kHex[] = "0123456789abcdef";
    out += " \"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text.data()[i]);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b >= 0x20 && b <= 0x7E) {
            out += static_cast<char>(b);
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    out += '"';
}

// Four comma-separated values with no spaces, so a state line splits on spaces into name=value
// fields.
std::string Rect(const RECT& rc) {
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
           "," + std::to_string(rc.bottom);
}

}  // namespace

std::string FormatTraceRecord(const TraceRecord& r) {
    std::string out;
    switch (r.kind) {
        case TraceRecord::Kind::kRect:
            out = "rect";
            AppendInts(out, r, 4);
            AppendPen(out, r);
            out += " brush=";
            AppendColor(out, r.color);
            break;
        case TraceRecord::Kind::kLine:
            out = "line";
            AppendInts(out, r, 4);
            AppendPen(out, r);
            break;
        case TraceRecord::Kind::kFill:
            out = "fill";
            AppendInts(out, r, 4);
            out += ' ';
            AppendColor(out, r.color);
            break;
        case TraceRecord::Kind::kText:
            out = "text";
            AppendInts(out, r, 2);
            out += r.centered ? " align=center" : " align=left";
            out += " color=";
            AppendColor(out, r.color);
            AppendFont(out, r);
            AppendQuoted(out, r.text);
            break;
        case TraceRecord::Kind::kMeasure:
            out = "measure";
            AppendFont(out, r);
            AppendQuoted(out, r.text);
            // A measure's answer comes after its text: the width from a, then the height from b.
            AppendInts(out, r, 2);
            break;
        case TraceRecord::Kind::kState:
            out = "state ";
            // The fields were formatted when the record was made, so they are copied as they
            // stand.
            out += r.text.view();
            break;
    }
    return out;
}

TraceRecord StateRecord(const CDiagram& d) {
    TraceRecord r;
    r.kind = TraceRecord::Kind::kState;
    char minY[40];
    char stepY[40];
    // %.17g prints enough digits for the double to read back as the same value.
    std::snprintf(minY, sizeof minY, "%.17g", d.m_dMinY);
    std::snprintf(stepY, sizeof stepY, "%.17g", d.m_dStepY);
    std::string fields = "frame=" + Rect(d.m_rcFrame) + " plot=" + Rect(d.m_rcPlot) +
                         " legendWidth=" + std::to_string(d.m_nLegendWidth) +
                         " stepPixX=" + std::to_string(d.m_nStepPixX) + " minY=" + minY +
                         " stepY=" + stepY;
    // Texts are UTF-8 unless the state says otherwise, so that a trace of a UTF-8 file reads
    // as it always did.
    if (d.m_textEncoding != TextEncoding::kUtf8)
        fields += std::string(" encoding=") + EncodingName(d.m_textEncoding);
    r.text = CString(std::string_view(fields));
    return r;
}

std::string TraceCollector::Text() const {
    std::string out;
    for (const TraceRecord& r : records) {
        out += FormatTraceRecord(r);
        // Each record ends in a newline, so an empty collector gives an empty string.
        out += '\n';
    }
    return out;
}

void TraceWriter::Record(const TraceRecord& r) {
    const std::string line = FormatTraceRecord(r);
    // Nothing is flushed here, so the stream's own buffering decides when the line is written out.
    std::fwrite(line.data(), 1, line.size(), m_out);
    std::fputc('\n', m_out);
}
