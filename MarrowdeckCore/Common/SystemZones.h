#pragma once
// The time zones of the system: the compiled zone files under
// /usr/share/zoneinfo, the files that the tzdata package keeps current and
// that Qt, glibc and every other program of the desktop read. $TZDIR is not
// followed: Qt's zones never read it, and a time computed here must agree
// with the same zone as Qt shows it. Zones are named by their IANA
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
    // /usr/share/zoneinfo.
    static std::filesystem::path systemFolder();

    // The zone of an identifier, or none when no zone file of that name
    // reads (an unknown name, a path that leaves the folder, a file of
    // another kind).
    std::shared_ptr<const ZoneRules> zone(std::string_view identifier);
    // The computer's own zone as its setting names it, in any form the TZ
    // variable takes: an identifier ("Europe/Berlin", "right/Europe/Berlin"),
    // the path of a zone file (":/usr/share/zoneinfo/Europe/Berlin"), a
    // POSIX TZ string ("CET-1CEST,M3.5.0,M10.5.0/3"), or nothing (or
    // ":/etc/localtime") for the system's /etc/localtime. None when it reads
    // as none of them.
    std::shared_ptr<const ZoneRules> local(std::string_view setting);
    // The identifier of the zone file a setting names when it is one of the
    // folder's ("/usr/share/zoneinfo/Europe/Berlin" is "Europe/Berlin"),
    // else the setting without its leading ":".
    std::string localIdentifier(std::string_view setting) const;
    // Every identifier the system lists (tzdata.zi's zones and links, else
    // zone1970.tab and zone.tab) whose file is there, sorted.
    const std::vector<std::string>& identifiers();

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const ZoneRules>> zones_;
    // The local settings read, by their text.
    std::unordered_map<std::string, std::shared_ptr<const ZoneRules>> locals_;
    std::once_flag listed_;
    std::vector<std::string> identifiers_;
};

}  // namespace marrowdeck
