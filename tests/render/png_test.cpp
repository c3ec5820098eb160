// The renderer's own PNG writer: the pixels it is given come back from a decoder exactly, whatever
// their values, the image's row stride or the number of data chunks, and its check sum is zlib's.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "drawing/PngWriter.h"
#include "tests/support/TempFile.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[1 << 16];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// The chunks' CRCs all hold; returns the IDAT chunks' bytes joined, and how many there were.
::testing::AssertionResult ImageData(const std::string& png, std::string& data, int& chunks) {
    data.clear();
    chunks = 0;
    for (std::size_t at = 8; at < png.size();) {
        if (at + 12 > png.size())
            return ::testing::AssertionFailure() << "a chunk is cut off at " << at;
        const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
        const std::size_t length = (std::size_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (at + 12 + length > png.size())
            return ::testing::AssertionFailure() << "a chunk runs past the end at " << at;
        const uLong crc = crc32(0L, p + 4, static_cast<uInt>(length + 4));
        const auto* c = p + 8 + length;
        if (crc != ((uLong{c[0]} << 24) | (c[1] << 16) | (c[2] << 8) | c[3]))
            return ::testing::AssertionFailure() << "bad CRC at " << at;
        if (png.compare(at + 4, 4, "IDAT") == 0) {
            data.append(png, at + 8, length);
            ++chunks;
        }
        at += 12 + length;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(PngTest, TheAdlerSumIsZlibs) {
    std::mt19937 random(7);
    std::vector<unsigned char> noise(70000), full(70000, 0xFF);
    for (auto& b : noise)
        b = static_cast<unsigned char>(random());
    // Around the 16-byte steps and the reduction blocks of 5552 bytes; all-0xFF bytes make the
    // sums largest.
    for (const std::size_t size : {0, 1, 15, 16, 17, 31, 5551, 5552, 5553, 11104, 11120, 70000}) {
        for (const auto* bytes : {&noise, &full}) {
            for (const std::uint32_t start : {1u, 0xFFF0FFF0u}) {
                const auto expected =
                    static_cast<std::uint32_t>(adler32_z(start, bytes->data(), size));
                EXPECT_EQ(Adler32(start, bytes->data(), size), expected)
                    << size << " bytes from " << start;
                // Continued in two pieces, as the writer adds row after row.
                const std::size_t half = size / 2 + 3 <= size ? size / 2 + 3 : size;
                EXPECT_EQ(
                    Adler32(Adler32(start, bytes->data(), half), bytes->data() + half, size - half),
                    expected)
                    << size << " bytes in two pieces";
            }
        }
    }
}

TEST(PngTest, ThePixelsComeBackExactly) {
    struct Case {
        const char* what;
        int width, height, stride;
        bool noise;  // every pixel random (all 32 bits), else a few colours
    };
    // Random pixels hardly compress: several IDAT chunks. The stride leaves a gap after each row
    // that must not be written; the top byte of a pixel is not part of its colour.
    const Case cases[] = {
        {"noise", 301, 257, 320, true},
        {"one pixel", 1, 1, 1, true},
        {"one column", 1, 40, 3, true},
        {"flat with stripes", 640, 200, 640, false},
    };
    std::mt19937 random(11);
    TempDir dir;
    for (const Case& c : cases) {
        std::vector<std::uint32_t> pixels(std::size_t(c.stride) * c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.stride; ++x) {
                pixels[std::size_t(y) * c.stride + x] =
                    c.noise ? static_cast<std::uint32_t>(random())
                            : (y % 17 == 0 || x % 29 == 0 ? 0xFF00FF80u : 0xFFFFFFFFu);
            }
        }
        RasterDC image(pixels.data(), c.width, c.height, c.stride);
        DocumentInfo info;
        info.software = "png_test";
        const std::string path = (dir.path() / (std::string(c.what) + ".png")).string();
        ASSERT_EQ(WritePng(image, info, path), "") << c.what;

        std::string data;
        int chunks = 0;
        const std::string png = ReadAll(path);
        ASSERT_TRUE(ImageData(png, data, chunks)) << c.what;
        // zlib checks the stream and its Adler sum.
        std::vector<unsigned char> raw(std::size_t(c.width * 3 + 1) * c.height + 1);
        uLongf rawSize = raw.size();
        ASSERT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(data.data()),
                             data.size()),
                  Z_OK)
            << c.what;
        EXPECT_EQ(rawSize, raw.size() - 1) << c.what;
        if (c.noise && c.width > 100) {
            EXPECT_GT(chunks, 1) << c.what;
        }

        png_image decoded;
        std::memset(&decoded, 0, sizeof decoded);
        decoded.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&decoded, png.data(), png.size())) << c.what;
        decoded.format = PNG_FORMAT_RGB;
        ASSERT_EQ(decoded.width, static_cast<png_uint_32>(c.width));
        ASSERT_EQ(decoded.height, static_cast<png_uint_32>(c.height));
        std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(decoded));
        ASSERT_TRUE(png_image_finish_read(&decoded, nullptr, rgb.data(), 0, nullptr)) << c.what;
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint32_t p = pixels[std::size_t(y) * c.stride + x];
                const unsigned char* q = &rgb[(std::size_t(y) * c.width + x) * 3];
                wrong +=
                    q[0] != ((p >> 16) & 0xFF) || q[1] != ((p >> 8) & 0xFF) || q[2] != (p & 0xFF);
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}
