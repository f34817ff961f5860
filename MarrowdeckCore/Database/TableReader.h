#pragma once
// The rows of a damaged database file's tables, read from its pages as
// SQLite's file format lays them out (table b-trees, cells, records,
// overflow chains), without SQLite and without the file's schema. A damaged
// page costs the rows on it: rows below it are still found, as table leaves
// that no walk reached.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MarrowdeckCore/Database/PageFile.h"

namespace marrowdeck {

// One value of a record, as stored.
struct StoredValue {
    enum class Kind { null, integer, real, text, blob };
    Kind kind = Kind::null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;  // text (as stored, unchecked) or blob
};

struct StoredRow {
    std::int64_t rowid = 0;
    std::vector<StoredValue> values;
};

class TableReader {
public:
    using RowSink = std::function<void(const StoredRow&)>;

    explicit TableReader(const PageFile& file);

    // Walks the table b-tree whose root is `root`, handing each row it can
    // read to `sink` in rowid order, and notes every page it reached. True
    // when the whole tree was read and held together: every page a table
    // page, reached once, its keys in order within their bounds, every cell
    // and overflow chain whole, every record well formed.
    bool walk(std::uint32_t root, const RowSink& sink);
    // The entries of the index b-tree whose root is `root`: for an index
    // that is not partial, the rows its table held. None unless every page of
    // the tree could be read as one of it. Reads only the pages' headers and
    // child pointers, and leaves what the walks reached as it was.
    std::optional<std::uint64_t> countIndexEntries(std::uint32_t root) const;
    // Hands on the rows of every table leaf page that no walk reached and
    // that is not free: the leaves below a damaged page, or those of trees
    // whose root is not known.
    void readUnreached(const RowSink& sink);

private:
    struct Bounds {
        bool hasLower = false;
        std::int64_t lower = 0;  // keys are greater
        bool hasUpper = false;
        std::int64_t upper = 0;  // keys are at most
        bool holds(std::int64_t key) const {
            return (!hasLower || key > lower) && (!hasUpper || key <= upper);
        }
    };

    bool take(std::uint32_t page);
    bool walkPage(std::uint32_t page, Bounds bounds, int depth, const RowSink& sink);
    bool readLeaf(std::uint32_t page, const std::vector<std::uint8_t>& bytes, Bounds bounds,
                  const RowSink& sink);
    bool readPayload(const std::vector<std::uint8_t>& bytes, std::uint32_t at, std::uint64_t size,
                     std::vector<std::uint8_t>& into);

    const PageFile& file_;
    std::vector<bool> reached_;
};

// Decodes one record (a header of serial types, then the values); false when
// it is not well formed.
bool decodeRecord(const std::vector<std::uint8_t>& payload, std::vector<StoredValue>& values);

}  // namespace marrowdeck
