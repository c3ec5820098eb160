// libFuzzer target: every input is loaded as a data file and, when it loads, drawn once on a
// small raster surface and once on the trace surface (its records written to nowhere), then once
// more over a range of rows taken from the input's first bytes. Before
// that, each of its lines goes through the loader's data-line splitter, with the input's next
// bytes as the padding after the line, and must split and convert as the general splitter and
// atof do.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "diagram/Diagram.h"
#include "drawing/FontEngine.h"
#include "drawing/RasterDC.h"
#include "drawing/TraceDC.h"
#include "platform/MessageBox.h"
#include "tests/fuzz/InputFile.h"
#include "tests/support/DataLineOracle.h"

namespace {

// Every line of the input against the oracle, with a field limit taken from the input's first
// byte and the 32 bytes that follow the line (the input's own, then zeros) as its padding.
void CheckDataLines(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return;
    const int limit = 1 + data[0] % 12;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start < size;) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos)
            end = size;
        const std::string_view line = input.substr(start, end - start);
        std::string after(input.substr(end, 32));
        after.resize(32, '\0');
        const std::string difference =
            DataLineDifference(ActualDataLine(line, limit, after), ExpectedDataLine(line, limit));
        if (!difference.empty()) {
            std::fprintf(stderr, "data line of %zu bytes, limit %d: %s\n", line.size(), limit,
                         difference.c_str());
            std::abort();
        }
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InputFile input("quorvel-fuzz");
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    static const ScopedMessageBoxSink quiet([](const CString&, UINT) { return IDOK; });
    CheckDataLines(data, size);
    input.Write(data, size);

    CFixedSizeWnd wnd(320, 240);
    CDiagram diagram(&wnd);
    if (!diagram.Load(CString(input.path.c_str())))
        return 0;

    RasterDC raster(320, 240);
    diagram.Draw(&raster);

    // The trace pass reads the texts in an encoding chosen by the input's length, so that every
    // decoder sees every input.
    diagram.SetTextEncoding(false, kTextEncodings[size % std::size(kTextEncodings)]);
    TraceWriter writer(nowhere);
    TraceDC trace(writer, FontEngine::Instance());
    diagram.Draw(&trace);

    // A range from the input's first bytes, often past the rows or reversed, which the pass
    // clamps; rows far wider than the plot take the per-column path.
    const auto byte = [&](std::size_t i) { return i < size ? std::int64_t{data[i]} : 0; };
    const std::int64_t rows = diagram.m_aRows.GetSize();
    const std::int64_t first = (byte(1) << 8 | byte(2)) % (rows + 2) - 1;
    const std::int64_t last = first + (byte(3) << 8 | byte(4)) % (rows + 2);
    diagram.Draw(&raster, RowRange{first, last});
    diagram.Draw(&trace, RowRange{last, first});
    return 0;
}
