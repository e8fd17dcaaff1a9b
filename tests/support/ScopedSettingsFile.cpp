/*
 * Creates a uniquely named temporary folder, points the shared UserDefault at a path inside it,
 * and deletes the folder with its contents on destruction.
 */
#include "tests/support/ScopedSettingsFile.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/UserDefault.h"

namespace tw::testing {
namespace {

std::filesystem::path makeTempDirectory(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    // mkdtemp() overwrites the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return buffer.data();
}

}  // namespace

ScopedSettingsFile::ScopedSettingsFile()
    : m_directory(makeTempDirectory("tw-test-settings-")), m_file(m_directory / "settings") {
    UserDefault::setSharedFile(m_file);
}

ScopedSettingsFile::~ScopedSettingsFile() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which would end the program from a
    // destructor.
    std::filesystem::remove_all(m_directory, ignored);
}

}  // namespace tw::testing
