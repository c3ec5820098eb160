// Benchmarks: loading, one drawing pass on the raster and the trace surface, and the renderer end
// to end, on generated files of 10,000 to 1,000,000 rows of 8 columns and one of 1,000 rows of
// 2,000 columns; loading and rendering also on 10,000,000 rows of 8 columns (a file of about
// 730 MB, generated when one of them first runs and the disk has room) and on a file that is
// nearly all padding (a 30,000-field header, then 30,000 lines of one field).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/DataFiles.h"
#include "diagram/Diagram.h"
#include "drawing/FontEngine.h"
#include "drawing/PngWriter.h"
#include "drawing/RasterDC.h"
#include "drawing/TraceDC.h"
#include "drawing/VectorDC.h"

extern char** environ;

namespace {

struct Shape {
    long rows;
    int columns;
};

Shape ShapeOf(const benchmark::State& state) {
    return {static_cast<long>(state.range(0)), static_cast<int>(state.range(1))};
}

// The generated file of the benchmark's shape, or empty (and the benchmark skipped) when a large
// file is not there yet and the disk has no room for it.
std::string ShapeFile(benchmark::State& state) {
    const Shape shape = ShapeOf(state);
    constexpr long kLarge = 1000000;
    const auto estimate = static_cast<unsigned long long>(shape.rows) * 10ULL *
                          static_cast<unsigned long long>(shape.columns);
    if (shape.rows > kLarge && !std::filesystem::exists(BenchFilePath(shape.rows, shape.columns)) &&
        !BenchRoomFor(estimate)) {
        state.SkipWithError("not enough free disk for the generated file");
        return {};
    }
    return BenchFile(shape.rows, shape.columns);
}

void BM_Load(benchmark::State& state) {
    const std::string path = ShapeFile(state);
    if (path.empty())
        return;
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    for (auto _ : state) {
        CDiagram d(nullptr);
        if (!d.Load(CString(path.c_str())))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(d.m_aRows.GetSize());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// A loaded diagram kept across iterations: a repaint does not reload.
template <class MakeSurface>
void DrawPass(benchmark::State& state, MakeSurface make) {
    const Shape shape = ShapeOf(state);
    CFixedSizeWnd wnd(800, 600);
    CDiagram d(&wnd);
    if (!d.Load(CString(BenchFile(shape.rows, shape.columns).c_str()))) {
        state.SkipWithError("load failed");
        return;
    }
    for (auto _ : state) {
        auto dc = make();
        d.Draw(&*dc);
        benchmark::ClobberMemory();
    }
}

void BM_DrawRaster(benchmark::State& state) {
    static RasterDC dc(800, 600);  // the view reuses its backing image
    struct Ref {
        RasterDC* p;
        RasterDC& operator*() { return *p; }
    };
    DrawPass(state, [] { return Ref{&dc}; });
}

// The same pass on a surface that claims to show everywhere, so no loop stops early: what the
// stop saves.
void BM_DrawRasterEveryRow(benchmark::State& state) {
    static RasterDC image(800, 600);
    struct EveryRow : ForwardingDC {
        using ForwardingDC::ForwardingDC;
        int GetClipBox(LPRECT lpRect) const override { return CDC::GetClipBox(lpRect); }
    };
    DrawPass(state, [] { return std::make_unique<EveryRow>(image); });
}

void BM_DrawTrace(benchmark::State& state) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    TraceWriter writer(sink);
    DrawPass(state, [&] { return std::make_unique<TraceDC>(writer, FontEngine::Instance()); });
    std::fclose(sink);
}

// One raster pass over a range of rows: args (rows, columns, which) with which 0 the whole file,
// 1 its middle tenth, 2 a thousand rows from the middle.
void BM_DrawRasterRange(benchmark::State& state) {
    static RasterDC dc(800, 600);
    const Shape shape = ShapeOf(state);
    CFixedSizeWnd wnd(800, 600);
    CDiagram d(&wnd);
    if (!d.Load(CString(BenchFile(shape.rows, shape.columns).c_str()))) {
        state.SkipWithError("load failed");
        return;
    }
    const std::int64_t n = d.m_aRows.GetSize();
    RowRange range{0, n - 1};
    if (state.range(2) == 1)
        range = RowRange{n / 2 - n / 20, n / 2 + n / 20 - 1};
    else if (state.range(2) == 2)
        range = RowRange{n / 2, n / 2 + 999};
    for (auto _ : state) {
        d.Draw(&dc, range);
        benchmark::ClobberMemory();
    }
}

// The vector surfaces, the document written (into memory) included.
void BM_DrawVector(benchmark::State& state, VectorFormat format) {
    DrawPass(state,
             [format] { return std::make_unique<VectorDC>(format, 800, 600, DocumentInfo{}); });
}

// quorvel-render FILE -o OUT.png as a separate process; reports its peak memory.
void RenderToPng(benchmark::State& state, const std::string& path) {
    const std::string out = std::string(QUORVEL_BENCH_DATA_DIR) + "/render.png";
    const std::string exe = QUORVEL_RENDER_EXE;
    long peakKiB = 0;
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(path.c_str()),
                        const_cast<char*>("-o"), const_cast<char*>(out.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start quorvel-render");
            return;
        }
        int status = 0;
        struct rusage usage {};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("quorvel-render failed");
            return;
        }
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["file_MiB"] =
        static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}

// Writing one drawn picture as PNG (into /dev/null): the renderer's last step, which for a batch
// of small files is most of its time. The picture is a diagram of the file of the given rows and
// columns at the given size.
void BM_WritePng(benchmark::State& state) {
    const int width = static_cast<int>(state.range(2));
    const int height = static_cast<int>(state.range(3));
    CFixedSizeWnd wnd(width, height);
    CDiagram d(&wnd);
    if (!d.Load(CString(BenchFile(state.range(0), static_cast<int>(state.range(1))).c_str()))) {
        state.SkipWithError("load failed");
        return;
    }
    RasterDC image(width, height);
    d.Draw(&image);
    std::FILE* sink = std::fopen("/dev/null", "wb");
    DocumentInfo info;
    info.software = "quorvel-bench";
    for (auto _ : state) {
        if (!WritePng(image, info, sink).empty())
            state.SkipWithError("write failed");
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations());
}

void BM_RenderToPng(benchmark::State& state) {
    const std::string path = ShapeFile(state);
    if (!path.empty())
        RenderToPng(state, path);
}

void BM_RenderPaddingToPng(benchmark::State& state) {
    RenderToPng(state, PaddingFile(static_cast<int>(state.range(0))));
}

void BM_LoadPadding(benchmark::State& state) {
    const std::string path = PaddingFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CDiagram d(nullptr);
        if (!d.Load(CString(path.c_str())))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(d.m_aRows.GetSize());
    }
}

void Shapes(benchmark::internal::Benchmark* b) {
    b->Args({10000, 8})->Args({100000, 8})->Args({1000000, 8})->Args({1000, 2000});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Load)->Apply(Shapes)->UseRealTime();
BENCHMARK(BM_DrawRaster)->Apply(Shapes);
BENCHMARK(BM_DrawTrace)->Apply(Shapes);
BENCHMARK_CAPTURE(BM_DrawVector, svg, VectorFormat::kSvg)->Apply(Shapes);
BENCHMARK_CAPTURE(BM_DrawVector, pdf, VectorFormat::kPdf)->Apply(Shapes);
// Ten million rows (a file of some 730 MB, written on first use): a repaint must not grow with it.
BENCHMARK(BM_DrawRaster)->Args({10000000, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRasterEveryRow)
    ->Args({1000000, 8})
    ->Args({10000000, 8})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePng)
    ->Args({10000, 8, 800, 600})
    ->Args({1000000, 8, 800, 600})
    ->Args({1000, 2000, 800, 600})
    ->Args({100000, 8, 3200, 2400})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderToPng)->Args({10000, 8})->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_DrawRasterRange)
    ->Args({1000000, 8, 0})
    ->Args({1000000, 8, 1})
    ->Args({1000000, 8, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderToPng)->Args({1000000, 8})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Load)->Args({10000000, 8})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderToPng)->Args({10000000, 8})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadPadding)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPaddingToPng)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
