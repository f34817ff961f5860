#pragma once
// Builders shared by the history store's tests.
#include <chrono>
#include <memory>
#include <string>

#include "MarrowdeckCore/Common/UUID.h"
#include "MarrowdeckCore/Database/DatabaseDate.h"
#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/HistoryDatabase.h"

namespace historytest {

using namespace std::chrono_literals;

// A fixed, whole-millisecond instant, as stored dates are.
inline marrowdeck::Date at(std::chrono::milliseconds offset = {}) {
    return marrowdeck::Date{std::chrono::sys_days{std::chrono::year{2024} / 5 / 3}} + 10h + offset;
}

// A text item whose content hash is derived from its text, so that equal
// texts de-duplicate, without depending on the hashing rules.
inline marrowdeck::ClipboardItem textItem(const std::string& text, marrowdeck::Date date = at()) {
    marrowdeck::ClipboardItem item;
    item.id = marrowdeck::makeUUID();
    item.contentType = marrowdeck::ContentType::text;
    item.text = text;
    item.preview = text.substr(0, 240);
    item.source = marrowdeck::ItemSource::clipboard;
    item.createdAt = date;
    item.lastUsedAt = date;
    item.contentHash = "t:" + text;
    item.byteSize = static_cast<std::int64_t>(text.size());
    return item;
}

inline marrowdeck::ClipboardItem imageItem(const std::string& name, marrowdeck::Date date = at()) {
    auto item = textItem(name, date);
    item.contentType = marrowdeck::ContentType::image;
    item.text.reset();
    item.imageFile = name + ".png";
    item.thumbFile = name + "-thumb.png";
    item.imageWidth = 640;
    item.imageHeight = 480;
    item.source = marrowdeck::ItemSource::screenshotFolder;
    item.contentHash = "i:" + name;
    return item;
}

inline std::shared_ptr<marrowdeck::HistoryDatabase> memoryDatabase() {
    return std::make_shared<marrowdeck::HistoryDatabase>();
}

// One integer from a read of the database, for looking at columns that no
// record carries (such as copyCount).
inline std::int64_t queryInteger(const marrowdeck::HistoryDatabase& database, const char* sql,
                                 const marrowdeck::DatabaseArguments& arguments = {}) {
    return database.writer().read([&](const marrowdeck::Connection& c) { return c.integer(sql, arguments); });
}

// The first column of the first row as text; empty when there is no row.
inline std::string firstText(const marrowdeck::HistoryDatabase& database, const char* sql) {
    return database.writer().read([&](const marrowdeck::Connection& c) {
        auto s = c.prepare(sql);
        return s.step() ? s.text(0) : std::string();
    });
}

}  // namespace historytest
