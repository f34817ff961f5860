#pragma once
// A SQLite database file read page by page, as SQLite's file format lays it
// out, without SQLite: for a damaged file that SQLite refuses whole or reads
// only in part. Nothing is ever written, neither to the file nor beside it.
// The pages of its write-ahead log ("<file>-wal") stand in for the file's own
// up to the log's last commit, as far as the log's checksums hold.
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace marrowdeck {

class PageFile {
public:
    // The page size is the header's when pages read as pages at that size,
    // else the one at which most of them do. Throws std::system_error when
    // the file cannot be opened for reading.
    explicit PageFile(const std::filesystem::path& file);
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    std::uint32_t pageSize() const { return pageSize_; }
    // The bytes of a page that its b-tree may use (reserved bytes excluded).
    std::uint32_t usableSize() const { return usableSize_; }
    // Pages are numbered from 1 to pageCount().
    std::uint32_t pageCount() const { return pageCount_; }

    // Reads a whole page into `into`; false when the file (and its log) end
    // before it does.
    bool read(std::uint32_t page, std::vector<std::uint8_t>& into) const;
    // On the file's free list, as far as the list can be followed: such a
    // page holds nothing current, at most rows that were deleted.
    bool isFree(std::uint32_t page) const { return page < free_.size() && free_[page]; }

    // Where a page's b-tree header starts: after the file's header on page 1.
    static std::uint32_t headerOffset(std::uint32_t page) { return page == 1 ? 100 : 0; }
    // Whether the bytes could be a b-tree page whose header starts at `at`:
    // its kind, and a cell count and cell area that fit in the page.
    static bool looksLikeBtreePage(const std::uint8_t* page, std::uint32_t at, std::uint32_t usableSize);

private:
    bool readFile(std::uint64_t offset, std::uint32_t size, std::uint8_t* into) const;
    void readLog(const std::filesystem::path& log);
    void chooseSizes();
    void readFreeList();

    int fd_ = -1;
    int logFd_ = -1;
    std::uint64_t fileSize_ = 0;
    std::uint32_t pageSize_ = 4096;
    std::uint32_t usableSize_ = 4096;
    std::uint32_t pageCount_ = 0;
    std::vector<std::uint8_t> header_;
    // Page number to the offset of its latest committed copy in the log.
    std::unordered_map<std::uint32_t, std::uint64_t> logged_;
    std::uint32_t loggedPageCount_ = 0;
    std::vector<bool> free_;
};

// The big-endian integer of `bytes` bytes at `at`.
inline std::uint64_t bigEndian(const std::uint8_t* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
    return value;
}

}  // namespace marrowdeck
