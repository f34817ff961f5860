#include "platform/linux/X11Pasteboard.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace stashwell {
namespace {

TEST(X11PasteboardTest, OwnWriteRaisesTheCountOnceAndIsReadBack) {
    X11Pasteboard pasteboard;
    const auto before = pasteboard.changeCount();
    auto content = std::make_unique<QMimeData>();
    content->setText(QStringLiteral("hello"));
    markConcealed(*content);
    ASSERT_TRUE(pasteboard.write(std::move(content)));
    EXPECT_EQ(pasteboard.changeCount(), before + 1);
    EXPECT_EQ(pasteboard.text(), QStringLiteral("hello"));
    EXPECT_TRUE(pasteboard.types().contains(PasteboardType::passwordManagerHint));
    EXPECT_EQ(pasteboard.data(PasteboardType::passwordManagerHint), PasteboardType::passwordManagerSecret);
    EXPECT_FALSE(pasteboard.data(PasteboardType::png).has_value());
}

TEST(X11PasteboardTest, ChangesMadeElsewhereRaiseTheCount) {
    X11Pasteboard pasteboard;
    const auto before = pasteboard.changeCount();
    QGuiApplication::clipboard()->setText(QStringLiteral("from another program"));
    EXPECT_EQ(pasteboard.changeCount(), before + 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("and again"));
    EXPECT_EQ(pasteboard.changeCount(), before + 2);
    EXPECT_EQ(pasteboard.text(), QStringLiteral("and again"));
}

TEST(X11PasteboardTest, ClearRaisesTheCountAndLeavesNoText) {
    X11Pasteboard pasteboard;
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    const auto before = pasteboard.changeCount();
    ASSERT_TRUE(pasteboard.clear());
    EXPECT_EQ(pasteboard.changeCount(), before + 1);
    EXPECT_FALSE(pasteboard.text().has_value());
}

TEST(X11PasteboardTest, TextOfferedOnlyUnderItsUtf8NameIsRead) {
    X11Pasteboard pasteboard;
    for (const auto& [bytes, text] : {std::pair{QByteArray("h\xc3\xa9llo"), QStringLiteral("h\u00e9llo")},
                                      std::pair{QByteArray("h\xe9llo"), QStringLiteral("h\ufffdllo")}}) {
        auto content = new QMimeData;
        content->setData(PasteboardType::plainTextUtf8, bytes);
        QGuiApplication::clipboard()->setMimeData(content);
        EXPECT_EQ(pasteboard.text(), text);
    }
}

// The toolkit reads a URI list as text too; a copied file is no text.
TEST(X11PasteboardTest, AUriListAloneOffersNoText) {
    X11Pasteboard pasteboard;
    auto content = new QMimeData;
    content->setUrls({QUrl::fromLocalFile(QStringLiteral("/etc/hostname"))});
    QGuiApplication::clipboard()->setMimeData(content);
    EXPECT_FALSE(pasteboard.text().has_value()) << pasteboard.text()->toStdString();
    EXPECT_TRUE(pasteboard.types().contains(PasteboardType::uriList));
    EXPECT_TRUE(pasteboard.data(PasteboardType::uriList).has_value());
}

}  // namespace
}  // namespace stashwell
