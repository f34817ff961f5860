#pragma once
// The history records as JSON objects keyed by field name. An absent optional
// field has no key; enumerations are their raw texts; dates are UTC text
// "yyyy-MM-ddTHH:mm:ss.SSSZ". Decoding reads a missing key or null as absent
// for optional fields and fails with RecordDecodingError on a missing required
// key, a value of the wrong kind or an unknown enumeration text.
#include <stdexcept>
#include <string>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/Folder.h"
#include "MarrowdeckCore/History/SavedItem.h"
#include "MarrowdeckCore/TextTools/JSONValue.h"

namespace marrowdeck {

class RecordDecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

JSONValue toJSON(const ClipboardItem& item);
JSONValue toJSON(const Folder& folder);
JSONValue toJSON(const SavedItem& item);

ClipboardItem clipboardItemFromJSON(const JSONValue& value);
Folder folderFromJSON(const JSONValue& value);
// Fields are taken as they stand, without the constructor's trimming.
SavedItem savedItemFromJSON(const JSONValue& value);

}  // namespace marrowdeck
