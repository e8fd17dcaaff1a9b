#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tw {

// A shared library the program opens itself (dlopen) rather than through the linker, for
// libraries that most runs need late or not at all: the start then does not pay for them and
// the ones they pull in. Opened libraries stay loaded to the end of the process.
class SharedLibrary {
  public:
    // Opens `fileName`, resolving every symbol now; nothing when it cannot, with `error` naming
    // the file, the Debian package that holds it and the loader's reason.
    static std::optional<SharedLibrary> open(const char* fileName, const char* debianPackage,
                                             std::string& error);

    // Points `function` at the library's `name`; false with `error` set when it has none.
    template <class Function>
    bool resolve(const char* name, Function& function, std::string& error) const {
        function = reinterpret_cast<Function>(symbol(name));
        if (function == nullptr) error = m_fileName + " has no " + name;
        return function != nullptr;
    }

    // Unloads a library that turned out unusable.
    void close();

  private:
    SharedLibrary(void* handle, std::string fileName)
        : m_handle(handle), m_fileName(std::move(fileName)) {}
    void* symbol(const char* name) const;

    void* m_handle;
    std::string m_fileName;
};

}  // namespace tw
