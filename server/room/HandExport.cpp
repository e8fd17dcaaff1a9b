/*
 * Prints the stored hands one per line, splicing two more members into each JSON text without
 * parsing it. All rows are read in one transaction before the first is printed.
 */
#include "server/room/HandExport.h"

namespace tw::server {

std::string exportedLine(const std::string& line, std::int64_t roomId, std::int64_t finishedAt) {
    // Text that does not end in a brace is passed through unchanged. With room 7 and end time 99,
    // {"a":1} becomes {"a":1,"room":7,"finished_at":99}.
    if (line.empty() || line.back() != '}') return line;
    return line.substr(0, line.size() - 1) + ",\"room\":" + std::to_string(roomId) +
           ",\"finished_at\":" + std::to_string(finishedAt) + "}";
}

std::int64_t exportHands(Database& database, std::FILE* out) {
    const SqlRows rows = database.transaction([](SqlConnection& sql) {
        return sql.execute(
            "SELECT room_id, finished_at, line FROM hands WHERE line <> '' ORDER BY hand_id", {});
    });
    std::int64_t nLines = 0;
    for (const SqlRow& row : rows) {
        const std::string line = exportedLine(row.text(2), row.integer(0), row.integer(1));
        std::fprintf(out, "%s\n", line.c_str());
        ++nLines;
    }
    return nLines;
}

}  // namespace tw::server
