#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

// A reference-counted holder of one integer, byte or flag, passed as the data of delayed
// member calls. Each factory sets only its own field; a reader uses the field that was set.
// The factories hand the box to the autorelease pool: it lives to the end of the frame
// unless retained.
class BoxedNumber : public tw::Ref {
  public:
    static BoxedNumber* numberWithInt(int value);
    static BoxedNumber* numberWithUnsignedChar(std::uint8_t value);
    static BoxedNumber* numberWithBool(bool value);

    int intValue() const { return m_nValue; }
    std::uint8_t unsignedCharValue() const { return m_cbValue; }
    bool boolValue() const { return m_bValue; }

  private:
    BoxedNumber() = default;

    int m_nValue = 0;
    std::uint8_t m_cbValue = 0;
    bool m_bValue = false;
};
