#pragma once

#include <cstdint>

namespace boardmime {

// A colour as the game window's pictures use it: 0x00BBGGRR, red in the low byte.
// Every colour test in the program is exact equality on this value.
struct Colour {
    std::uint32_t value = 0;

    static constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return Colour{std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16};
    }

    constexpr std::uint8_t red() const { return std::uint8_t(value); }
    constexpr std::uint8_t green() const { return std::uint8_t(value >> 8); }
    constexpr std::uint8_t blue() const { return std::uint8_t(value >> 16); }

    friend constexpr bool operator==(Colour, Colour) = default;
};

namespace colours {
inline constexpr Colour black{0x000000};
inline constexpr Colour white{0xFFFFFF};
inline constexpr Colour lime{0x00FF00};
inline constexpr Colour red{0x0000FF};
// What reading a pixel outside a picture gives; it equals no real colour.
inline constexpr Colour outside{0xFFFFFFFF};
} // namespace colours

} // namespace boardmime
