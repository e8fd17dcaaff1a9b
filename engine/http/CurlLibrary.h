#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

namespace tw {

// libcurl, loaded when the first request is made instead of at program start: it and the
// thirty libraries it brings cost every start about 15 ms, and most runs send nothing. The
// functions the HTTP client uses, resolved from the Debian library's file.
struct CurlLibrary {
    static constexpr const char* kFileName = "libcurl.so.4";

    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

    // The process's library, loaded and started on the first call from any thread and kept
    // to the end; nullptr with `error` saying why when it cannot be.
    static const CurlLibrary* shared(std::string& error);
    // Loads the library from `fileName` (never unloaded); nothing with `error` set when the
    // file or one of the functions is missing.
    static std::optional<CurlLibrary> load(const char* fileName, std::string& error);
};

}  // namespace tw
