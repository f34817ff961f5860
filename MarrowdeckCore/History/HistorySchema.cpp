#include "MarrowdeckCore/History/HistorySchema.h"

namespace marrowdeck {

namespace {

constexpr const char* version1 = R"sql(
CREATE TABLE folder (
  id TEXT PRIMARY KEY NOT NULL,
  name TEXT NOT NULL,
  sortIndex INTEGER NOT NULL DEFAULT 0,
  createdAt DATETIME NOT NULL
);
CREATE TABLE item (
  id TEXT PRIMARY KEY NOT NULL,
  contentType TEXT NOT NULL CHECK (contentType IN ('text', 'url', 'image')),
  text TEXT,
  preview TEXT NOT NULL,
  imageFile TEXT,
  thumbFile TEXT,
  imageWidth INTEGER,
  imageHeight INTEGER,
  ocrText TEXT,
  source TEXT NOT NULL,
  sourceBundleID TEXT,
  sourceAppName TEXT,
  originalFileName TEXT,
  createdAt DATETIME NOT NULL,
  lastUsedAt DATETIME NOT NULL,
  useCount INTEGER NOT NULL DEFAULT 0,
  isPinned BOOLEAN NOT NULL DEFAULT 0,
  contentHash TEXT NOT NULL UNIQUE,
  folderID TEXT REFERENCES folder(id) ON DELETE SET NULL,
  byteSize INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX item_on_lastUsedAt ON item(lastUsedAt);
CREATE INDEX item_on_folderID ON item(folderID);
CREATE VIRTUAL TABLE item_fts USING fts5(
  text, ocrText, sourceAppName, originalFileName,
  content='item', content_rowid='rowid', tokenize='trigram'
);
CREATE TRIGGER __item_fts_ai AFTER INSERT ON item BEGIN
  INSERT INTO item_fts (rowid, text, ocrText, sourceAppName, originalFileName)
  VALUES (new.rowid, new.text, new.ocrText, new.sourceAppName, new.originalFileName);
END;
CREATE TRIGGER __item_fts_ad AFTER DELETE ON item BEGIN
  INSERT INTO item_fts (item_fts, rowid, text, ocrText, sourceAppName, originalFileName)
  VALUES ('delete', old.rowid, old.text, old.ocrText, old.sourceAppName, old.originalFileName);
END;
CREATE TRIGGER __item_fts_au AFTER UPDATE ON item BEGIN
  INSERT INTO item_fts (item_fts, rowid, text, ocrText, sourceAppName, originalFileName)
  VALUES ('delete', old.rowid, old.text, old.ocrText, old.sourceAppName, old.originalFileName);
  INSERT INTO item_fts (rowid, text, ocrText, sourceAppName, originalFileName)
  VALUES (new.rowid, new.text, new.ocrText, new.sourceAppName, new.originalFileName);
END;
INSERT INTO item_fts (item_fts) VALUES ('rebuild');
)sql";

constexpr const char* savedItems = R"sql(
CREATE TABLE saved_item (
  id TEXT PRIMARY KEY NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('email', 'link', 'credential', 'snippet')),
  title TEXT NOT NULL DEFAULT '',
  value TEXT,
  username TEXT,
  createdAt DATETIME NOT NULL,
  lastUsedAt DATETIME,
  useCount INTEGER NOT NULL DEFAULT 0,
  CHECK (kind != 'credential' OR value IS NULL)
);
)sql";

constexpr const char* copyCount = "ALTER TABLE item ADD COLUMN copyCount INTEGER NOT NULL DEFAULT 1;";

// Indexes for the search's narrow scopes and date ranges: the pinned items in
// date order, and the creation date of the items created after their last use
// (imports dated by their files), the only ones a date range can hold below
// the rows used within it. Both hold few rows, so recording stays cheap. Only
// indexes are added: an existing history keeps its rows and rowids.
constexpr const char* searchIndexes = R"sql(
CREATE INDEX item_on_lastUsedAt_pinned ON item(lastUsedAt) WHERE isPinned = 1;
CREATE INDEX item_on_createdAt_afterUse ON item(createdAt) WHERE createdAt > lastUsedAt;
)sql";

// The application columns normalised as the application filter compares
// them: their few distinct values are listed through these, and a rare
// application's rows walked newest first.
constexpr const char* appIndexes = R"sql(
CREATE INDEX item_on_app_lastUsedAt ON item(
  REPLACE(LOWER(COALESCE(sourceAppName, '')), ' ', ''), LOWER(COALESCE(sourceBundleID, '')), lastUsedAt);
CREATE INDEX item_on_screenshotApp_lastUsedAt ON item(
  REPLACE(LOWER(SUBSTR(originalFileName, 1, INSTR(originalFileName || ' – ', ' – ') - 1)), ' ', ''), lastUsedAt)
  WHERE source IN ('screenshotFolder', 'screenshotClipboard') AND originalFileName IS NOT NULL;
)sql";

// The last two characters of each indexed column, lower-cased as LIKE
// compares ASCII letters, up to the first NUL (where LIKE and the full-text
// tokenizer stop reading). A word of one or two characters occurs either
// where a trigram of the full-text index starts with it, or within these
// last two characters: together they find every row that may hold it.
constexpr const char* tailIndexes = R"sql(
CREATE INDEX item_on_textTail ON item(
  LOWER(SUBSTR(SUBSTR(text, 1, INSTR(text || CHAR(0), CHAR(0)) - 1), -2))) WHERE text IS NOT NULL;
CREATE INDEX item_on_ocrTextTail ON item(
  LOWER(SUBSTR(SUBSTR(ocrText, 1, INSTR(ocrText || CHAR(0), CHAR(0)) - 1), -2))) WHERE ocrText IS NOT NULL;
CREATE INDEX item_on_sourceAppNameTail ON item(
  LOWER(SUBSTR(SUBSTR(sourceAppName, 1, INSTR(sourceAppName || CHAR(0), CHAR(0)) - 1), -2)))
  WHERE sourceAppName IS NOT NULL;
CREATE INDEX item_on_originalFileNameTail ON item(
  LOWER(SUBSTR(SUBSTR(originalFileName, 1, INSTR(originalFileName || CHAR(0), CHAR(0)) - 1), -2)))
  WHERE originalFileName IS NOT NULL;
)sql";

// The index of the application named in screenshot file names again, each
// entry also holding the row's kind (content type and source): a search of
// one kind walks those entries and tests the kind there, reading only the
// rows of that kind. (The index of names and bundle identifiers stays as it
// is: there the kind would come between the date and the rowid, and the
// walks newest first would have to sort every run of equal dates.)
constexpr const char* appKindIndexes = R"sql(
DROP INDEX item_on_screenshotApp_lastUsedAt;
CREATE INDEX item_on_screenshotApp_lastUsedAt ON item(
  REPLACE(LOWER(SUBSTR(originalFileName, 1, INSTR(originalFileName || ' – ', ' – ') - 1)), ' ', ''), lastUsedAt,
  contentType, source)
  WHERE source IN ('screenshotFolder', 'screenshotClipboard') AND originalFileName IS NOT NULL;
)sql";

// The application columns normalised as the filter compares them, then the
// row's kind (content type and source), then the date: the rows of one
// application and one kind lie together newest first, so a search of one
// kind walks those alone instead of reading every row of the application.
// (A new index: the kind in the existing one would come between the date and
// the rowid.)
constexpr const char* appKindIndex = R"sql(
CREATE INDEX item_on_app_kind_lastUsedAt ON item(
  REPLACE(LOWER(COALESCE(sourceAppName, '')), ' ', ''), LOWER(COALESCE(sourceBundleID, '')), contentType, source,
  lastUsedAt);
)sql";
}  // namespace

DatabaseMigrator historyMigrator() {
    DatabaseMigrator migrator;
    migrator.registerMigration(historyFirstMigration, [](const Connection& c) { c.executeScript(version1); });
    migrator.registerMigration("v2-saved-items", [](const Connection& c) { c.executeScript(savedItems); });
    migrator.registerMigration("v3-copy-count", [](const Connection& c) { c.executeScript(copyCount); });
    migrator.registerMigration("v4-search-indexes",
                               [](const Connection& c) { c.executeScript(searchIndexes); });
    migrator.registerMigration("v5-app-indexes", [](const Connection& c) { c.executeScript(appIndexes); });
    migrator.registerMigration("v6-tail-indexes", [](const Connection& c) { c.executeScript(tailIndexes); });
    migrator.registerMigration("v7-app-kind-indexes",
                               [](const Connection& c) { c.executeScript(appKindIndexes); });
    migrator.registerMigration("v8-app-kind-index",
                               [](const Connection& c) { c.executeScript(appKindIndex); });
    return migrator;
}

}  // namespace marrowdeck
