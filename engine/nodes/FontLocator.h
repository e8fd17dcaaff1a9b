#pragma once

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
    // Forgets the kept answer (the setting changed).
    void reset() { m_resolved = false; }

  private:
    std::string lookUp() const;

    bool m_resolved = false;
    std::string m_file;
};

}  // namespace tw
