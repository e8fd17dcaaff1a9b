/*
 * Looks up libcurl's functions at run time and hands out one started instance. The first shared()
 * call runs loadAndStart(), which fills the function pointers through load() and then starts the
 * library. The outcome is kept either way, so a failed first attempt is not repeated.
 */
#include "engine/http/CurlLibrary.h"

#include "engine/app/SharedLibrary.h"

namespace tw {

namespace {

struct Loaded {
    std::optional<CurlLibrary> library;
    std::string error;
};

Loaded loadAndStart() {
    Loaded loaded;
    loaded.library = CurlLibrary::load(CurlLibrary::kFileName, loaded.error);
    // Dropping the library when it fails to start makes shared() return nullptr, though its
    // functions were found.
    if (loaded.library && loaded.library->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.library.reset();
        loaded.error = "libcurl could not start";
    }
    return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::shared(std::string& error) {
    // Initialisation of a local static is thread-safe: other first callers wait until the load has
    // finished.
    static const Loaded loaded = loadAndStart();
    if (!loaded.library) error = loaded.error;
    return loaded.library ? &*loaded.library : nullptr;
}

std::optional<CurlLibrary> CurlLibrary::load(const char* fileName, std::string& error) {
    std::optional<SharedLibrary> file = SharedLibrary::open(fileName, "libcurl4", error);
    if (!file) return std::nullopt;
    CurlLibrary library;
    // The chain stops at the first function not found, and a partly filled table is not returned.
    const bool complete = file->resolve("curl_global_init", library.globalInit, error) &&
                          file->resolve("curl_easy_init", library.easyInit, error) &&
                          file->resolve("curl_easy_setopt", library.easySetopt, error) &&
                          file->resolve("curl_easy_perform", library.easyPerform, error) &&
                          file->resolve("curl_easy_getinfo", library.easyGetinfo, error) &&
                          file->resolve("curl_easy_strerror", library.easyStrerror, error) &&
                          file->resolve("curl_easy_cleanup", library.easyCleanup, error) &&
                          file->resolve("curl_slist_append", library.slistAppend, error) &&
                          file->resolve("curl_slist_free_all", library.slistFreeAll, error);
    if (!complete) {
        file->close();
        return std::nullopt;
    }
    return library;
}

}  // namespace tw
