// The icon files the build draws for the desktop's theme show the viewer's own icon: the sizes the
// resource holds pixel for pixel, the others scaled up by nearest neighbour from the largest.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>

#include "app/Resource.h"
#include "app/framework/ResourceImages.h"

namespace {

QImage ResourceImage(int size) {
    AfxSetResources(&QuorvelResources());
    const IconResource* icon = AfxFindIcon(IDR_MAINFRAME);
    for (const Bitmap16& image : icon->images) {
        if (image.width == size)
            return ImageFromBitmap(image);
    }
    return {};
}

QImage IconFile(int size) {
    const std::string path = QUORVEL_ICON_DIR "/quorvel-" + std::to_string(size) + ".png";
    QImage image(QString::fromStdString(path));
    EXPECT_FALSE(image.isNull()) << path;
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(IconTest, TheResourceSizesArePixelForPixelTheResourceImages) {
    for (int size : {16, 32}) {
        const QImage expected = ResourceImage(size);
        ASSERT_FALSE(expected.isNull()) << size;
        EXPECT_EQ(IconFile(size), expected) << size;
    }
}

TEST(IconTest, LargerSizesScaleTheLargestImageByNearestNeighbour) {
    const QImage source = ResourceImage(32);
    const QImage big = IconFile(256);
    ASSERT_EQ(big.size(), QSize(256, 256));
    int wrong = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x)
            wrong += big.pixel(x, y) != source.pixel(x / 8, y / 8);
    }
    EXPECT_EQ(wrong, 0);

    // 48 pixels is no whole multiple: every pixel is still one of the source's colours, and the
    // corners are the source's corners.
    const QImage mid = IconFile(48);
    ASSERT_EQ(mid.size(), QSize(48, 48));
    int foreign = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const int sx = x * 32 / 48, sy = y * 32 / 48;
            bool near = false;
            for (int dy = 0; dy <= 1; ++dy) {
                for (int dx = 0; dx <= 1; ++dx)
                    near |= mid.pixel(x, y) ==
                            source.pixel(std::min(sx + dx, 31), std::min(sy + dy, 31));
            }
            foreign += !near;
        }
    }
    EXPECT_EQ(foreign, 0);
    EXPECT_EQ(mid.pixel(47, 47), source.pixel(31, 31));
}

}  // namespace
