// The search field's filter pills and the application completion of the
// "@" word being typed.
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchQuery.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteText.h"

namespace stashwell {

namespace {

using paletteText::qt;

// The most recently used application whose name the prefix begins (or one of
// its words, or the name without spaces); none when the history has none or
// cannot be read, which counts as finding nothing.
std::optional<marrowdeck::HistoryRepository::AppCompletion> completion(
    const marrowdeck::HistoryRepository& repository, const std::string& prefix) {
    try {
        auto found = repository.appCompletions(prefix, 1);
        if (!found.empty()) return std::move(found.front());
    } catch (const std::exception&) {  // nothing found: a completion is only a hint
    }
    return std::nullopt;
}

// Where the last word begins: just after the last character (as the user
// sees characters) that is white space.
qsizetype lastWordStart(const QString& text) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype from = 0, to = characters.toNextBoundary(); to > 0;
         from = to, to = characters.toNextBoundary())
        if (text.at(from).isSpace()) start = to;
    return start;
}

std::optional<QString> qtOptional(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return QString::fromStdString(*text);
}

}  // namespace

void PaletteModel::refreshPills(const marrowdeck::SearchQuery* query) {
    QList<SearchFilterPill> pills;
    std::optional<AppCompletion> offered;
    if (query) {
        const std::optional<std::string> pending =
            marrowdeck::SearchQuery::pendingAppToken(paletteText::utf8(query_));
        // The word being typed is looked up once, for its completion and its pill.
        std::optional<marrowdeck::HistoryRepository::AppCompletion> pendingFound;
        if (pending) {
            pendingFound = completion(*repository_, *pending);
            if (const auto& found = pendingFound) {
                const std::string token = marrowdeck::SearchQuery::normalizeAppName(found->name);
                if (token != *pending)
                    offered = AppCompletion{qt(found->name), qtOptional(found->bundleID), qt(token)};
            }
        }
        for (const std::string& word : query->apps) {
            // The word still being typed gets its pill once it is complete.
            if (offered && pending && word == *pending) continue;
            SearchFilterPill pill{SearchFilterPill::Kind::app, qt(word), QStringLiteral("@") + qt(word),
                                  std::nullopt, false};
            const auto found = pending && word == *pending ? pendingFound : completion(*repository_, word);
            if (found) {
                pill.label = qt(found->name);
                pill.bundleID = qtOptional(found->bundleID);
                pill.matched = true;
            }
            pills.append(pill);
        }
        if (query->dateLabel)
            pills.append({SearchFilterPill::Kind::date, {}, qt(*query->dateLabel), std::nullopt, true});
    }
    if (pills != searchPills_) publish(searchPills_, std::move(pills), &PaletteModel::searchPillsChanged);
    if (offered != appCompletion_)
        publish(appCompletion_, std::move(offered), &PaletteModel::appCompletionChanged);
}

bool PaletteModel::acceptAppCompletion() {
    if (!appCompletion_) return false;
    if (!marrowdeck::SearchQuery::pendingAppToken(paletteText::utf8(query_))) return false;
    // The word being typed follows the last white space of any kind (a tab
    // or a no-break space too); what comes before it stays as typed.
    setQuery(query_.left(lastWordStart(query_)) + u'@' + appCompletion_->token + u' ');
    return true;
}

void PaletteModel::removePill(const SearchFilterPill& pill) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    static const QStringList dateWords{
        QStringLiteral("today"),    QStringLiteral("yesterday"), QStringLiteral("sunday"),
        QStringLiteral("monday"),   QStringLiteral("tuesday"),   QStringLiteral("wednesday"),
        QStringLiteral("thursday"), QStringLiteral("friday"),    QStringLiteral("saturday")};
    const QStringList words = query_.split(whitespace, Qt::SkipEmptyParts);
    QStringList kept;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString lower = words[i].toLower();
        if (pill.kind == SearchFilterPill::Kind::app) {
            if (lower != QStringLiteral("@") + pill.appWord) kept.append(words[i]);
            continue;
        }
        if ((lower == u"this" || lower == u"last") && i + 1 < words.size()) {
            const QString next = words[i + 1].toLower();
            if (next == u"week" || next == u"month") {
                ++i;
                continue;
            }
        }
        if (!dateWords.contains(lower)) kept.append(words[i]);
    }
    setQuery(kept.join(u' '));
    bumpSearchFocus();
}

}  // namespace stashwell
