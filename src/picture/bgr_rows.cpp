#include "picture/bgr_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace boardmime {

namespace {

// The two byte orders of a row of triples: a BMP's blue, green, red and a PNG's red, green, blue.
enum class Order { bgr, rgb };

// 0x00BBGGRR as the little-endian word of a triple in `order`.
template <Order order>
constexpr std::uint32_t triple_word(std::uint32_t v)
{
    return order == Order::bgr ? swap_red_blue(v) : v;
}

// Portable: four pixels as three 32-bit words at a time.
template <Order order>
void pack_words(const Colour* in, std::size_t count, std::uint8_t* out)
{
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4, out += 12) {
        const std::uint32_t a = triple_word<order>(in[i].value), b = triple_word<order>(in[i + 1].value);
        const std::uint32_t c = triple_word<order>(in[i + 2].value), d = triple_word<order>(in[i + 3].value);
        store_word(out, a | b << 24);
        store_word(out + 4, b >> 8 | c << 16);
        store_word(out + 8, c >> 16 | d << 8);
    }
    for (; i < count; ++i, out += 3) {
        const std::uint32_t word = triple_word<order>(in[i].value);
        out[0] = std::uint8_t(word);
        out[1] = std::uint8_t(word >> 8);
        out[2] = std::uint8_t(word >> 16);
    }
}

void unpack_bgr_words(const std::uint8_t* in, std::size_t count, Colour* out)
{
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4, in += 12) {
        const std::uint32_t w0 = load_word(in), w1 = load_word(in + 4), w2 = load_word(in + 8);
        out[i] = Colour{swap_red_blue(w0 & 0xFFFFFFu)};
        out[i + 1] = Colour{swap_red_blue((w0 >> 24 | w1 << 8) & 0xFFFFFFu)};
        out[i + 2] = Colour{swap_red_blue((w1 >> 16 | w2 << 16) & 0xFFFFFFu)};
        out[i + 3] = Colour{swap_red_blue(w2 >> 8)};
    }
    for (; i < count; ++i, in += 3)
        out[i] = Colour::rgb(in[2], in[1], in[0]);
}

#if defined(__x86_64__)
// One byte shuffle moves four pixels. Each 16-byte load or store may reach past the four pixels'
// 12 bytes, so the last group of a row goes through the portable code.
// The byte of a pixel group that lands at each place of its packed triples, in `order`.
template <Order order>
__attribute__((target("ssse3"))) __m128i packing_order()
{
    if constexpr (order == Order::bgr)
        return _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    else
        return _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
}

template <Order order>
__attribute__((target("ssse3"))) void pack_ssse3(const Colour* in, std::size_t count, std::uint8_t* out)
{
    const __m128i shuffle = packing_order<order>();
    std::size_t i = 0;
    for (; i + 8 <= count; i += 4, out += 12) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(pixels, shuffle));
    }
    pack_words<order>(in + i, count - i, out);
}

__attribute__((target("ssse3"))) void unpack_bgr_ssse3(const std::uint8_t* in, std::size_t count, Colour* out)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 4, in += 12) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_shuffle_epi8(bytes, order));
    }
    unpack_bgr_words(in, count - i, out + i);
}

// Each 128-bit lane shuffles four pixels into its low 12 bytes. Each clears the registers' upper
// halves before the SSE tail: the compiler emits no vzeroupper before that jump, and while the
// halves stay dirty every legacy SSE instruction that follows runs slower, such as libdeflate's,
// which compresses the packed rows 12 % slower after it (docs/performance.md).
//
// Packing takes 32 pixels a step and writes their 96 bytes as three whole 32-byte stores: dword
// permutes gather each store's triples from two neighbouring groups of eight. Eight pixels a step,
// with stores overlapping by 8 bytes and three in eight crossing a cache line, took 10-15 % longer
// on a quiet machine and up to a third longer on a busy one.
template <Order order>
__attribute__((target("avx2"))) void pack_avx2(const Colour* in, std::size_t count, std::uint8_t* out)
{
    const __m256i shuffle = _mm256_broadcastsi128_si256(packing_order<order>());
    // After the shuffle, a group's 24 bytes are its dwords 0, 1, 2, 4, 5, 6.
    const __m256i first_a = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 0, 0);
    const __m256i first_b = _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 0, 1);
    const __m256i second_b = _mm256_setr_epi32(2, 4, 5, 6, 0, 0, 0, 0);
    const __m256i second_c = _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 2, 4);
    const __m256i third_c = _mm256_setr_epi32(5, 6, 0, 0, 0, 0, 0, 0);
    const __m256i third_d = _mm256_setr_epi32(0, 0, 0, 1, 2, 4, 5, 6);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32, out += 96) {
        const auto* pixels = reinterpret_cast<const __m256i*>(in + i);
        const __m256i a = _mm256_shuffle_epi8(_mm256_loadu_si256(pixels), shuffle);
        const __m256i b = _mm256_shuffle_epi8(_mm256_loadu_si256(pixels + 1), shuffle);
        const __m256i c = _mm256_shuffle_epi8(_mm256_loadu_si256(pixels + 2), shuffle);
        const __m256i d = _mm256_shuffle_epi8(_mm256_loadu_si256(pixels + 3), shuffle);
        auto* bytes = reinterpret_cast<__m256i*>(out);
        _mm256_storeu_si256(bytes, _mm256_blend_epi32(_mm256_permutevar8x32_epi32(a, first_a),
                                                      _mm256_permutevar8x32_epi32(b, first_b), 0xC0));
        _mm256_storeu_si256(bytes + 1, _mm256_blend_epi32(_mm256_permutevar8x32_epi32(b, second_b),
                                                          _mm256_permutevar8x32_epi32(c, second_c), 0xF0));
        _mm256_storeu_si256(bytes + 2, _mm256_blend_epi32(_mm256_permutevar8x32_epi32(c, third_c),
                                                          _mm256_permutevar8x32_epi32(d, third_d), 0xFC));
    }
    _mm256_zeroupper();
    pack_ssse3<order>(in + i, count - i, out);
}

__attribute__((target("avx2"))) void unpack_bgr_avx2(const std::uint8_t* in, std::size_t count, Colour* out)
{
    const __m256i apart = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i order = _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1, //
                                           2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 8, in += 24) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        const __m256i pixels = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(bytes, apart), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), pixels);
    }
    _mm256_zeroupper();
    unpack_bgr_ssse3(in, count - i, out + i);
}

enum class Kernel { words, ssse3, avx2 };

// Static initialisers run before the compiler's own processor check, so ask for it first.
const Kernel kernel = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return Kernel::avx2;
    return __builtin_cpu_supports("ssse3") ? Kernel::ssse3 : Kernel::words;
}();
#endif

template <Order order>
void pack(const Colour* in, std::size_t count, std::uint8_t* out)
{
#if defined(__x86_64__)
    if (kernel == Kernel::avx2)
        return pack_avx2<order>(in, count, out);
    if (kernel == Kernel::ssse3)
        return pack_ssse3<order>(in, count, out);
#endif
    pack_words<order>(in, count, out);
}

} // namespace

void pack_bgr(const Colour* in, std::size_t count, std::uint8_t* out) { pack<Order::bgr>(in, count, out); }

void pack_rgb(const Colour* in, std::size_t count, std::uint8_t* out) { pack<Order::rgb>(in, count, out); }

void unpack_bgr(const std::uint8_t* in, std::size_t count, Colour* out)
{
#if defined(__x86_64__)
    if (kernel == Kernel::avx2)
        return unpack_bgr_avx2(in, count, out);
    if (kernel == Kernel::ssse3)
        return unpack_bgr_ssse3(in, count, out);
#endif
    unpack_bgr_words(in, count, out);
}

} // namespace boardmime
