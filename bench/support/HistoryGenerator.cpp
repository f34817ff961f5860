#include "support/HistoryGenerator.h"

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "MarrowdeckCore/History/ContentHash.h"
#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/RowidOrder.h"
#include "MarrowdeckCore/History/TextAnalysis.h"

namespace benchsupport {

using marrowdeck::ClipboardItem;
using marrowdeck::ContentType;
using marrowdeck::Date;
using marrowdeck::ItemSource;

namespace {

void finishGeneratedHistory(marrowdeck::HistoryDatabase& database) {
    // Items went in in order of last use, so their rowids follow it.
    database.writer().write(
        [](const marrowdeck::Connection& connection) { marrowdeck::rowidorder::verify(connection); });
    database.writer().writeWithoutTransaction([](const marrowdeck::Connection& connection) {
        connection.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    });
}

// Common English words, most frequent first (Zipf weights follow the order).
// None holds "q", "x" or "z", so the benchmark's rare words below occur only
// where they are planted.
constexpr std::string_view commonWords[] = {
    "the",      "to",      "and",     "of",       "a",         "in",       "for",      "is",       "on",
    "that",     "this",    "with",    "you",      "it",        "we",       "be",       "are",      "at",
    "as",       "your",    "have",    "from",     "will",      "can",      "not",      "or",       "by",
    "our",      "please",  "an",      "if",       "all",       "new",      "more",     "was",      "here",
    "but",      "they",    "about",   "one",      "us",        "get",      "time",     "there",    "when",
    "what",     "out",     "up",      "my",       "would",     "need",     "team",     "thanks",   "just",
    "so",       "do",      "also",    "other",    "update",    "meeting",  "people",   "invoice",  "project",
    "today",    "let",     "know",    "should",   "data",      "could",    "report",   "which",    "their",
    "them",     "these",   "been",    "some",     "work",      "call",     "make",     "like",     "than",
    "into",     "only",    "review",  "customer", "design",    "release",  "issue",    "account",  "order",
    "payment",  "number",  "email",   "address",  "phone",     "week",     "next",     "last",     "after",
    "before",   "because", "through", "where",    "while",     "client",   "budget",   "schedule", "deadline",
    "feedback", "draft",   "final",   "version",  "server",    "error",    "build",    "test",     "branch",
    "merge",    "commit",  "deploy",  "config",   "value",     "string",   "return",   "function", "public",
    "private",  "class",   "import",  "export",   "default",   "user",     "password", "login",    "support",
    "ticket",   "status",  "pending", "approved", "shipping",  "delivery", "product",  "price",    "total",
    "contract", "agenda",  "minutes", "notes",    "summary",   "slides",   "document", "folder",   "share",
    "link",     "open",    "close",   "morning",  "afternoon", "tomorrow", "monday",   "friday",   "office",
    "remote"};

struct App {
    const char* name;
    const char* bundle;
};

// Source applications, most used first.
constexpr std::array<App, 24> apps = {{
    {"Google Chrome", "com.google.Chrome"},
    {"Team Chat", "com.teamchat.desktop"},
    {"Code Studio", "com.codestudio.editor"},
    {"Terminal", "org.gnome.Terminal"},
    {"Mail", "org.mozilla.thunderbird"},
    {"Firefox", "org.mozilla.firefox"},
    {"Notes", "org.gnome.Notes"},
    {"Text Editor", "org.gnome.TextEditor"},
    {"Spreadsheet", "org.libreoffice.calc"},
    {"Writer", "org.libreoffice.writer"},
    {"Files", "org.gnome.Nautilus"},
    {"Video Call", "com.videocall.client"},
    {"Password Vault", "com.vault.desktop"},
    {"Figment Design", "com.figment.design"},
    {"Tracker", "com.tracker.issues"},
    {"Calendar", "org.gnome.Calendar"},
    {"PDF Viewer", "org.gnome.Evince"},
    {"Music", "com.music.player"},
    {"Database Browser", "org.sqlitebrowser"},
    {"Git Client", "com.gitclient.app"},
    {"Console", "org.kde.konsole"},
    {"Maps", "org.gnome.Maps"},
    {"Photos", "org.gnome.Photos"},
    {"Weather", "org.gnome.Weather"},
}};

constexpr std::array<std::string_view, 36> syllables = {"ka", "lo", "mi", "ne", "ra", "to", "vi", "sa", "de",
                                                        "po", "lu", "ta", "be", "ri", "no", "fa", "go", "hi",
                                                        "ma", "ve", "ni", "so", "tu", "pe", "la", "di", "mo",
                                                        "re", "wi", "ba", "ce", "fo", "gu", "he", "ji", "ko"};

constexpr std::array<std::string_view, 8> domains = {
    "example.com",      "docs.example.org", "github.com",       "news.example.net",
    "shop.example.com", "wiki.example.org", "mail.example.com", "video.example.com"};

// Weights proportional to 1 / (rank + 1): a Zipf law.
class Zipf {
public:
    explicit Zipf(std::size_t count) {
        double total = 0;
        for (std::size_t i = 0; i < count; ++i)
            cumulative_.push_back(total += 1.0 / static_cast<double>(i + 1));
        for (double& c : cumulative_) c /= total;
    }
    template <typename Random>
    std::size_t operator()(Random& random) const {
        const double r = std::uniform_real_distribution<double>(0, 1)(random);
        return static_cast<std::size_t>(std::lower_bound(cumulative_.begin(), cumulative_.end(), r) -
                                        cumulative_.begin());
    }

private:
    std::vector<double> cumulative_;
};

const Zipf& wordZipf() {
    static const Zipf zipf(std::size(commonWords));
    return zipf;
}

const Zipf& appZipf() {
    static const Zipf zipf(apps.size());
    return zipf;
}

std::string uuid(std::mt19937_64& random) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id.push_back('-');
        id.push_back(hex[random() & 0xF]);
    }
    return id;
}

}  // namespace

HistoryGenerator::HistoryGenerator(std::int64_t itemCount, Date end, std::uint64_t seed)
    : itemCount_(itemCount), end_(end), random_(seed) {
    // About 900 items a day, as a heavy user's history grows.
    start_ = end_ - std::chrono::seconds(std::max<std::int64_t>(itemCount_, 1) * 96);
    for (int i = 0; i < 6; ++i) folderIDs_.push_back("FOLDER-" + std::to_string(i));
}

std::string HistoryGenerator::word() {
    const double r = std::uniform_real_distribution<double>(0, 1)(random_);
    if (r < 0.78) return std::string(commonWords[wordZipf()(random_)]);
    if (r < 0.95) {
        std::string made;
        const int count = 2 + static_cast<int>(random_() % 3);
        for (int i = 0; i < count; ++i) made += syllables[random_() % syllables.size()];
        return made;
    }
    if (r < 0.98) return std::to_string(random_() % 100000);
    static constexpr char hex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 12; ++i) token.push_back(hex[random_() & 0xF]);
    return token;
}

std::string HistoryGenerator::sentence(std::size_t words) {
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0) text.push_back(' ');
        std::string w = word();
        if (i == 0 && !w.empty() && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A');
        text += w;
    }
    return text + (random_() % 4 == 0 ? "?" : ".");
}

std::string HistoryGenerator::body(std::size_t targetLength) {
    std::string text;
    while (text.size() < targetLength) {
        if (!text.empty()) text += (random_() % 5 == 0) ? "\n" : " ";
        text += sentence(4 + random_() % 14);
    }
    return text;
}

std::string HistoryGenerator::link() {
    std::string url = "https://" + std::string(domains[random_() % domains.size()]) + "/" + word();
    if (random_() % 2) url += "/" + word() + "-" + word();
    if (random_() % 3 == 0) url += "?id=" + std::to_string(random_() % 1000000);
    return url;
}

std::size_t HistoryGenerator::textLength() {
    const double r = std::uniform_real_distribution<double>(0, 1)(random_);
    if (r < 0.50) return 5 + random_() % 55;
    if (r < 0.85) return 60 + random_() % 240;
    if (r < 0.97) return 300 + random_() % 1200;
    return 1500 + random_() % 4500;
}

ClipboardItem HistoryGenerator::item(std::int64_t index) {
    ClipboardItem item;
    item.id = uuid(random_);
    // Uses spread evenly over the timeline; every 200th item shares its
    // predecessor's instant, so the order of equal dates is exercised.
    const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - start_);
    const auto slot = span / std::max<std::int64_t>(itemCount_, 1);
    auto offset = slot * index + std::chrono::milliseconds(static_cast<std::int64_t>(
                                     random_() % std::max<std::int64_t>(slot.count() / 2, 1)));
    item.lastUsedAt = (index % 200 == 199) ? previous_ : start_ + offset;
    previous_ = item.lastUsedAt;
    item.createdAt = item.lastUsedAt;
    if (random_() % 100 < 18) {
        const auto back = std::chrono::milliseconds(
            static_cast<std::int64_t>(random_() % std::max<std::int64_t>(offset.count(), 1)));
        item.createdAt =
            item.lastUsedAt - std::min(back, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::hours(24 * 300)));
    }
    const App& app = apps[appZipf()(random_)];
    item.sourceAppName = app.name;
    item.sourceBundleID = app.bundle;
    if (random_() % 100 < 3) {
        item.sourceAppName.reset();
        item.sourceBundleID.reset();
    }

    const double kind = std::uniform_real_distribution<double>(0, 1)(random_);
    if (kind < 0.12) {
        item.contentType = ContentType::image;
        const double source = std::uniform_real_distribution<double>(0, 1)(random_);
        item.source = source < 0.6    ? ItemSource::screenshotFolder
                      : source < 0.8  ? ItemSource::screenshotClipboard
                      : source < 0.95 ? ItemSource::download
                                      : ItemSource::fileImport;
        const std::string stem = std::to_string(index);
        item.imageFile = stem + ".png";
        item.thumbFile = stem + "-thumb.png";
        item.imageWidth = 400 + static_cast<std::int64_t>(random_() % 2000);
        item.imageHeight = 300 + static_cast<std::int64_t>(random_() % 1200);
        if (item.isScreenshot()) {
            item.originalFileName = std::string(app.name) + " – " + sentence(3) + " – " +
                                    std::to_string(1 + random_() % 28) +
                                    " May 10:" + std::to_string(10 + random_() % 50);
            if (random_() % 100 < 75) item.ocrText = body(50 + random_() % 1450);
        } else {
            item.originalFileName = "IMG_" + std::to_string(random_() % 10000) + ".jpg";
            if (random_() % 100 < 30) item.ocrText = body(30 + random_() % 300);
        }
        item.preview = item.originalFileName.value_or("Image");
        item.contentHash = marrowdeck::ContentHasher::imageHash(item.id);
        item.byteSize = 20000 + static_cast<std::int64_t>(random_() % 3000000);
    } else {
        std::string text;
        if (kind < 0.20) {
            item.contentType = ContentType::url;
            text = link();
        } else if (kind < 0.27) {
            // Code and log snippets: many lines, identifiers, numbers.
            text = "function " + word() + "(" + word() + ") {\n";
            const std::size_t lines = 3 + random_() % 40;
            for (std::size_t i = 0; i < lines; ++i)
                text += "    const " + word() + " = " + word() + "." + word() + "(" +
                        std::to_string(random_() % 1000) + ");\n";
            text += "}\n";
        } else if (kind < 0.31) {
            static constexpr std::array<std::string_view, 4> shapes = {"email", "phone", "order", "hash"};
            const std::string_view shape = shapes[random_() % shapes.size()];
            if (shape == "email")
                text = word() + "." + word() + "@" + std::string(domains[random_() % domains.size()]);
            else if (shape == "phone")
                text = "+1 555 " + std::to_string(100 + random_() % 900) + " " +
                       std::to_string(1000 + random_() % 9000);
            else if (shape == "order")
                text = "INV-" + std::to_string(100000 + random_() % 900000);
            else
                text = word() + word() + word();
        } else {
            text = body(textLength());
        }
        // Rare words for the benchmark, planted at known rates.
        if (random_() % 10000 == 0) text += " zephyr";
        if (random_() % 20000 == 0) text += " qix";
        // Short shapes repeat now and then; a stored history holds each
        // content once.
        while (!seenHashes_
                    .insert(std::stoull(marrowdeck::ContentHasher::textHash(text).substr(2, 16), nullptr, 16))
                    .second) {
            text += " " + std::to_string(index);
        }
        item.text = text;
        item.preview = marrowdeck::TextAnalysis::firstLine(text);
        item.contentHash = marrowdeck::ContentHasher::textHash(text);
        item.byteSize = static_cast<std::int64_t>(text.size());
    }
    if (random_() % 2000 == 0) item.isPinned = true;
    if (random_() % 300 == 0) item.folderID = folderIDs_[random_() % folderIDs_.size()];
    if (random_() % 10 == 0) item.useCount = 1 + static_cast<std::int64_t>(random_() % 5);
    return item;
}

ClipboardItem HistoryGenerator::freshTextItem(std::int64_t serial, Date date) {
    std::string text = body(textLength()) + " #" + std::to_string(serial);
    const App& app = apps[appZipf()(random_)];
    ClipboardItem item;
    item.id = uuid(random_);
    item.text = text;
    item.preview = marrowdeck::TextAnalysis::firstLine(text);
    item.contentHash = marrowdeck::ContentHasher::textHash(text);
    item.byteSize = static_cast<std::int64_t>(text.size());
    item.sourceAppName = app.name;
    item.sourceBundleID = app.bundle;
    item.createdAt = item.lastUsedAt = date;
    return item;
}

std::int64_t benchItemCount() {
    if (const char* value = std::getenv("STASHWELL_BENCH_ITEMS")) {
        const long long count = std::atoll(value);
        if (count > 0) return count;
    }
    return 20000;
}

Date benchNow() {
    // 2026-12-01 00:00:00 UTC.
    return Date(std::chrono::seconds(1796083200));
}

std::filesystem::path cachedHistory(std::int64_t itemCount) {
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::filesystem::path folder =
        (length > 0 ? std::filesystem::path(std::string(exe, static_cast<std::size_t>(length))).parent_path()
                    : std::filesystem::current_path()) /
        "bench-data";
    const std::filesystem::path path = folder / ("history-" + std::to_string(itemCount) + ".sqlite");
    if (std::filesystem::exists(path)) return path;

    std::filesystem::create_directories(folder);
    const std::filesystem::path partial =
        folder / ("history-" + std::to_string(itemCount) + ".partial.sqlite");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(partial.string() + suffix);
    std::fprintf(stderr, "generating %lld history items into %s\n", static_cast<long long>(itemCount),
                 path.c_str());
    {
        marrowdeck::HistoryDatabase database(partial);
        HistoryGenerator generator(itemCount, benchNow());
        database.writer().write([&](const marrowdeck::Connection& connection) {
            for (std::size_t i = 0; i < generator.folderIDs().size(); ++i) {
                insertRecord(connection,
                             marrowdeck::Folder{generator.folderIDs()[i], "Folder " + std::to_string(i),
                                                static_cast<std::int64_t>(i), benchNow()});
            }
        });
        constexpr std::int64_t batch = 10000;
        for (std::int64_t first = 0; first < itemCount; first += batch) {
            database.writer().write([&](const marrowdeck::Connection& connection) {
                for (std::int64_t i = first; i < std::min(first + batch, itemCount); ++i) {
                    insertRecord(connection, generator.item(i));
                }
            });
            if ((first / batch) % 10 == 9)
                std::fprintf(stderr, "  %lld items\n", static_cast<long long>(first + batch));
        }
        finishGeneratedHistory(database);
    }
    std::filesystem::rename(partial, path);
    return path;
}

}  // namespace benchsupport
