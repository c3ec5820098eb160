#include "tools/render/Png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

bool PrintableAscii(const std::string& s) {
    for (const char c : s) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// The PNG itself, apart from its caller: locals of a function that calls setjmp must not live
// across the jump.
std::string WriteChunks(const RasterDC& image, png_text* texts, int count, std::FILE* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "out of memory";
    }
    std::vector<png_byte> row(static_cast<std::size_t>(image.Width()) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "the PNG could not be written";
    }
    png_init_io(png, out);
    png_set_compression_level(png, 3);
    // One fixed filter (up: the rows of a diagram repeat) instead of trying all five on every
    // row, which took most of the time of a small picture.
    png_set_filter(png, 0, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()),
                 static_cast<png_uint_32>(image.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_text(png, info, texts, count);
    png_write_info(png, info);
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint32_t* src = image.Pixels() + static_cast<std::size_t>(y) * image.Stride();
        for (int x = 0; x < image.Width(); ++x) {
            row[3 * x] = static_cast<png_byte>(src[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(out) != 0 || std::ferror(out))
        return std::strerror(errno);
    return {};
}

}  // namespace

std::string WritePng(const RasterDC& image, const DocumentInfo& info, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return std::strerror(errno);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(out, std::fclose);
    std::string error = WritePng(image, info, out);
    if (error.empty() && std::fclose(closer.release()) != 0)
        error = std::strerror(errno);
    return error;
}

std::string WritePng(const RasterDC& image, const DocumentInfo& info, std::FILE* out) {
    // Where the picture came from, before the pixels, and no time stamp, so the same drawing
    // gives the same bytes. Plain ASCII goes into tEXt chunks, anything else into UTF-8 iTXt.
    std::vector<std::pair<const char*, std::string>> texts = {{"Software", info.software}};
    if (!info.title.empty())
        texts.emplace_back("Title", DisplayUtf8(info.title));
    if (!info.source.empty())
        texts.emplace_back("Source", DisplayUtf8(info.source));
    if (!info.options.empty())
        texts.emplace_back("Options", DisplayUtf8(info.options));
    std::vector<png_text> chunks(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        png_text& t = chunks[i];
        std::memset(&t, 0, sizeof t);
        t.key = const_cast<char*>(texts[i].first);
        t.text = texts[i].second.data();
        if (PrintableAscii(texts[i].second)) {
            t.compression = PNG_TEXT_COMPRESSION_NONE;
            t.text_length = texts[i].second.size();
        } else {
            t.compression = PNG_ITXT_COMPRESSION_NONE;
            t.itxt_length = texts[i].second.size();
        }
    }
    return WriteChunks(image, chunks.data(), static_cast<int>(chunks.size()), out);
}
