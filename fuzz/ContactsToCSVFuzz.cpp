// Any bytes give a list of non-empty contacts that writes as CSV and TSV.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "MarrowdeckCore/TextTools/ContactsToCSV.h"

using marrowdeck::Contact;
using marrowdeck::ContactsToCSV;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto contacts = ContactsToCSV::contacts(text);
    for (const Contact& contact : contacts) {
        if (contact.isEmpty()) std::abort();
    }
    ContactsToCSV::csv(contacts, true);
    ContactsToCSV::tsv(contacts, false);
    return 0;
}
