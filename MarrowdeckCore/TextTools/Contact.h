#pragma once
// One person read from pasted text.
#include <string>

namespace marrowdeck {

struct Contact {
    std::string name;
    std::string email;  // several different ones joined with "; "
    std::string phone;  // as written; several joined with "; "
    std::string company;
    std::string title;
    std::string website;  // several joined with "; "
    std::string notes;    // leftover text that fitted no field, joined with "; "
    // Set when the reading had to guess, so the row is shown for review.
    bool isUncertain = false;

    bool isEmpty() const {
        return name.empty() && email.empty() && phone.empty() && company.empty() && title.empty() &&
               website.empty() && notes.empty();
    }

    friend bool operator==(const Contact&, const Contact&) = default;
};

}  // namespace marrowdeck
