/*
 * Turns text-row bitmaps into ARGB images by mapping each uppercase hexadecimal digit to a fixed
 * 16-entry palette. It also gathers an icon resource's images into one QIcon. Pixels that the rows
 * do not reach stay transparent.
 */
#include "app/framework/ResourceImages.h"

#include <QPixmap>
#include <array>
#include <cstring>

namespace {

// The standard 16-colour palette.
constexpr std::array<QRgb, 16> kPalette = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

// Only uppercase A-F count as digits, so lowercase letters give -1 and come out transparent.
int DigitIndex(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// The colour of a palette digit (0-9, A-F) as 0xffRRGGBB; '.' and anything else is transparent.
QRgb PaletteColor(char digit) {
    int i = DigitIndex(digit);
    return i < 0 ? 0u : kPalette[static_cast<std::size_t>(i)];
}

}  // namespace

QImage ImageFromBitmap(const Bitmap16& bitmap, bool keyTransparent) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Both loops are bounded by the data actually present, the row count here and each string's
    // length below, so short or missing rows leave the rest of the image transparent.
    for (int y = 0; y < bitmap.height && y < static_cast<int>(bitmap.rows.size()); ++y) {
        const char* row = bitmap.rows[static_cast<std::size_t>(y)];
        int n = static_cast<int>(std::strlen(row));
        for (int x = 0; x < bitmap.width && x < n; ++x) {
            // The skip leaves the pixel from the transparent fill, which is how digit 7 ends up
            // with alpha 0.
            if (keyTransparent && row[x] == '7')
                continue;
            image.setPixel(x, y, PaletteColor(row[x]));
        }
    }
    return image;
}

QIcon AfxLoadIcon(UINT id) {
    QIcon icon;
    if (const IconResource* res = AfxFindIcon(id)) {
        for (const Bitmap16& image : res->images) {
            // Each image is added without a stated size, so the icon holds one pixmap per image at
            // that image's own dimensions.
            icon.addPixmap(QPixmap::fromImage(ImageFromBitmap(image)));
        }
    }
    return icon;
}
