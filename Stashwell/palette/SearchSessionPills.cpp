// The search field's filter pills and the application completion of the
// "@" word being typed.
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchQuery.h"
#include "palette/PaletteText.h"
#include "palette/SearchSession.h"

namespace stashwell {

namespace {

using paletteText::qt;

// The most recently used application whose name the prefix begins (or one of
// its words, or the name without spaces); none when the history has none or
// cannot be read, which counts as finding nothing (and is logged once).
std::optional<marrowdeck::HistoryRepository::AppCompletion> completion(
    const marrowdeck::HistoryRepository& repository, PaletteReadFailures& failures,
    const std::string& prefix) {
    try {
        auto found = repository.appCompletions(prefix, 1);
        failures.succeeded(PaletteReadFailures::Read::appCompletion);
        if (!found.empty()) return std::move(found.front());
    } catch (const std::exception& error) {  // nothing found: a completion is only a hint
        failures.failed(PaletteReadFailures::Read::appCompletion, error);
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

void SearchSession::refreshPills(const marrowdeck::SearchQuery* query) {
    QList<SearchFilterPill> pills;
    std::optional<AppCompletion> offered;
    if (query) {
        const std::optional<std::string> pending =
            marrowdeck::SearchQuery::pendingAppToken(paletteText::utf8(query_));
        // The word being typed is looked up once, for its completion and its pill.
        std::optional<marrowdeck::HistoryRepository::AppCompletion> pendingFound;
        if (pending) {
            pendingFound = completion(*repository_, readFailures_, *pending);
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
            const auto found =
                pending && word == *pending ? pendingFound : completion(*repository_, readFailures_, word);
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
    if (pills != searchPills_) publish(searchPills_, std::move(pills), &SearchSession::searchPillsChanged);
    if (offered != appCompletion_)
        publish(appCompletion_, std::move(offered), &SearchSession::appCompletionChanged);
}

bool SearchSession::acceptAppCompletion() {
    if (!appCompletion_) return false;
    if (!marrowdeck::SearchQuery::pendingAppToken(paletteText::utf8(query_))) return false;
    // The word being typed follows the last white space of any kind (a tab
    // or a no-break space too); what comes before it stays as typed.
    setQuery(query_.left(lastWordStart(query_)) + u'@' + appCompletion_->token + u' ');
    return true;
}

void SearchSession::removePill(const SearchFilterPill& pill) {
    if (pill.kind == SearchFilterPill::Kind::date) {
        // The date phrases are those of the search's own grammar.
        setQuery(qt(marrowdeck::SearchQuery::withoutDatePhrases(paletteText::utf8(query_))));
    } else {
        static const QRegularExpression whitespace(QStringLiteral("\\s+"));
        QStringList kept;
        for (const QString& word : query_.split(whitespace, Qt::SkipEmptyParts))
            if (word.toLower() != QStringLiteral("@") + pill.appWord) kept.append(word);
        setQuery(kept.join(u' '));
    }
}

}  // namespace stashwell
