#pragma once

#include <optional>
#include <string>

namespace tw {
class HttpClient;
class HttpResponse;
}  // namespace tw

// The one-time device registration: an HTTP GET to "/phonereg.aspx" on the registration
// server (its host a stored setting) telling the platform which device and version run the
// game. A reply whose body begins with '0' is stored as `driverInfo`, and the request is then
// never sent again; any other outcome only logs, and the next start tries again.
class DeviceRegistration {
  public:
    static constexpr const char* kRequestTag = "register info";
    static constexpr const char* kPath = "/phonereg.aspx";
    static constexpr int kGameId = 102;
    static constexpr const char* kGameVersion = "1.0.0.0";

    // Sends the request unless the device is registered already or no valid registration
    // host is set (each logged). Returns whether a request went out.
    static bool sendIfNeeded();

    // The request URL for `host` ("name" or "name:port"); none when the host is not a plain
    // host name or address. The device texts are escaped for the query.
    static std::optional<std::string> buildUrl(const std::string& host,
                                               const std::string& softwareVersion,
                                               const std::string& deviceId);
    static bool isValidHost(const std::string& host);

    // Logs the reply and stores `driverInfo` when the body begins with '0'.
    static void handleResponse(tw::HttpClient* sender, tw::HttpResponse* response);
};
