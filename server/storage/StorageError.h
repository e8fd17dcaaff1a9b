#pragma once

#include <stdexcept>
#include <string>

namespace tw::server {

// A failure of the database. `Kind::Conflict` is a broken uniqueness rule (a name that is
// taken), which callers answer; everything else is a fault they log. Messages carry the
// backend's text but never a bound value, so no secret reaches a log through them.
class StorageError : public std::runtime_error {
  public:
    enum class Kind { Failed, Conflict, Unavailable };

    StorageError(Kind kind, const std::string& message)
        : std::runtime_error(message), m_kind(kind) {}

    Kind kind() const { return m_kind; }

  private:
    Kind m_kind;
};

}  // namespace tw::server
