#include "ui/Icon.h"

#include "assets/builtin_pictures.h"

namespace boardmime {

QImage to_image(const Picture& picture)
{
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const auto from = picture.row(y);
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const Colour c = from[std::size_t(x)];
            to[x] = qRgb(c.red(), c.green(), c.blue());
        }
    }
    return image;
}

QImage miniature(int side)
{
    return to_image(builtin_pictures().image1)
        .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace boardmime
