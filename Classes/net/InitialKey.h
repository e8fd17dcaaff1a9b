#pragma once

#include <cstdint>

// The client's initial cipher key of a connection: strong random bytes laid out as a GUID,
// mixed with two readings of the wall clock and rolled once through the key generator. A new
// key for every connection, so two connections never share a key stream.
struct InitialKey {
    // A GUID made of 16 strong random bytes.
    struct Guid {
        std::uint32_t Data1;
        std::uint16_t Data2;
        std::uint16_t Data3;
        std::uint8_t Data4[8];
    };

    static std::uint32_t make();
    // Milliseconds of the wall clock, wrapping at 32 bits.
    static std::uint32_t getTickCount();
    static Guid CreateGuid();
};

static_assert(sizeof(InitialKey::Guid) == 16);
