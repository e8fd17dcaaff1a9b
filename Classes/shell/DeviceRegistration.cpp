/*
 * Checks the stored host, builds the request URL, sends it and reads the reply. sendIfNeeded does
 * the first three steps and names handleResponse as the callback, which runs when the client has
 * an outcome. The two share only the stored `driverInfo` flag: the callback sets it and the next
 * sendIfNeeded stops at it.
 */
#include "Classes/shell/DeviceRegistration.h"

#include <cctype>

#include "Classes/widgets/SettingKeys.h"
#include "device/SystemVibrate.h"
#include "engine/core/Log.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/storage/UserDefault.h"

namespace {

// Limits the name part alone; a port and its colon are not counted.
constexpr std::size_t kMaxHostLength = 253;

// The cast is needed because std::isalnum is undefined for negative char values, which bytes above
// 127 may be.
bool isHostNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
}

// The length and digit checks come before std::stol, so it can neither throw nor overflow. "99999"
// gets through them and fails the range check, "0" fails it too, and "00080" passes as 80.
bool isValidPort(const std::string& port) {
    if (port.empty() || port.size() > 5) return false;
    for (char c : port) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
    }
    const long value = std::stol(port);
    return value >= 1 && value <= 65535;
}

std::string textOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

// Splits at the first colon. Without one, substr takes the whole text and no port is checked;
// "name:" fails on its empty port, and "a:1:2" fails because "1:2" is not all digits. Characters
// such as '/', '?' and '@' are refused, so the host cannot spill into the rest of the URL.
bool DeviceRegistration::isValidHost(const std::string& host) {
    const std::size_t colon = host.find(':');
    const std::string name = host.substr(0, colon);
    if (name.empty() || name.size() > kMaxHostLength) return false;
    if (name.front() == '.' || name.front() == '-') return false;
    for (char c : name) {
        if (!isHostNameChar(c)) return false;
    }
    return colon == std::string::npos || isValidPort(host.substr(colon + 1));
}

std::optional<std::string> DeviceRegistration::buildUrl(const std::string& host,
                                                        const std::string& softwareVersion,
                                                        const std::string& deviceId) {
    if (!isValidHost(host)) return std::nullopt;
    return "http://" + host + kPath +
           "?PIos=Android&PVer=" + tw::HttpClient::escape(softwareVersion) +
           "&Game=" + std::to_string(kGameId) + "&GameVer=" + kGameVersion +
           "&PMac=" + tw::HttpClient::escape(deviceId);
}

bool DeviceRegistration::sendIfNeeded() {
    tw::UserDefault& settings = tw::UserDefault::shared();
    if (settings.getBoolForKey(SettingKeys::kDriverInfo, false)) return false;
    const std::string host = settings.getStringForKey(SettingKeys::kRegistrationHost, "");
    if (host.empty()) {
        tw::log("device registration skipped: no registration server set (%s)",
                SettingKeys::kRegistrationHost);
        return false;
    }
    // textOrEmpty stands between the device calls and std::string, which must not be built from a
    // null pointer.
    const auto url = buildUrl(host, textOrEmpty(SystemVibrate::getDeviceSoftwareVersion()),
                              textOrEmpty(SystemVibrate::getDeviceId()));
    if (!url) {
        tw::log("device registration skipped: the registration server setting is not a host name");
        return false;
    }
    tw::HttpRequest* request = tw::HttpRequest::create();
    request->setUrl(*url);
    request->setRequestType(tw::HttpRequest::Type::Get);
    request->setTag(kRequestTag);
    request->setResponseCallback(&DeviceRegistration::handleResponse);
    tw::HttpClient::getInstance()->send(request);
    return true;
}

void DeviceRegistration::handleResponse(tw::HttpClient* /*sender*/, tw::HttpResponse* response) {
    if (response == nullptr) return;
    const tw::HttpRequest* request = response->getHttpRequest();
    if (request != nullptr && !request->getTag().empty()) {
        tw::log("%s completed", request->getTag().c_str());
    }
    tw::log("response code: %ld", response->getResponseCode());
    if (!response->isSucceed()) {
        tw::log("response failed");
        tw::log("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    const std::vector<char>* body = response->getResponseData();
    // Only the first byte counts, and only after a successful response; an empty body leaves the
    // flag unset.
    if (body != nullptr && !body->empty() && body->front() == '0') {
        tw::UserDefault::shared().setBoolForKey(SettingKeys::kDriverInfo, true);
    }
}
