#pragma once
// A database file that the history store will not open as its history. The
// message is the user's: the application shows it when it cannot open the
// history.
#include <string>

#include "MarrowdeckCore/Database/DatabaseError.h"

namespace marrowdeck {

class HistoryFileError : public DatabaseError {
public:
    enum class Kind {
        notAHistory,   // a database of some other program
        newerVersion,  // a history with migrations this version does not know
    };

    explicit HistoryFileError(Kind kind);

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace marrowdeck
