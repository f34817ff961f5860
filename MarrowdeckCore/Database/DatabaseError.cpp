#include "MarrowdeckCore/Database/DatabaseError.h"

#include <sqlite3.h>

namespace marrowdeck {

DatabaseError::DatabaseError(int extendedCode, const std::string& message)
    : std::runtime_error(message), extendedCode_(extendedCode) {}

bool DatabaseError::meansDamagedFile() const {
    return resultCode() == SQLITE_CORRUPT || resultCode() == SQLITE_NOTADB;
}

RecordNotFoundError::RecordNotFoundError(const std::string& table, const std::string& key)
    : DatabaseError(SQLITE_NOTFOUND, "Key not found in table " + table + ": " + key) {}

DecodingError::DecodingError(const std::string& message) : DatabaseError(SQLITE_MISMATCH, message) {}

}  // namespace marrowdeck
