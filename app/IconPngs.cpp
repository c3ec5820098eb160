// Build tool: writes the application icon (resource 128) as PNG files for the desktop's icon
// theme, from the pixel data and palette the viewer draws it with. A size the resource holds is
// written as it is; any other size is the largest image scaled by nearest neighbour, so every
// pixel stays one of the icon's colours.
// Usage: quorvel-icon-pngs OUTDIR SIZE... writes OUTDIR/quorvel-SIZE.png for each size.
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Resource.h"
#include "app/framework/ResourceImages.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: quorvel-icon-pngs OUTDIR SIZE...\n", stderr);
        return 2;
    }
    AfxSetResources(&QuorvelResources());
    const IconResource* icon = AfxFindIcon(IDR_MAINFRAME);
    if (!icon || icon->images.empty()) {
        std::fputs("quorvel-icon-pngs: the resources hold no application icon\n", stderr);
        return 1;
    }
    const Bitmap16* largest = &icon->images.front();
    for (const Bitmap16& image : icon->images) {
        if (image.width > largest->width)
            largest = &image;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "quorvel-icon-pngs: bad size %s\n", argv[i]);
            return 2;
        }
        const Bitmap16* source = largest;
        for (const Bitmap16& image : icon->images) {
            if (image.width == size && image.height == size)
                source = &image;
        }
        QImage picture = ImageFromBitmap(*source);
        if (picture.width() != size || picture.height() != size) {
            picture = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
        const std::string path = std::string(argv[1]) + "/quorvel-" + std::to_string(size) + ".png";
        if (!picture.save(QString::fromStdString(path), "PNG")) {
            std::fprintf(stderr, "quorvel-icon-pngs: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
