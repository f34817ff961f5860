#include "MarrowdeckCore/TextTools/SensitivePatterns.h"

#include <algorithm>
#include <string>

// Two rules hold for every pattern here, on top of the detector's own forms:
//  - a run of at least n characters of a class is written "[c]{n}[c]*", not
//    "[c]{n,}": ICU keeps one backtracking frame per repetition of a counted
//    loop and fails with a stack overflow on runs of some 100,000 characters,
//    while the plain star loop runs in constant space. Both match the same
//    text in the same order.
//  - no pattern may retry a failing start at every character of a long run,
//    which makes the search quadratic (a 40,000-character run of address
//    characters without "@" took seconds). See the e-mail pattern and
//    RunAnchoredPattern.

namespace marrowdeck::SensitiveText {
namespace {

// An address can only start where a run of address characters starts, or
// where the previous match ended (the engine's \G): a start inside a run
// would have matched from the run's own start already. Without this guard the
// engine rescans the rest of the run from each of its characters.
constexpr std::string_view kEmail =
    R"((?:\G|(?<![A-Z0-9._%+\-]))[A-Z0-9._%+\-]+@[A-Z0-9.\-]+\.[A-Z]{2}[A-Z]*)";

constexpr std::string_view kStripeKey =
    R"(\b(?:sk_live_|sk_test_|pk_live_|pk_test_|rk_live_|rk_test_)[A-Za-z0-9]{8}[A-Za-z0-9]*)";
constexpr std::string_view kStripeWebhookSecret = R"(\bwhsec_[A-Za-z0-9]{8}[A-Za-z0-9]*)";
constexpr std::string_view kGitHubToken = R"(\b(?:ghp|gho|ghu|ghs|ghr)_[A-Za-z0-9]{20}[A-Za-z0-9]*)";
constexpr std::string_view kGitHubFineGrainedToken = R"(\bgithub_pat_[A-Za-z0-9_]{20}[A-Za-z0-9_]*)";
constexpr std::string_view kSlackToken = R"(\bxox[abposr]-[A-Za-z0-9\-]{10}[A-Za-z0-9\-]*)";
constexpr std::string_view kAwsAccessKeyId = R"(\bAKIA[A-Z0-9]{16}\b)";
constexpr std::string_view kGoogleApiKey = R"(\bAIza[A-Za-z0-9_\-]{30}[A-Za-z0-9_\-]*)";

// A JSON Web Token: "eyJ", a segment, ".", a segment, and an optional third.
constexpr std::string_view kJwtRun = R"(\beyJ[A-Za-z0-9_\-]*)";
constexpr std::string_view kJwtAnchored =
    R"(\AeyJ[A-Za-z0-9_\-]{8}[A-Za-z0-9_\-]*\.[A-Za-z0-9_\-]{8}[A-Za-z0-9_\-]*(?:\.[A-Za-z0-9_\-]*)?)";

constexpr std::string_view kSupabaseKey =
    R"(\b(?:sb_secret_|sb_publishable_)[A-Za-z0-9_\-]{10}[A-Za-z0-9_\-]*)";
// Project, team, OAuth client, organisation, account, customer, subscription,
// price, product, payment intent, charge, payment method, setup intent,
// event, user (two forms), key and token.
constexpr std::string_view kPrefixedObjectId =
    R"(\b(?:prj|team|oac|org|acct|cus|sub|price|prod|pi|ch|pm|seti|evt|usr|user|key|tok)_)"
    R"([A-Za-z0-9]{8}[A-Za-z0-9]*)";
constexpr std::string_view kUuid =
    R"(\b[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\b)";
constexpr std::string_view kIpv4 = R"(\b(?:\d{1,3}\.){3}\d{1,3}\b)";
constexpr std::string_view kBearerToken = R"((?i)\bbearer\s+[A-Za-z0-9_\-\.=]{12}[A-Za-z0-9_\-\.=]*)";

// A phone number: digits with blanks, hyphens, brackets and dots between,
// standing on its own.
constexpr std::string_view kPhoneRun = R"((?<![\w.])\+?\d[\d \-().]{7}[\d \-().]*)";
constexpr std::string_view kPhoneAnchored = R"(\A\+?\d[\d \-().]{7}[\d \-().]*\d(?![\w.]))";

// A match always takes a whole run, so only a run's first character can start
// one; the look-behind spares the engine a try from every other character.
constexpr std::string_view kLongRun = R"((?<![A-Za-z0-9_\-+/=])[A-Za-z0-9_\-+/=]{20}[A-Za-z0-9_\-+/=]*)";
constexpr std::string_view kKeyValue =
    R"((?i)\b(?:secret|token|password|passwd|pwd|api[ _\-]?key|client[ _\-]?id|client[ _\-]?secret|)"
    R"(access[ _\-]?key|private[ _\-]?key|signing[ _\-]?key|auth(?:orization)?|key|id)\b\s*[:=]\s*(\S.*))";
constexpr std::string_view kSecretName =
    R"((?i)\b(?:secret|token|password|api[ _\-]?key|client[ _\-]?id|private[ _\-]?key|access[ _\-]?key|)"
    R"(signing[ _\-]?key|credentials?|webhook[ _\-]?secret|anon[ _\-]?key|service[ _\-]?role|)"
    R"((?:project|team|client|user|account|app|org(?:anization)?|tenant|customer|deployment)[ _\-]?id)\b)";
constexpr std::string_view kEnvironmentName = R"(^[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+$)";

std::vector<RegexSpan> wholeMatches(const std::vector<RegexMatch>& matches) {
    std::vector<RegexSpan> spans;
    spans.reserve(matches.size());
    for (const RegexMatch& match : matches) spans.push_back(match.spans[0]);
    return spans;
}

}  // namespace

std::vector<RegexSpan> RunAnchoredPattern::findAll(std::u16string_view text) const {
    std::vector<RegexSpan> spans;
    std::size_t from = 0;
    while (from < text.size()) {
        const auto candidate = run.find(text, from);
        if (!candidate) break;
        from = candidate->end();
        // The anchored search starts at the candidate and reads on to the end
        // of the text, so look-aheads past the run still see what follows.
        if (const auto match = anchored.find(text.substr(candidate->begin()))) {
            const RegexSpan span{candidate->begin() + match->begin(), candidate->begin() + match->end()};
            spans.push_back(span);
            from = std::max(from, span.end);
        }
    }
    return spans;
}

std::vector<RegexSpan> TablePattern::findAll(std::u16string_view text) const {
    return plain != nullptr ? wholeMatches(plain->findAll(text)) : anchored->findAll(text);
}

const std::vector<TablePattern>& patterns() {
    static const Regex email(kEmail, Regex::caseInsensitive);
    static const Regex stripeKey(kStripeKey);
    static const Regex stripeWebhookSecret(kStripeWebhookSecret);
    static const Regex gitHubToken(kGitHubToken);
    static const Regex gitHubFineGrainedToken(kGitHubFineGrainedToken);
    static const Regex slackToken(kSlackToken);
    static const Regex awsAccessKeyId(kAwsAccessKeyId);
    static const Regex googleApiKey(kGoogleApiKey);
    static const RunAnchoredPattern jwt{Regex(kJwtRun), Regex(kJwtAnchored)};
    static const Regex supabaseKey(kSupabaseKey);
    static const Regex prefixedObjectId(kPrefixedObjectId);
    static const Regex uuid(kUuid);
    static const Regex ipv4(kIpv4);
    static const Regex bearerToken(kBearerToken);
    static const std::vector<TablePattern> table = {
        {&email},
        {&stripeKey},
        {&stripeWebhookSecret},
        {&gitHubToken},
        {&gitHubFineGrainedToken},
        {&slackToken},
        {&awsAccessKeyId},
        {&googleApiKey},
        {nullptr, &jwt},
        {&supabaseKey},
        {&prefixedObjectId},
        {&uuid},
        {&ipv4},
        {&bearerToken},
    };
    return table;
}

const RunAnchoredPattern& phonePattern() {
    static const RunAnchoredPattern phone{Regex(kPhoneRun), Regex(kPhoneAnchored)};
    return phone;
}

const Regex& longRunPattern() {
    static const Regex longRun(kLongRun);
    return longRun;
}

const Regex& keyValuePattern() {
    static const Regex keyValue(kKeyValue);
    return keyValue;
}

const Regex& secretNamePattern() {
    static const Regex secretName(kSecretName);
    return secretName;
}

const Regex& environmentNamePattern() {
    static const Regex environmentName(kEnvironmentName);
    return environmentName;
}

const std::unordered_map<char32_t, char>& lookalikes() {
    static const std::unordered_map<char32_t, char> table = {
        {U'\u0430', 'a'}, {U'\u0432', 'b'}, {U'\u0441', 'c'}, {U'\u0501', 'd'}, {U'\u0435', 'e'},
        {U'\u043D', 'h'}, {U'\u0456', 'i'}, {U'\u0458', 'j'}, {U'\u043A', 'k'}, {U'\u04CF', 'l'},
        {U'\u043C', 'm'}, {U'\u043E', 'o'}, {U'\u03BF', 'o'}, {U'\u0440', 'p'}, {U'\u0433', 'r'},
        {U'\u0455', 's'}, {U'\u0442', 't'}, {U'\u03BD', 'v'}, {U'\u0445', 'x'}, {U'\u00D7', 'x'},
        {U'\u0443', 'y'}, {U'\u0410', 'A'}, {U'\u0391', 'A'}, {U'\u0412', 'B'}, {U'\u0392', 'B'},
        {U'\u0421', 'C'}, {U'\u0415', 'E'}, {U'\u0395', 'E'}, {U'\u041D', 'H'}, {U'\u0397', 'H'},
        {U'\u0406', 'I'}, {U'\u0399', 'I'}, {U'\u0408', 'J'}, {U'\u041A', 'K'}, {U'\u039A', 'K'},
        {U'\u041C', 'M'}, {U'\u039C', 'M'}, {U'\u039D', 'N'}, {U'\u041E', 'O'}, {U'\u039F', 'O'},
        {U'\u0420', 'P'}, {U'\u03A1', 'P'}, {U'\u0405', 'S'}, {U'\u0422', 'T'}, {U'\u03A4', 'T'},
        {U'\u0425', 'X'}, {U'\u03A7', 'X'}, {U'\u0423', 'Y'}, {U'\u03A5', 'Y'}, {U'\u0396', 'Z'},
        {U'\u0417', '3'}, {U'\u0437', '3'}, {U'\u0431', '6'}, {U'\u2022', '.'}, {U'\u00B7', '.'},
        {U'\u2027', '.'}, {U'\u2219', '.'}, {U'\u2014', '-'}, {U'\u2013', '-'}, {U'\u2010', '-'},
        {U'\uFF3F', '_'},
    };
    return table;
}

}  // namespace marrowdeck::SensitiveText
