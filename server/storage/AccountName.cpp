/*
 * Builds the key byte by byte; multi-byte UTF-8 characters contain no ASCII bytes, so they stay
 * intact.
 */
#include "server/storage/AccountName.h"

namespace tw::server {

std::string AccountName::key(std::string_view utf8Name) {
    std::string folded(utf8Name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

}  // namespace tw::server
