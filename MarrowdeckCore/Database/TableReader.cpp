/*
 * Rebuilds rows from the raw pages of a database file by following its table b-trees and, where
 * they break, by picking up stray leaves. A walk goes down interior pages by recursion. At each
 * leaf it gathers a cell's payload, decodes it into values and passes the row to the sink. Damage
 * lowers the result to false but does not stop the rest of the tree from being read. The walks,
 * their overflow chains and the search for stray leaves share one set of reached pages, so run
 * every walk before readUnreached, which would otherwise claim leaves first. Counting index
 * entries stands apart and touches none of that state.
 */
#include "MarrowdeckCore/Database/TableReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace marrowdeck {

namespace {

constexpr std::uint8_t interiorIndex = 2;
constexpr std::uint8_t interiorTable = 5;
constexpr std::uint8_t leafIndex = 10;
constexpr std::uint8_t leafTable = 13;
// Deeper than any b-tree of a file this size: a tree that goes on is damage.
constexpr int deepest = 40;
// SQLite's own largest string or blob.
constexpr std::uint64_t largestPayload = 1'000'000'000;

// A varint of the file format (1 to 9 bytes, big-endian, 7 bits a byte, all
// 8 in the ninth) from `at`; none when it runs past `end`.
bool readVarint(const std::uint8_t*& at, const std::uint8_t* end, std::uint64_t& value) {
    // Bytes 0x81 0x00 give 1, then 1 << 7 | 0 = 128.
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return false;
        const std::uint8_t byte = *at++;
        // Eight bytes bring 56 bits, so a ninth taken whole fills the 64 exactly.
        if (i == 8) {
            value = value << 8 | byte;
            return true;
        }
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) return true;
    }
    return true;
}

// Types 10 and 11 must be refused before this call, since the subtraction would wrap to a huge
// size. From 12 on, two types share each length: 16 and 17 both give 2 bytes.
std::uint64_t bodySize(std::uint64_t serialType) {
    static constexpr std::uint8_t fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    return serialType < 10 ? fixed[serialType] : (serialType - 12) / 2;
}

std::int64_t signedBigEndian(const std::uint8_t* at, int bytes) {
    std::uint64_t value = bigEndian(at, bytes);
    // Fills the bytes above a negative number with ones: FF FE in two bytes becomes -2. Eight
    // bytes need no filling, and a shift by 64 would be undefined.
    if (bytes < 8 && (at[0] & 0x80)) value |= ~std::uint64_t(0) << (8 * bytes);
    return std::int64_t(value);
}

}  // namespace

// Reads the whole header first and checks that the sizes add up, so the second pass can read the
// values without bounds checks. On failure `values` is left empty.
bool decodeRecord(const std::vector<std::uint8_t>& payload, std::vector<StoredValue>& values) {
    values.clear();
    const std::uint8_t* at = payload.data();
    const std::uint8_t* end = at + payload.size();
    std::uint64_t headerSize = 0;
    if (!readVarint(at, end, headerSize) || headerSize > payload.size()) return false;
    const std::uint8_t* headerEnd = payload.data() + headerSize;
    // The header size counts its own varint, so a size of 0 fails here.
    if (at > headerEnd) return false;
    std::vector<std::uint64_t> types;
    std::uint64_t body = 0;
    while (at < headerEnd) {
        std::uint64_t type = 0;
        if (!readVarint(at, headerEnd, type) || type == 10 || type == 11) return false;
        types.push_back(type);
        body += bodySize(type);
        // Checked after each type, so the sum stays small enough never to wrap, whatever lengths a
        // damaged header claims.
        if (body > payload.size()) return false;
    }
    // Spare bytes are refused as well as missing ones. A header 03 01 11 (hex) means 3 header
    // bytes, a 1-byte integer and a 2-byte text, so the payload must be 6 bytes long.
    if (at != headerEnd || headerSize + body != payload.size()) return false;
    values.resize(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        StoredValue& value = values[i];
        const std::uint64_t type = types[i];
        const auto size = std::size_t(bodySize(type));
        if (type >= 1 && type <= 6) {
            value.kind = StoredValue::Kind::integer;
            value.integer = signedBigEndian(at, int(size));
        } else if (type == 7) {
            value.kind = StoredValue::Kind::real;
            value.real = std::bit_cast<double>(bigEndian(at, 8));
        } else if (type == 8 || type == 9) {
            // The type itself is the value, 0 or 1, and no body byte is used.
            value.kind = StoredValue::Kind::integer;
            value.integer = type == 9;
        } else if (type >= 12) {
            value.kind = type % 2 ? StoredValue::Kind::text : StoredValue::Kind::blob;
            value.bytes.assign(reinterpret_cast<const char*>(at), size);
        }
        at += size;
    }
    return true;
}

// One entry more than there are pages, so that page numbers, which start at 1, index it directly.
// The file is held by reference and must outlive the reader.
TableReader::TableReader(const PageFile& file) : file_(file), reached_(std::size_t(file.pageCount()) + 1) {}

bool TableReader::walk(std::uint32_t root, const RowSink& sink) { return walkPage(root, {}, 0, sink); }

// A page a walk or a chain may use: one of the file's, not free, not used
// before.
bool TableReader::take(std::uint32_t page) {
    // The range tests come first because they guard the index into reached_. A page stays taken
    // even when reading it then fails.
    if (page == 0 || page > file_.pageCount() || reached_[page] || file_.isFree(page)) return false;
    reached_[page] = true;
    return true;
}

bool TableReader::walkPage(std::uint32_t page, Bounds bounds, int depth, const RowSink& sink) {
    std::vector<std::uint8_t> bytes;
    // The depth is tested before the page is taken, so a leaf that lies too deep is still left for
    // readUnreached.
    if (depth > deepest || !take(page) || !file_.read(page, bytes)) return false;
    const std::uint32_t at = PageFile::headerOffset(page);
    const std::uint32_t usable = file_.usableSize();
    if (!PageFile::looksLikeBtreePage(bytes.data(), at, usable)) return false;
    if (bytes[at] == leafTable) return readLeaf(page, bytes, bounds, sink);
    if (bytes[at] != interiorTable) return false;
    bool whole = true;
    const auto cells = std::uint32_t(bigEndian(&bytes[at + 3], 2));
    Bounds child = bounds;
    // Keys 10 and 20 in a page without bounds give its children the ranges up to 10, 11 to 20, and
    // above 20. Each good key closes one child's range and opens the next.
    for (std::uint32_t i = 0; i < cells; ++i) {
        const auto cell = std::uint32_t(bigEndian(&bytes[at + 12 + 2 * i], 2));
        std::uint64_t key = 0;
        // The cell must lie past the pointer array and have room for a 4-byte child page and at
        // least one byte of key. Cell offsets count from the start of the page, not from its
        // header.
        const bool readable = cell >= at + 12 + 2 * cells && cell + 5 <= usable && [&] {
            const std::uint8_t* cursor = bytes.data() + cell + 4;
            return readVarint(cursor, bytes.data() + usable, key);
        }();
        // A bad cell's child is not walked and its key narrows no range. Leaves below it stay
        // unreached, for readUnreached to find.
        if (!readable || !bounds.holds(std::int64_t(key)) ||
            (child.hasLower && std::int64_t(key) <= child.lower)) {
            whole = false;
            continue;
        }
        child.hasUpper = true;
        child.upper = std::int64_t(key);
        // The call stands before `whole` so that earlier damage does not short-circuit it and lose
        // this child's rows.
        whole = walkPage(std::uint32_t(bigEndian(&bytes[cell], 4)), child, depth + 1, sink) && whole;
        child.hasLower = true;
        child.lower = std::int64_t(key);
    }
    // The rightmost child has no key of its own, so its upper bound is the parent's again.
    child.hasUpper = bounds.hasUpper;
    child.upper = bounds.upper;
    return walkPage(std::uint32_t(bigEndian(&bytes[at + 8], 4)), child, depth + 1, sink) && whole;
}

// An index keeps an entry in every cell, its interior pages' included.
std::optional<std::uint64_t> TableReader::countIndexEntries(std::uint32_t root) const {
    std::vector<bool> seen(std::size_t(file_.pageCount()) + 1);
    std::vector<std::pair<std::uint32_t, int>> pending{{root, 0}};
    std::vector<std::uint8_t> bytes;
    const std::uint32_t usable = file_.usableSize();
    std::uint64_t entries = 0;
    while (!pending.empty()) {
        const auto [page, depth] = pending.back();
        pending.pop_back();
        if (depth > deepest || page == 0 || page > file_.pageCount() || seen[page] || file_.isFree(page) ||
            !file_.read(page, bytes))
            return std::nullopt;
        seen[page] = true;
        const std::uint32_t at = PageFile::headerOffset(page);
        if (!PageFile::looksLikeBtreePage(bytes.data(), at, usable)) return std::nullopt;
        const auto cells = std::uint32_t(bigEndian(&bytes[at + 3], 2));
        // Interior cells count too: a root with 2 cells over three leaves of 5 gives 17.
        entries += cells;
        if (bytes[at] == leafIndex) continue;
        if (bytes[at] != interiorIndex) return std::nullopt;
        for (std::uint32_t i = 0; i < cells; ++i) {
            const auto cell = std::uint32_t(bigEndian(&bytes[at + 12 + 2 * i], 2));
            // One bad cell ends the count, where walkPage would skip it, because a partial count
            // would pass for a full one.
            if (cell < at + 12 + 2 * cells || cell + 4 > usable) return std::nullopt;
            pending.emplace_back(std::uint32_t(bigEndian(&bytes[cell], 4)), depth + 1);
        }
        pending.emplace_back(std::uint32_t(bigEndian(&bytes[at + 8], 4)), depth + 1);
    }
    return entries;
}

// Goes by page number, so rows of different tables can come mixed, and nothing in a row tells
// which table it came from.
void TableReader::readUnreached(const RowSink& sink) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t page = 1; page <= file_.pageCount(); ++page) {
        if (reached_[page] || file_.isFree(page) || !file_.read(page, bytes)) continue;
        const std::uint32_t at = PageFile::headerOffset(page);
        if (bytes[at] != leafTable || !PageFile::looksLikeBtreePage(bytes.data(), at, file_.usableSize()))
            continue;
        // Marked so that a second call does not hand on the same rows again.
        reached_[page] = true;
        readLeaf(page, bytes, {}, sink);
    }
}

// Each cell that reads whole is handed on, also when the page around it
// does not hold together.
bool TableReader::readLeaf(std::uint32_t page, const std::vector<std::uint8_t>& bytes, Bounds bounds,
                           const RowSink& sink) {
    const std::uint32_t at = PageFile::headerOffset(page);
    const std::uint32_t usable = file_.usableSize();
    const auto cells = std::uint32_t(bigEndian(&bytes[at + 3], 2));
    bool whole = true;
    bool hasPrevious = false;
    StoredRow row;
    std::vector<std::uint8_t> payload;
    for (std::uint32_t i = 0; i < cells; ++i) {
        const auto cell = std::uint32_t(bigEndian(&bytes[at + 8 + 2 * i], 2));
        const std::uint8_t* end = bytes.data() + usable;
        std::uint64_t size = 0;
        std::uint64_t rowid = 0;
        const bool readable = cell >= at + 8 + 2 * cells && cell < usable && [&] {
            const std::uint8_t* cursor = bytes.data() + cell;
            return readVarint(cursor, end, size) && readVarint(cursor, end, rowid) &&
                   readPayload(bytes, std::uint32_t(cursor - bytes.data()), size, payload);
        }();
        if (!readable || !decodeRecord(payload, row.values)) {
            whole = false;
            continue;
        }
        // `row` is reused for each cell, so row.rowid here is still that of the last row handed
        // on. The sink must copy what it wants to keep.
        if (!bounds.holds(std::int64_t(rowid)) || (hasPrevious && std::int64_t(rowid) <= row.rowid))
            whole = false;
        hasPrevious = true;
        row.rowid = std::int64_t(rowid);
        sink(row);
    }
    return whole;
}

// The payload of a cell whose bytes start at `at`: the part on the page,
// then the overflow chain when it does not fit (the split is the file
// format's own).
bool TableReader::readPayload(const std::vector<std::uint8_t>& bytes, std::uint32_t at, std::uint64_t size,
                              std::vector<std::uint8_t>& into) {
    const std::uint64_t usable = file_.usableSize();
    // A damaged cell can claim any size, so this is refused before overflow pages are taken for
    // it.
    if (size > largestPayload) return false;
    const std::uint64_t most = usable - 35;
    const std::uint64_t least = (usable - 12) * 32 / 255 - 23;
    std::uint64_t local = size;
    // With 4096 usable bytes, most is 4061 and least 489. A size of 5000 keeps 489 + 4511 % 4092 =
    // 908 bytes here and fills one overflow page with the other 4092. A size of 4500 would come to
    // 4500, over most, so it keeps 489.
    if (size > most) {
        local = least + (size - least) % (usable - 4);
        if (local > most) local = least;
    }
    const bool overflows = local < size;
    if (at + local + (overflows ? 4 : 0) > usable) return false;
    into.assign(bytes.begin() + at, bytes.begin() + at + std::ptrdiff_t(local));
    if (!overflows) return true;
    std::uint32_t next = std::uint32_t(bigEndian(&bytes[at + local], 4));
    std::vector<std::uint8_t> overflow;
    // The size ends the loop, not the chain's last pointer. A chain that stops early leads to page
    // 0 and one that loops leads to a used page, and take refuses both.
    while (into.size() < size) {
        if (!take(next) || !file_.read(next, overflow)) return false;
        const std::uint64_t part = std::min<std::uint64_t>(usable - 4, size - into.size());
        into.insert(into.end(), overflow.begin() + 4, overflow.begin() + 4 + std::ptrdiff_t(part));
        next = std::uint32_t(bigEndian(overflow.data(), 4));
    }
    return true;
}

}  // namespace marrowdeck
