// A full repaint of the window's picture, against drawing a 32-bit QImage of the same size.
#include "assets/builtin_pictures.h"
#include "commands/program.h"
#include "ui/BoardView.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace boardmime {
namespace {

void BM_Repaint_BoardView(benchmark::State& state)
{
    // The view gets its own copy of the built-in picture and is sized 548 x 489, nine rows taller
    // than the 480-row picture, to match the target it renders into.
    Picture picture = builtin_pictures().image1;
    BoardView view(picture);
    view.resize(548, 489);
    QImage target(548, 489, QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_Repaint_BoardView)->Unit(benchmark::kMicrosecond);

void BM_Repaint_QImage32(benchmark::State& state)
{
    // Its pixels are never set; only the cost of drawing 548 x 480 pixels into the same 548 x 489
    // target is measured.
    const QImage image(548, 480, QImage::Format_RGB32);
    QImage target(548, 489, QImage::Format_RGB32);
    for (auto _ : state) {
        // A new painter each round, ended before the bits are kept, so every round includes the
        // painter's begin and end on the target.
        QPainter painter(&target);
        painter.drawImage(0, 0, image);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_Repaint_QImage32)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace boardmime
