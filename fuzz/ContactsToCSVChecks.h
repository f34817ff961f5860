#pragma once
// What the contacts reader must satisfy for any bytes: a list of non-empty
// contacts that writes as CSV and TSV. Shared by the fuzz target and the
// replay test; a failed check aborts.
#include <cstdlib>
#include <string_view>

#include "MarrowdeckCore/TextTools/ContactsToCSV.h"

namespace fuzzchecks {

inline void checkContactsToCSV(std::string_view text) {
    using marrowdeck::ContactsToCSV;
    const auto contacts = ContactsToCSV::contacts(text);
    for (const marrowdeck::Contact& contact : contacts) {
        if (contact.isEmpty()) std::abort();
    }
    ContactsToCSV::csv(contacts, true);
    ContactsToCSV::tsv(contacts, false);
}

}  // namespace fuzzchecks
