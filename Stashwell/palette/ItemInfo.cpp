#include "palette/ItemInfo.h"

#include <QRegularExpression>

#include <array>
#include <string_view>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/History/TextAnalysis.h"
#include "MarrowdeckCore/TextTools/JSONTools.h"

namespace stashwell {

namespace {

bool looksLikeCode(std::string_view sample) {
    static constexpr std::array<std::string_view, 9> markers{"{",      "}",       ";",  "=>",  "func ",
                                                             "const ", "SELECT ", "</", "def "};
    int found = 0;
    for (std::string_view marker : markers)
        if (sample.find(marker) != std::string_view::npos && ++found >= 2) return true;
    return false;
}

bool holdsEmailLikeWord(std::string_view sample) {
    static const QRegularExpression emailLike(QStringLiteral(R"(\S+@\S+\.\S+)"));
    return emailLike.match(QString::fromUtf8(sample.data(), qsizetype(sample.size()))).hasMatch();
}

}  // namespace

ItemInfo ItemInfo::of(const marrowdeck::ClipboardItem& item) {
    using marrowdeck::ContentType;
    namespace text = marrowdeck::TextAnalysis;
    ItemInfo info;
    if (item.contentType == ContentType::image) {
        if (item.isScreenshot())
            info = {QStringLiteral("camera.viewfinder"), ItemTint::pink, QStringLiteral("Screenshot")};
        else if (item.source == marrowdeck::ItemSource::download)
            info = {QStringLiteral("arrow.down.circle"), ItemTint::blue, QStringLiteral("Downloaded image")};
        else
            info = {QStringLiteral("photo"), ItemTint::green, QStringLiteral("Image")};
        return info;
    }
    const std::string_view whole = item.text ? std::string_view(*item.text) : std::string_view();
    info.characters = std::int64_t(marrowdeck::unicode::graphemeCount(whole));
    info.lines = std::int64_t(text::lineCount(whole));
    if (item.contentType == ContentType::url) {
        info.symbol = QStringLiteral("link");
        info.tint = ItemTint::teal;
        info.label = QStringLiteral("Link");
        info.words = 1;
        return info;
    }
    info.words = std::int64_t(text::wordCount(whole));
    const std::string_view sample =
        whole.substr(0, marrowdeck::unicode::graphemePrefixLength(whole, sampleCharacters));
    if (marrowdeck::JSONTools::looksLikeJSON(whole)) {
        info.symbol = QStringLiteral("curlybraces");
        info.tint = ItemTint::orange;
        info.label = QStringLiteral("JSON");
        info.isCode = true;
    } else if (looksLikeCode(sample)) {
        info.symbol = QStringLiteral("chevron.left.forwardslash.chevron.right");
        info.tint = ItemTint::purple;
        info.label = QStringLiteral("Code");
        info.isCode = true;
    } else if (holdsEmailLikeWord(sample)) {
        info.symbol = QStringLiteral("envelope");
        info.tint = ItemTint::blue;
        info.label = QStringLiteral("Text");
    } else {
        info.symbol = QStringLiteral("text.alignleft");
        info.tint = ItemTint::gray;
        info.label = QStringLiteral("Text");
    }
    return info;
}

QString displayTitle(const marrowdeck::ClipboardItem& item) {
    if (item.isImage()) {
        if (item.originalFileName) return QString::fromStdString(*item.originalFileName);
        return item.isScreenshot() ? QStringLiteral("Screenshot") : QStringLiteral("Image");
    }
    if (item.originalFileName && !item.originalFileName->empty())
        return QString::fromStdString(*item.originalFileName);
    if (item.preview.empty()) return QStringLiteral("(whitespace)");
    return QString::fromStdString(item.preview);
}

}  // namespace stashwell
