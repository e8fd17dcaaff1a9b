// Fuzz target for the device registration: the input's first line as the stored
// registration host, the rest as the server's answer. A URL is built only for a plain host
// name or address, and then names that host and the registration path; any answer is taken.
// The settings live where they cannot be read, so no answer is ever written to disk.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/shell/DeviceRegistration.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/storage/UserDefault.h"

namespace {

// A folder of its own with a folder where the settings file should be; removed at exit.
struct UnreadableSettings {
    UnreadableSettings() {
        std::filesystem::create_directories(root / "settings");
        tw::UserDefault::setSharedFile(root / "settings");
    }
    ~UnreadableSettings() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("tw-fuzz-registration-" + std::to_string(::getpid()));
};

void checkUrl(const std::string& host) {
    const auto url = DeviceRegistration::buildUrl(host, "Linux 6.1", "00:11:22");
    if (url.has_value() != DeviceRegistration::isValidHost(host)) std::abort();
    if (!url) return;
    const std::string prefix = "http://" + host + DeviceRegistration::kPath + "?";
    if (url->compare(0, prefix.size(), prefix) != 0) std::abort();
    if (host.find_first_of("/?#@ \\") != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tw::LogSink quiet = tw::setLogSink([](const std::string&) {});
    static const UnreadableSettings settings;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    checkUrl(input.substr(0, newline));
    const std::string body = newline == std::string::npos ? "" : input.substr(newline + 1);

    tw::HttpRequest* request = tw::HttpRequest::create();
    request->setTag(DeviceRegistration::kRequestTag);
    tw::RefPtr<tw::HttpResponse> response =
        tw::RefPtr<tw::HttpResponse>::adopt(new tw::HttpResponse(request));
    response->setSucceed(size % 2 == 0);
    response->setResponseCode(static_cast<long>(size));
    response->setResponseData(std::vector<char>(body.begin(), body.end()));
    DeviceRegistration::handleResponse(nullptr, response.get());
    response.reset();
    tw::AutoreleasePool::current().drain();  // the request, as a frame's end would
    return 0;
}
