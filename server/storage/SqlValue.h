#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tw::server {

// One bound parameter of a statement: SQL NULL, an integer or a text. Both backends bind
// them as values, never as SQL text.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlParams = std::vector<SqlValue>;

// One result row, every column as text (NULL as none): both backends can give that form, so
// the stores read rows the same way whatever the backend.
class SqlRow {
  public:
    explicit SqlRow(std::vector<std::optional<std::string>> columns)
        : m_columns(std::move(columns)) {}

    std::size_t size() const { return m_columns.size(); }
    bool isNull(std::size_t column) const;
    // The column as an integer; 0 for NULL. Throws StorageError for a text that is not one.
    std::int64_t integer(std::size_t column) const;
    // The column as text; empty for NULL.
    std::string text(std::size_t column) const;

  private:
    std::vector<std::optional<std::string>> m_columns;
};

using SqlRows = std::vector<SqlRow>;

}  // namespace tw::server
