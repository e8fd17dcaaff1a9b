// Fuzz target for the stored settings reader: any bytes as a settings file. What it reads
// must write back and read again to the same keys, undamaged; the store built from it must
// answer every key it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SettingsText.h"
#include "engine/storage/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tw::LogSink quiet = tw::setLogSink([](const std::string&) {});
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const tw::SettingsText text = tw::SettingsText::read(bytes);
    const tw::SettingsText again = tw::SettingsText::read(tw::SettingsText::write(text.values));
    if (again.values != text.values || again.damaged()) std::abort();

    tw::UserDefault settings("/nonexistent/settings", [&bytes](const std::filesystem::path&) {
        tw::SettingsFileRead read;
        read.status = tw::SettingsFileRead::Status::Read;
        read.bytes = bytes;
        return read;
    });
    for (const auto& [key, value] : text.values) {
        if (settings.getStringForKey(key, "") != value) std::abort();
        settings.getBoolForKey(key);
        settings.getFloatForKey(key);
    }
    return 0;
}
