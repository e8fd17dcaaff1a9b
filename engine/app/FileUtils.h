#pragma once

#include <set>
#include <string>

namespace tw {

// Finds resource files (pictures, sounds, music, fonts) by the names the screens give: a
// name is looked up in the resource folder, which is $TILEWRIGHT_RESOURCES when set and the
// folder the program was built with otherwise. Absolute paths are used as they are.
class FileUtils {
  public:
    static FileUtils* getInstance();

    // The path of `name` in the resource folder (whether or not the file exists).
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& path) const;
    const std::string& resourceDirectory() const { return m_resourceDirectory; }
    // Overrides the folder (tests); an empty value goes back to the environment and default.
    void setResourceDirectory(const std::string& directory);
    // Logs "missing resource: NAME" the first time a name is missing; later calls stay quiet.
    void reportMissing(const std::string& name);

  private:
    FileUtils();
    std::string m_resourceDirectory;
    std::set<std::string> m_reported;  // names already reported
};

}  // namespace tw
