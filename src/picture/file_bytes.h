#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace boardmime {

// Allocates like std::allocator but leaves new elements uninitialised when a vector grows with
// resize: an encoder that sizes its file and then writes every byte would otherwise clear it
// first, one more pass over the whole file (a fifth of a BMP encode's time).
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    using value_type = T;
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// The bytes of a file made in memory by an encoder.
using FileBytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

} // namespace boardmime
