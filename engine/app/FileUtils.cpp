#include "engine/app/FileUtils.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace tw {

namespace {
std::string defaultResourceDirectory() {
    const char* fromEnvironment = std::getenv("TILEWRIGHT_RESOURCES");
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return TW_RESOURCE_DIR;
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils utils;
    return &utils;
}

FileUtils::FileUtils() : m_resourceDirectory(defaultResourceDirectory()) {}

void FileUtils::setResourceDirectory(const std::string& directory) {
    m_resourceDirectory = directory.empty() ? defaultResourceDirectory() : directory;
    m_reported.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::filesystem::path path(name);
    if (path.is_absolute()) return name;
    return (std::filesystem::path(m_resourceDirectory) / path).string();
}

bool FileUtils::isFileExist(const std::string& path) const {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void FileUtils::reportMissing(const std::string& name) {
    if (!m_reported.insert(name).second) return;
    log("missing resource: %s", name.c_str());
}

}  // namespace tw
