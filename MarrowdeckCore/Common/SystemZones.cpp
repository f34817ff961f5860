#include "MarrowdeckCore/Common/SystemZones.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace marrowdeck {
namespace {

// The largest zone file is a few kilobytes; anything much larger is not one.
constexpr std::uintmax_t kMaxZoneFileSize = 1 << 20;

// An identifier is a relative path of plain names: letters, digits and
// "_+-." with no "." or ".." piece, so that it never leaves the folder.
bool isSafeIdentifier(std::string_view id) {
    if (id.empty() || id.size() > 255 || id.front() == '/' || id.back() == '/') return false;
    std::size_t start = 0;
    while (start <= id.size()) {
        const std::size_t end = std::min(id.find('/', start), id.size());
        const std::string_view piece = id.substr(start, end - start);
        if (piece.empty() || piece == "." || piece == "..") return false;
        for (const char c : piece) {
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                               c == '_' || c == '+' || c == '-' || c == '.';
            if (!plain) return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> readSmallFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxZoneFileSize) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The names of tzdata.zi: "Z name …" for a zone, "L target name" for a link.
std::vector<std::string> namesInZi(std::istream& text) {
    std::vector<std::string> names;
    std::string line;
    while (std::getline(text, line)) {
        std::istringstream fields(line);
        std::string kind, first, second;
        fields >> kind >> first >> second;
        if (kind == "Z" && !first.empty()) names.push_back(first);
        if (kind == "L" && !second.empty()) names.push_back(second);
    }
    return names;
}

// The third column of zone1970.tab and zone.tab.
std::vector<std::string> namesInTab(std::istream& text) {
    std::vector<std::string> names;
    std::string line;
    while (std::getline(text, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        std::string codes, coordinates, name;
        std::getline(fields, codes, '\t');
        std::getline(fields, coordinates, '\t');
        std::getline(fields, name, '\t');
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

}  // namespace

SystemZones::SystemZones(std::filesystem::path folder) : folder_(std::move(folder)) {}

SystemZones& SystemZones::shared() {
    static SystemZones zones(systemFolder());
    return zones;
}

std::filesystem::path SystemZones::systemFolder() { return "/usr/share/zoneinfo"; }

std::shared_ptr<const ZoneRules> SystemZones::zone(std::string_view identifier) {
    if (!isSafeIdentifier(identifier)) return nullptr;
    const std::string key(identifier);
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = zones_.find(key); found != zones_.end()) return found->second;
    }
    const std::optional<std::string> bytes = readSmallFile(folder_ / key);
    std::optional<ZoneRules> read = bytes ? ZoneRules::fromTzif(*bytes) : std::nullopt;
    // Only zones are kept, so that the names asked for in vain (any TZID of
    // any file) cannot fill the memory; asking again costs a failed open.
    if (!read) return nullptr;
    auto rules = std::make_shared<const ZoneRules>(std::move(*read));
    const std::lock_guard lock(mutex_);
    return zones_.try_emplace(key, std::move(rules)).first->second;
}

std::string SystemZones::localIdentifier(std::string_view setting) const {
    if (!setting.empty() && setting.front() == ':') setting.remove_prefix(1);
    const std::filesystem::path path(setting);
    if (path.is_absolute()) {
        const std::filesystem::path inside = path.lexically_normal().lexically_relative(folder_);
        if (!inside.empty() && isSafeIdentifier(inside.generic_string())) return inside.generic_string();
    }
    return std::string(setting);
}

std::shared_ptr<const ZoneRules> SystemZones::local(std::string_view setting) {
    const std::string key(setting);
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = locals_.find(key); found != locals_.end()) return found->second;
    }
    // As glibc reads TZ: a leading ":" only says that a file follows; a
    // name that is no zone file may be a POSIX TZ string.
    std::string_view name = setting;
    if (!name.empty() && name.front() == ':') name.remove_prefix(1);
    std::optional<std::filesystem::path> file;
    if (name.empty())
        file = "/etc/localtime";
    else if (name.front() == '/')
        file = std::filesystem::path(name);
    else if (isSafeIdentifier(name))
        file = folder_ / name;
    const std::optional<std::string> bytes = file ? readSmallFile(*file) : std::nullopt;
    std::optional<ZoneRules> read =
        bytes ? ZoneRules::fromTzif(*bytes, ZoneRules::LeapSeconds::onSystemClock) : std::nullopt;
    if (!read && !name.empty() && name.front() != '/') read = ZoneRules::fromPosixTz(name);
    std::shared_ptr<const ZoneRules> rules =
        read ? std::make_shared<const ZoneRules>(std::move(*read)) : nullptr;
    // Only zones are kept; a computer has one setting at a time, so the
    // map stays as small as the settings a process sees.
    if (!rules) return nullptr;
    const std::lock_guard lock(mutex_);
    return locals_.try_emplace(key, std::move(rules)).first->second;
}

const std::vector<std::string>& SystemZones::identifiers() {
    std::call_once(listed_, [this] {
        std::vector<std::string> names;
        if (std::ifstream zi(folder_ / "tzdata.zi"); zi) names = namesInZi(zi);
        if (names.empty()) {
            for (const char* tab : {"zone1970.tab", "zone.tab"}) {
                std::ifstream file(folder_ / tab);
                std::vector<std::string> more = namesInTab(file);
                names.insert(names.end(), more.begin(), more.end());
            }
            names.insert(names.end(), {"UTC", "GMT"});
        }
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        std::erase_if(names, [this](const std::string& name) {
            std::error_code error;
            return !isSafeIdentifier(name) || !std::filesystem::is_regular_file(folder_ / name, error);
        });
        identifiers_ = std::move(names);
    });
    return identifiers_;
}

}  // namespace marrowdeck
