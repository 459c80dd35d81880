#pragma once

#include <cstddef>
#include <vector>

namespace fractals {

// Sizes a buffer kept from frame to frame for `count` elements, giving its
// memory back when the frame has become much smaller than the buffer, so that
// a window that shrinks takes less memory again. Returns whether it did.
template <class T>
bool fit_scratch(std::vector<T>& buffer, std::size_t count)
{
    constexpr std::size_t kSlackBytes = std::size_t{4} << 20;  // not worth giving back
    const bool release =
        buffer.capacity() > 2 * count && (buffer.capacity() - count) * sizeof(T) > kSlackBytes;
    if (release) std::vector<T>().swap(buffer);
    buffer.resize(count);
    return release;
}

}  // namespace fractals
