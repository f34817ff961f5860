// Feeds arbitrary bytes, as a history file on disk, to the reading of a
// damaged history from its pages (what a repair carries, and which image
// files a history kept aside names). Nothing may crash or throw, and every
// row handed on must fit its table.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "MarrowdeckCore/History/DamagedHistoryFile.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

const std::filesystem::path& scratch() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("stashwell-fuzz-" + std::to_string(::getpid()) + ".sqlite");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using marrowdeck::DamagedHistoryFile;
    {
        std::ofstream out(scratch(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    DamagedHistoryFile pages(scratch());
    pages.readRows([](DamagedHistoryFile::Table table, const marrowdeck::StoredRow& row) {
        require(row.values.size() <= DamagedHistoryFile::columnsOf(table).size());
    });
    std::set<std::string> names;
    DamagedHistoryFile(scratch()).addImageFiles(names);
    std::filesystem::remove(scratch());
    return 0;
}
