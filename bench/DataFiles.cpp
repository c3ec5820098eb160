/*
 * Generates deterministic CSV data files for the benchmarks: BenchFile writes a timed log of
 * drifting values and PaddingFile one with a wide header over one-field lines. Both go through
 * Generated, which writes a missing file only once and returns its path.
 */
#include "bench/DataFiles.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#ifndef QUORVEL_BENCH_DATA_DIR
#define QUORVEL_BENCH_DATA_DIR "bench-data"
#endif

// Example: 1000 rows and 5 columns give "bench-data/rows1000-cols5.csv" with the default folder.
std::string BenchFilePath(long rows, int columns) {
    return std::string(QUORVEL_BENCH_DATA_DIR) + "/rows" + std::to_string(rows) + "-cols" +
           std::to_string(columns) + ".csv";
}

namespace {

// Writes the file once, under a temporary name renamed at the end, so an interrupted run leaves no
// half-written file behind to be taken for a whole one later.
template <class Write>
std::string Generated(const std::filesystem::path& path, Write&& write) {
    namespace fs = std::filesystem;
    fs::create_directories(path.parent_path());
    // An existing file is returned as it is; its content is not checked against the arguments.
    if (fs::exists(path))
        return path.string();
    const fs::path partial = path.string() + ".part";
    std::FILE* out = std::fopen(partial.c_str(), "w");
    if (!out)
        return path.string();
    write(out);
    std::fclose(out);
    fs::rename(partial, path);
    return path.string();
}

}  // namespace

std::string BenchFile(long rows, int columns) {
    return Generated(BenchFilePath(rows, columns), [&](std::FILE* out) {
        // A fixed seed, so every run writes the same values.
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> noise(-5.0, 5.0);
        std::fprintf(out, "Generated bench log, %ld rows\n", rows);
        std::fprintf(out, "Time");
        for (int c = 1; c < columns; ++c)
            std::fprintf(out, ";Ch%d", c);
        std::fputc('\n', out);
        double level[4096] = {};
        for (long r = 0; r < rows; ++r) {
            // The row number as hours, minutes and seconds, wrapping after a day: row 3661 is
            // 01:01:01.
            std::fprintf(out, "%02ld:%02ld:%02ld", (r / 3600) % 24, (r / 60) % 60, r % 60);
            for (int c = 1; c < columns; ++c) {
                // Each column drifts by a random walk of steps up to 0.5 around 100 times its
                // number; columns past 4096 share a drift level.
                double& v = level[c % 4096];
                v += noise(rng) * 0.1;
                std::fprintf(out, ";%.3f", 100.0 * c + v);
            }
            std::fputc('\n', out);
        }
    });
}

std::string PaddingFile(int fields) {
    const std::filesystem::path path = std::filesystem::path(QUORVEL_BENCH_DATA_DIR) /
                                       ("padding" + std::to_string(fields) + ".csv");
    return Generated(path, [&](std::FILE* out) {
        std::fprintf(out, "Generated padding test, %d fields\n", fields);
        // Header F0;F1;..., then one line per field holding only the row number.
        for (int c = 0; c < fields; ++c)
            std::fprintf(out, c == 0 ? "F%d" : ";F%d", c);
        std::fputc('\n', out);
        for (int r = 0; r < fields; ++r)
            std::fprintf(out, "%d\n", r);
    });
}

bool BenchRoomFor(unsigned long long bytes) {
    namespace fs = std::filesystem;
    const fs::path dir = QUORVEL_BENCH_DATA_DIR;
    fs::create_directories(dir);
    std::error_code error;
    const fs::space_info space = fs::space(dir, error);
    // False when the space cannot be read; otherwise only half the free space counts toward the
    // request.
    return !error && space.available / 2 > bytes;
}
