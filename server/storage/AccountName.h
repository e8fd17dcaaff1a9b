#pragma once

#include <string>
#include <string_view>

namespace tw::server {

// The rule that makes two account names the same: their UTF-8 bytes compared with ASCII
// letters folded to lower case (so "Wang" and "wANG" are one account, while other scripts
// compare exactly). The store keeps this key unique.
struct AccountName {
    static std::string key(std::string_view utf8Name);
};

}  // namespace tw::server
