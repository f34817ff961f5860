#pragma once
// Errors of the database layer. Messages carry SQLite's own explanation and the
// file path where one matters, never the values of a row.
#include <stdexcept>
#include <string>

namespace marrowdeck {

class DatabaseError : public std::runtime_error {
public:
    // `extendedCode` is SQLite's extended result code; its low byte is the
    // primary code (SQLITE_CONSTRAINT, SQLITE_NOTADB, ...).
    DatabaseError(int extendedCode, const std::string& message);

    int resultCode() const { return extendedCode_ & 0xFF; }
    int extendedResultCode() const { return extendedCode_; }
    // SQLite found the file's pages or header damaged (SQLITE_CORRUPT,
    // SQLITE_NOTADB): the file itself, not the statement, is at fault.
    bool meansDamagedFile() const;

private:
    int extendedCode_;
};

// A record was written back, but no row has its primary key.
class RecordNotFoundError : public DatabaseError {
public:
    RecordNotFoundError(const std::string& table, const std::string& key);
};

// A row could not be read into a record: a required column is missing or
// NULL, or a value is not one the record accepts.
class DecodingError : public DatabaseError {
public:
    explicit DecodingError(const std::string& message);
};

}  // namespace marrowdeck
