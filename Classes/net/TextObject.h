#pragma once

#include <string>
#include <utility>

#include "engine/core/Ref.h"

// A reference-counted UTF-8 text, the object posted with text notifications such as
// "EVENT_SERVER_ERROR" (a failure message the player is shown).
class TextObject : public tw::Ref {
  public:
    explicit TextObject(std::string text) : m_strText(std::move(text)) {}

    const std::string& getText() const { return m_strText; }
    const char* getCString() const { return m_strText.c_str(); }

  private:
    std::string m_strText;
};
