// Decoding and encoding the 548 x 480 screenshot in memory, against Qt's codec and a plain copy;
// encoding it as PNG, against Qt's PNG writer.
#include "assets/builtin_pictures.h"
#include "picture/bmp.h"
#include "picture/png.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <benchmark/benchmark.h>

#include <cstring>

namespace boardmime {
namespace {

// Built on the first call and kept in a function-local static, so the BMP encode that produces it
// never falls inside a timed loop and every benchmark here reads the same bytes.
const FileBytes& screenshot_file()
{
    static const FileBytes bytes = encode_bmp(builtin_pictures().image1);
    return bytes;
}

void BM_Decode_Ours(benchmark::State& state)
{
    const auto& bytes = screenshot_file();
    for (auto _ : state)
        benchmark::DoNotOptimize(decode_bmp(bytes));
}
BENCHMARK(BM_Decode_Ours);

void BM_Decode_Qt(benchmark::State& state)
{
    const auto& bytes = screenshot_file();
    // fromRawData wraps the static bytes without copying them; those bytes live for the whole run
    // because screenshot_file keeps them.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    for (auto _ : state) {
        // A fresh buffer and reader each round, so each read starts at the beginning of the data
        // and no reader state carries over from the round before.
        QBuffer buffer;
        buffer.setData(data);
        QImageReader reader(&buffer, "BMP");
        benchmark::DoNotOptimize(reader.read());
    }
}
BENCHMARK(BM_Decode_Qt);

// The floor for both directions: copying the file's bytes once.
void BM_Memcpy_Screenshot(benchmark::State& state)
{
    const auto& bytes = screenshot_file();
    // The target is allocated once, outside the loop, so each round times only the copy and not an
    // allocation.
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        // Without ClobberMemory the compiler could treat the never-read copy as dead and drop the
        // memcpy.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy_Screenshot);

void BM_Encode_Ours(benchmark::State& state)
{
    // Ours encodes straight from the built-in Picture, while the Qt side below starts from a
    // QImage decoded from the same file before its loop.
    const Picture& picture = builtin_pictures().image1;
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_bmp(picture));
}
BENCHMARK(BM_Encode_Ours);

void BM_Encode_Qt(benchmark::State& state)
{
    const auto& bytes = screenshot_file();
    // Decoded once before the loop, so only the writing is timed.
    const QImage image = QImage::fromData(bytes.data(), int(bytes.size()), "BMP");
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "BMP");
        writer.write(image);
        // Keeping the buffer's data pointer makes the written bytes a result the optimiser must
        // produce.
        benchmark::DoNotOptimize(buffer.data().data());
    }
}
BENCHMARK(BM_Encode_Qt);

void BM_EncodePng_Ours(benchmark::State& state)
{
    const Picture& picture = builtin_pictures().image1;
    // The benchmark's argument picks the compression: 0 gives fast and any other value gives
    // small, with rgb colours either way.
    const PngSettings settings{state.range(0) == 0 ? PngCompression::fast : PngCompression::small, PngColours::rgb};
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_png(picture, settings));
}
// 0: fast, 1: small.
BENCHMARK(BM_EncodePng_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EncodePng_Qt(benchmark::State& state)
{
    const auto& bytes = screenshot_file();
    const QImage image = QImage::fromData(bytes.data(), int(bytes.size()), "BMP");
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "PNG");
        writer.write(image);
        benchmark::DoNotOptimize(buffer.data().data());
    }
}
// Reported in milliseconds like BM_EncodePng_Ours, so the rows compare directly.
BENCHMARK(BM_EncodePng_Qt)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace boardmime
