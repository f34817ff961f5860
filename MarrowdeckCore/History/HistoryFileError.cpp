/*
 * Turns the kind of refusal into the SQLite result code and the message that the base error
 * carries, and keeps the kind for callers.
 */
#include "MarrowdeckCore/History/HistoryFileError.h"

#include <sqlite3.h>

namespace marrowdeck {

namespace {

const char* message(HistoryFileError::Kind kind) {
    switch (kind) {
        case HistoryFileError::Kind::notAHistory:
            return "This file is not a Stashwell history.";
        case HistoryFileError::Kind::newerVersion:
            return "This history was written by a newer version of Stashwell.";
    }
    // Reached only by a value outside the enum.
    return "This file is not a Stashwell history.";
}

}  // namespace

HistoryFileError::HistoryFileError(Kind kind)
    : DatabaseError(kind == Kind::notAHistory ? SQLITE_NOTADB : SQLITE_CANTOPEN, message(kind)),
      kind_(kind) {}

}  // namespace marrowdeck
