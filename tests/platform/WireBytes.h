#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A payload written field by field at the byte offsets of the protocol, little-endian, so
// that tests build messages without the structures they are checking.
class WireBytes {
  public:
    explicit WireBytes(std::size_t size) : m_bytes(size, 0) {}

    WireBytes& u8(std::size_t offset, std::uint8_t value) {
        m_bytes.at(offset) = value;
        return *this;
    }
    WireBytes& u16(std::size_t offset, std::uint16_t value) {
        u8(offset, value & 0xFF);
        return u8(offset + 1, value >> 8);
    }
    WireBytes& u32(std::size_t offset, std::uint32_t value) {
        u16(offset, value & 0xFFFF);
        return u16(offset + 2, value >> 16);
    }
    WireBytes& text(std::size_t offset, const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) u8(offset + i, bytes[i]);
        return *this;
    }

    std::uint16_t get16(std::size_t offset) const {
        return m_bytes.at(offset) | m_bytes.at(offset + 1) << 8;
    }
    std::uint32_t get32(std::size_t offset) const {
        return get16(offset) | std::uint32_t(get16(offset + 2)) << 16;
    }

    // Reads the payload as a wire structure, the way a handler receives it.
    template <class T>
    T as() const {
        T value{};
        std::memcpy(&value, m_bytes.data(), std::min(sizeof(T), m_bytes.size()));
        return value;
    }

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }

  private:
    std::vector<std::uint8_t> m_bytes;
};
