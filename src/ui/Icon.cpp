#include "ui/Icon.h"

#include "picture/bgr_rows.h"

namespace boardmime {

QImage to_image(const Picture& picture)
{
    const int width = picture.width();
    QImage image(width, picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const Colour* from = picture.row(y).data();
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        // 0x00BBGGRR to 0xFFRRGGBB: a plain loop over locals, which the compiler turns into vector code.
        for (int x = 0; x < width; ++x)
            to[x] = 0xFF000000u | swap_red_blue(from[x].value);
    }
    return image;
}

} // namespace boardmime
