// libFuzzer target: every input is loaded as a data file three times, by one thread and split by
// two threads into two parts and into as many parts as a load takes. The split loads must leave
// exactly what the one-thread load leaves (the outcome and its message, title, columns, styles,
// header array, extremes, and every row's label, cells and values bit for bit); the first
// difference is printed and the process aborts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diagram/Diagram.h"
#include "platform/MessageBox.h"
#include "tests/fuzz/InputFile.h"

namespace {

std::string Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return std::to_string(b);
}

// All that a load leaves, as text: values and extremes as their bits.
std::string LoadedState(const std::string& path, const LoadOptions& options) {
    std::string s;
    const ScopedMessageBoxSink messages([&s](const CString& text, UINT) {
        s.append("message ").append(text.view()).append("\n");
        return IDOK;
    });
    CDiagram d(nullptr);
    s += d.Load(CString(path.c_str()), options) ? "loaded\n" : "failed\n";
    s.append(d.m_strTitle.view()).append("\n");
    s.append(std::to_string(d.m_nColumns)).append(" columns, legend ");
    s.append(d.m_bShowLegend ? "on\n" : "off\n");
    for (const SeriesStyle& style : d.m_aStyles) {
        s.append(std::to_string(style.nMarkSize)).append(" ").append(std::to_string(style.crColor));
        s.append(" [").append(style.szName, sizeof style.szName).append("]\n");
    }
    for (const CString& h : d.m_aHeader)
        s.append("[").append(h.view()).append("]");
    s.append("\nlongest label ").append(std::to_string(d.m_aRows.LongestLabel())).append("\n");
    for (int c = 1; c < d.m_nColumns; ++c) {
        const CRowTable::Extremes& e = d.m_aRows.ColumnExtremes(c);
        s.append(Bits(e.min)).append(" ").append(Bits(e.max)).append(e.any ? " any\n" : " none\n");
    }
    s.append(std::to_string(d.m_aRows.Rows())).append(" rows\n");
    for (const auto& row : d.m_aRows) {
        s.append("[").append(row->Label()).append("]");
        for (int c = 1; c < d.m_nColumns; ++c) {
            if (row->IsEmptyAt(c)) {
                s.append(" -");
                continue;
            }
            s.append(" ").append(Bits(row->ValueAt(c)));
            s.append("[").append(row->GetAt(c).view()).append("]");
        }
        s.append("\n");
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InputFile input("quorvel-fuzz-threads");
    input.Write(data, size);

    LoadOptions oneThread;
    oneThread.nTwoThreadBytes = SIZE_MAX;
    const std::string whole = LoadedState(input.path, oneThread);
    // Two parts, then one part per byte up to the most parts a load cuts.
    for (const std::size_t partBytes : {std::size_t{1} << 30, std::size_t{1}}) {
        LoadOptions split;
        split.nTwoThreadBytes = 0;
        split.nPartBytes = partBytes;
        const std::string parts = LoadedState(input.path, split);
        if (parts != whole) {
            const auto diff = std::mismatch(parts.begin(), parts.end(), whole.begin(), whole.end());
            const auto show = [](const char* name, std::string::const_iterator from,
                                 std::string::const_iterator end) {
                std::fprintf(stderr, "%s...", name);
                std::fwrite(&*from, 1, std::min<std::ptrdiff_t>(end - from, 200), stderr);
                std::fprintf(stderr, "\n");
            };
            std::fprintf(stderr, "A load in parts of %zu bytes differs from the one-thread load\n",
                         partBytes);
            show("one thread: ", diff.second, whole.end());
            show("in parts:   ", diff.first, parts.end());
            std::abort();
        }
    }
    return 0;
}
