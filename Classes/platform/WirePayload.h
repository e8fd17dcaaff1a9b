#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

// Reads a received payload as a wire structure. The payload may sit at any address and be
// shorter than the structure (handlers check the sizes they need first): the structure is
// copied out, and bytes the payload does not have read as 0.
template <class T>
T readPayload(const void* pData, std::size_t wDataSize) {
    T value{};
    if (pData != nullptr) std::memcpy(&value, pData, std::min(sizeof(T), wDataSize));
    return value;
}
