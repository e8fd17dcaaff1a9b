/*
 * Resolves one font file for all labels and keeps it until reset. The fontconfig search may be
 * started ahead on another thread; the first fontFileFor collects its answer, but a usable stored
 * setting wins over it. Starting ahead helps only before that lookup, since afterwards it does
 * nothing until a reset.
 */
#include "engine/nodes/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/UserDefault.h"

namespace tw {

namespace {

// The file fontconfig picks for `pattern`, or empty.
std::string matchFont(const char* pattern) {
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!query) return {};
    // Both substitutions must precede FcFontMatch, which expects a query completed with the
    // configured rules and defaults.
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        // The path belongs to the match, so it is copied before the pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(query);
    return file;
}

bool isFile(const std::string& path) {
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

FontLocator& FontLocator::shared() {
    static FontLocator locator;
    return locator;
}

std::string FontLocator::fontFileFor(const std::string& /*fontName*/) {
    // A flag rather than a test for an empty name, so a failed search is remembered too and not
    // repeated for each label.
    if (!m_resolved) {
        m_file = lookUp();
        m_resolved = true;
    }
    return m_file;
}

void FontLocator::findSystemFontAhead() {
    if (m_resolved || m_systemFont.valid()) return;
    m_systemFont = std::async(std::launch::async, &FontLocator::systemFont);
}

std::string FontLocator::lookUp() {
    std::optional<std::string> ahead;
    // Waits for the thread if it is still searching; get() also empties the future, so a lookup
    // after reset does not reuse this answer.
    if (m_systemFont.valid()) ahead = m_systemFont.get();
    std::string stored = UserDefault::shared().getStringForKey("fontFile");
    if (isFile(stored)) return stored;
    if (!stored.empty()) log("font file not found, using the system CJK font: %s", stored.c_str());
    // The optional tells a search that found nothing from one never started, so an empty answer is
    // not searched for twice.
    std::string found = ahead ? *ahead : systemFont();
    if (found.empty()) log("no font found for labels");
    return found;
}

std::string FontLocator::systemFont() {
    if (!FcInit()) {
        log("fontconfig could not start; no font for labels");
        return {};
    }
    std::string chosen;
    for (const char* pattern :
         {"Noto Sans CJK SC:lang=zh-cn", "sans-serif:lang=zh-cn", "sans-serif"}) {
        // Patterns run from most to least specific, and the first whose file exists ends the
        // search.
        std::string file = matchFont(pattern);
        if (isFile(file)) {
            chosen = file;
            break;
        }
    }
    // Nothing else asks fontconfig; let it free what it loaded.
    FcFini();
    return chosen;
}

}  // namespace tw
