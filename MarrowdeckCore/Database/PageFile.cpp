#include "MarrowdeckCore/Database/PageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

namespace marrowdeck {

namespace {

constexpr std::uint32_t smallestPage = 512;
constexpr std::uint32_t largestPage = 65536;
constexpr std::uint32_t logHeaderSize = 32;
constexpr std::uint32_t frameHeaderSize = 24;

bool isPageSize(std::uint64_t size) {
    return size >= smallestPage && size <= largestPage && (size & (size - 1)) == 0;
}

// The header stores 65536 as 1.
std::uint32_t headerPageSize(const std::vector<std::uint8_t>& header) {
    if (header.size() < 18) return 0;
    const auto size = std::uint32_t(bigEndian(&header[16], 2));
    return size == 1 ? largestPage : size;
}

// The write-ahead log's running checksum over `size` bytes (a multiple of 8).
void logChecksum(bool bigEndianWords, const std::uint8_t* data, std::size_t size, std::uint32_t sums[2]) {
    const auto word = [bigEndianWords](const std::uint8_t* at) {
        return bigEndianWords ? std::uint32_t(bigEndian(at, 4))
                              : std::uint32_t(at[0] | at[1] << 8 | at[2] << 16 | std::uint32_t(at[3]) << 24);
    };
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        sums[0] += word(data + i) + sums[1];
        sums[1] += word(data + i + 4) + sums[0];
    }
}

bool readAt(int fd, std::uint64_t offset, std::uint32_t size, std::uint8_t* into) {
    std::uint32_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, into + done, size - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += std::uint32_t(got);
    }
    return true;
}

std::uint64_t sizeOf(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 ? std::uint64_t(status.st_size) : 0;
}

}  // namespace

bool PageFile::looksLikeBtreePage(const std::uint8_t* page, std::uint32_t at, std::uint32_t usableSize) {
    const std::uint8_t kind = page[at];
    if (kind != 2 && kind != 5 && kind != 10 && kind != 13) return false;
    const std::uint32_t header = kind == 2 || kind == 5 ? 12 : 8;
    const auto cells = std::uint32_t(bigEndian(page + at + 3, 2));
    std::uint32_t content = std::uint32_t(bigEndian(page + at + 5, 2));
    if (content == 0) content = 65536;
    const auto freeblock = std::uint32_t(bigEndian(page + at + 1, 2));
    return at + header + 2 * cells <= content && content <= usableSize && page[at + 7] <= 60 &&
           (freeblock == 0 || (freeblock >= content && freeblock + 4 <= usableSize));
}

PageFile::PageFile(const std::filesystem::path& file) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "couldn't open " + file.string());
    fileSize_ = sizeOf(fd_);
    header_.resize(std::size_t(std::min<std::uint64_t>(fileSize_, 100)));
    if (!header_.empty() && !readFile(0, std::uint32_t(header_.size()), header_.data())) header_.clear();
    chooseSizes();
    readLog(file.string() + "-wal");
    // The log's copy of the first page holds the current header.
    if (const auto first = logged_.find(1); first != logged_.end()) {
        std::vector<std::uint8_t> header(100);
        if (readAt(logFd_, first->second, 100, header.data())) header_ = header;
    }
    const bool headerHolds = header_.size() == 100 && headerPageSize(header_) == pageSize_;
    usableSize_ = pageSize_ - (headerHolds && header_[20] <= pageSize_ - 480 ? header_[20] : 0);
    // The header's page count is current when its change counter says so;
    // no page lies beyond both the file and the log, whatever it says.
    const auto filePages = std::uint32_t(
        std::min<std::uint64_t>(fileSize_ / pageSize_, std::numeric_limits<std::uint32_t>::max() - 1));
    const bool countHolds = headerHolds && bigEndian(&header_[92], 4) == bigEndian(&header_[24], 4) &&
                            bigEndian(&header_[28], 4) > 0;
    const std::uint32_t stated = loggedPageCount_ > 0 ? loggedPageCount_
                                 : countHolds         ? std::uint32_t(bigEndian(&header_[28], 4))
                                                      : filePages;
    std::uint32_t lastLogged = 0;
    for (const auto& [page, offset] : logged_) lastLogged = std::max(lastLogged, page);
    pageCount_ = std::min(stated, std::max(filePages, lastLogged));
    readFreeList();
}

PageFile::~PageFile() {
    if (logFd_ >= 0) ::close(logFd_);
    if (fd_ >= 0) ::close(fd_);
}

bool PageFile::readFile(std::uint64_t offset, std::uint32_t size, std::uint8_t* into) const {
    return readAt(fd_, offset, size, into);
}

bool PageFile::read(std::uint32_t page, std::vector<std::uint8_t>& into) const {
    if (page == 0 || page > pageCount_) return false;
    into.resize(pageSize_);
    if (const auto logged = logged_.find(page); logged != logged_.end())
        return readAt(logFd_, logged->second, pageSize_, into.data());
    return readFile(std::uint64_t(page - 1) * pageSize_, pageSize_, into.data());
}

// The header's page size when pages read as b-tree pages at it about as
// often as at the best size; else the smallest size at which they read
// nearly as well as at the best (at twice the right size every other page
// is missed, but those met read as well; at half of it, half the pages
// start mid-page and read half as well).
void PageFile::chooseSizes() {
    const std::uint32_t stated = headerPageSize(header_);
    std::vector<std::uint8_t> start(12);
    const auto score = [&](std::uint32_t size) {
        const std::uint64_t pages = fileSize_ / size;
        if (pages < 2) return 0.0;
        const std::uint64_t samples = std::min<std::uint64_t>(pages - 1, 256);
        int good = 0;
        for (std::uint64_t i = 0; i < samples; ++i) {
            const std::uint64_t page = 2 + i * (pages - 1) / samples;
            if (readFile((page - 1) * size, 12, start.data()) && looksLikeBtreePage(start.data(), 0, size))
                ++good;
        }
        return double(good) / double(samples);
    };
    double best = 0;
    std::vector<std::pair<std::uint32_t, double>> scores;
    for (std::uint32_t size = smallestPage; size <= largestPage; size *= 2) {
        scores.emplace_back(size, score(size));
        best = std::max(best, scores.back().second);
    }
    if (isPageSize(stated) && (best == 0 || score(stated) >= best / 2)) {
        pageSize_ = stated;
        return;
    }
    if (best == 0) return;  // nothing reads as pages: the usual size
    for (const auto& [size, value] : scores)
        if (value >= best * 0.7) {
            pageSize_ = size;
            return;
        }
}

// A log whose header holds together and whose page size is a page size
// settles that size; its frames count up to the last commit before the
// first frame whose salt or checksum does not hold.
void PageFile::readLog(const std::filesystem::path& log) {
    logFd_ = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    if (logFd_ < 0) return;
    std::uint8_t header[logHeaderSize];
    const std::uint64_t size = sizeOf(logFd_);
    if (size < logHeaderSize || !readAt(logFd_, 0, logHeaderSize, header)) return;
    const auto magic = std::uint32_t(bigEndian(header, 4));
    const auto logPageSize = std::uint32_t(bigEndian(header + 8, 4));
    if ((magic & 0xFFFFFFFE) != 0x377F0682 || !isPageSize(logPageSize)) return;
    const bool bigEndianWords = magic & 1;
    std::uint32_t sums[2] = {0, 0};
    logChecksum(bigEndianWords, header, 24, sums);
    if (sums[0] != bigEndian(header + 24, 4) || sums[1] != bigEndian(header + 28, 4)) return;
    pageSize_ = logPageSize;
    std::unordered_map<std::uint32_t, std::uint64_t> uncommitted;
    std::vector<std::uint8_t> frame(frameHeaderSize + logPageSize);
    for (std::uint64_t at = logHeaderSize; at + frame.size() <= size; at += frame.size()) {
        if (!readAt(logFd_, at, std::uint32_t(frame.size()), frame.data())) break;
        if (std::memcmp(frame.data() + 8, header + 16, 8) != 0) break;
        logChecksum(bigEndianWords, frame.data(), 8, sums);
        logChecksum(bigEndianWords, frame.data() + frameHeaderSize, logPageSize, sums);
        if (sums[0] != bigEndian(frame.data() + 16, 4) || sums[1] != bigEndian(frame.data() + 20, 4)) break;
        const auto page = std::uint32_t(bigEndian(frame.data(), 4));
        if (page == 0) break;
        uncommitted[page] = at + frameHeaderSize;
        if (const auto pages = std::uint32_t(bigEndian(frame.data() + 4, 4)); pages > 0) {
            for (const auto& [number, offset] : uncommitted) logged_[number] = offset;
            uncommitted.clear();
            loggedPageCount_ = pages;
        }
    }
}

void PageFile::readFreeList() {
    free_.assign(std::size_t(pageCount_) + 1, false);
    if (header_.size() < 40) return;
    std::uint32_t trunk = std::uint32_t(bigEndian(&header_[32], 4));
    std::vector<std::uint8_t> page;
    while (trunk > 1 && trunk <= pageCount_ && !free_[trunk] && read(trunk, page)) {
        free_[trunk] = true;
        const auto leaves = std::uint32_t(bigEndian(&page[4], 4));
        if (leaves > usableSize_ / 4 - 2) return;
        for (std::uint32_t i = 0; i < leaves; ++i) {
            const auto leaf = std::uint32_t(bigEndian(&page[8 + 4 * i], 4));
            if (leaf > 1 && leaf <= pageCount_) free_[leaf] = true;
        }
        trunk = std::uint32_t(bigEndian(&page[0], 4));
    }
}

}  // namespace marrowdeck
