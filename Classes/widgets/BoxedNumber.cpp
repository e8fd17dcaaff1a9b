/*
 * Makes boxes in three like ways: allocate, fill one field, hand over to the pool.
 */
#include "Classes/widgets/BoxedNumber.h"

#include <new>

BoxedNumber* BoxedNumber::numberWithInt(int value) {
    auto* box = new (std::nothrow) BoxedNumber();
    // The non-throwing new gives null when memory runs out, so callers can receive null.
    if (box == nullptr) return nullptr;
    box->m_nValue = value;
    box->autorelease();
    return box;
}

BoxedNumber* BoxedNumber::numberWithUnsignedChar(std::uint8_t value) {
    auto* box = new (std::nothrow) BoxedNumber();
    if (box == nullptr) return nullptr;
    box->m_cbValue = value;
    box->autorelease();
    return box;
}

BoxedNumber* BoxedNumber::numberWithBool(bool value) {
    auto* box = new (std::nothrow) BoxedNumber();
    if (box == nullptr) return nullptr;
    box->m_bValue = value;
    box->autorelease();
    return box;
}
