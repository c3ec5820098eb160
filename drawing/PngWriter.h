// Writing a raster surface's picture as a PNG file (8-bit RGB), with where it came from in text
// chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "drawing/DocumentInfo.h"
#include "drawing/RasterDC.h"

// Returns an empty string on success, else why the file could not be written.
std::string WritePng(const RasterDC& image, const DocumentInfo& info, const std::string& path);
// The same onto an open stream, which is flushed but not closed.
std::string WritePng(const RasterDC& image, const DocumentInfo& info, std::FILE* out);

// The Adler-32 check sum of `size` bytes continued from `adler` (1 to start), as zlib's adler32
// (libdeflate's, which is vectorised).
std::uint32_t Adler32(std::uint32_t adler, const unsigned char* data, std::size_t size);
