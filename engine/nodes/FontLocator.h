#pragma once

#include <future>
#include <string>

namespace tw {

// Picks the font file for a font name. Every name ("Helvetica", "Thonburi", …) maps to one
// font able to show Chinese: the file of the stored setting "fontFile" when it names an
// existing file, otherwise the CJK font fontconfig finds (Noto Sans CJK), otherwise any
// sans-serif font fontconfig offers. The answer is kept after the first lookup.
class FontLocator {
  public:
    static FontLocator& shared();

    std::string fontFileFor(const std::string& fontName);
    // Starts asking fontconfig on a thread of its own, so that the first label does not wait
    // for it to read its configuration; only the first lookup uses the answer.
    void findSystemFontAhead();
    // Forgets the kept answer (the setting changed).
    void reset() { m_resolved = false; }

  private:
    std::string lookUp();
    // The CJK font fontconfig finds, else any sans-serif font; empty when none.
    static std::string systemFont();

    bool m_resolved = false;
    std::string m_file;
    std::future<std::string> m_systemFont;  // found ahead, until the first lookup
};

}  // namespace tw
