// Generated data files for the benchmarks: deterministic content, written once into the build
// folder (never into the source tree).
#pragma once

#include <string>

// A file of `rows` data lines with `columns` fields each (a label and columns - 1 values),
// created under the benchmark data folder when it is not there yet. Returns its path.
std::string BenchFile(long rows, int columns);
// Where BenchFile keeps that file.
std::string BenchFilePath(long rows, int columns);

// A file whose header has `fields` fields, followed by as many data lines of one field each:
// nearly every cell is padding. Created like BenchFile. Returns its path.
std::string PaddingFile(int fields);

// Whether the benchmark data folder has room for `bytes` more (with a margin), so a benchmark of a
// large generated file can be skipped instead of filling the disk.
bool BenchRoomFor(unsigned long long bytes);
