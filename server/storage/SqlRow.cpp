/*
 * Reads the columns of a result row, held as text, and treats a column past the end like NULL.
 */
#include <charconv>

#include "server/storage/SqlValue.h"
#include "server/storage/StorageError.h"

namespace tw::server {

bool SqlRow::isNull(std::size_t column) const {
    return column >= m_columns.size() || !m_columns[column].has_value();
}

std::int64_t SqlRow::integer(std::size_t column) const {
    if (isNull(column)) return 0;
    const std::string& value = *m_columns[column];
    std::int64_t result = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    // Both tests are needed: overflow or a text without digits sets the error, while "12a" parses
    // as 12 and only the end pointer shows the rest.
    if (error != std::errc() || end != value.data() + value.size()) {
        throw StorageError(StorageError::Kind::Failed, "a stored column is not an integer");
    }
    return result;
}

std::string SqlRow::text(std::size_t column) const {
    return isNull(column) ? std::string() : *m_columns[column];
}

}  // namespace tw::server
