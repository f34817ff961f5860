#pragma once
// The time zones of the system: the compiled zone files under
// /usr/share/zoneinfo (or the folder $TZDIR names, as glibc reads it), the
// files that the tzdata package keeps current and that Qt, glibc and every
// other program of the desktop read. Zones are named by their IANA
// identifiers ("America/New_York"); a zone is read on first use and kept.
// Thread-safe.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "MarrowdeckCore/Common/ZoneRules.h"

namespace marrowdeck {

class SystemZones {
public:
    explicit SystemZones(std::filesystem::path folder);

    // The one database of the process, over the system's folder.
    static SystemZones& shared();
    // $TZDIR when it names a folder, else /usr/share/zoneinfo.
    static std::filesystem::path systemFolder();

    // The zone of an identifier, or none when no zone file of that name
    // reads (an unknown name, a path that leaves the folder, a file of
    // another kind).
    std::shared_ptr<const ZoneRules> zone(std::string_view identifier);
    // Every identifier the system lists (tzdata.zi's zones and links, else
    // zone1970.tab and zone.tab) whose file is there, sorted.
    const std::vector<std::string>& identifiers();

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const ZoneRules>> zones_;
    std::once_flag listed_;
    std::vector<std::string> identifiers_;
};

}  // namespace marrowdeck
