#include "platform/Symbols.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>

namespace stashwell {
namespace {

TEST(SymbolsTest, EveryListedSymbolDrawsInTheColourAskedFor) {
    QFile table(QStringLiteral(STASHWELL_SOURCE_DIR "/Stashwell/resources/symbols/symbols.txt"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    int listed = 0;
    for (const QByteArray& line : table.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QString name = QString::fromUtf8(line).split(QRegularExpression("\\s+")).front();
        ++listed;
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(symbols::exists(name));
        const QImage drawn = symbols::image(name, 24, QColor(255, 0, 0));
        ASSERT_EQ(drawn.size(), QSize(24, 24));
        bool inked = false;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                if (pixel.alpha() < 200) continue;
                inked = true;
                EXPECT_EQ(pixel.rgb() & 0xffffff, 0xff0000u) << x << "," << y;
            }
        }
        EXPECT_TRUE(inked);
    }
    EXPECT_GT(listed, 50);
}

TEST(SymbolsTest, ADisabledIconIsDrawnFaint) {
    const QIcon icon = symbols::icon(QStringLiteral("arrow.uturn.backward"), QColor(0, 0, 0));
    const auto strongestInk = [&](QIcon::Mode mode) {
        const QImage drawn = icon.pixmap(QSize(24, 24), 1.0, mode).toImage();
        int strongest = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                strongest = std::max(strongest, drawn.pixelColor(x, y).alpha());
        return strongest;
    };
    EXPECT_GT(strongestInk(QIcon::Normal), 200);
    EXPECT_LT(strongestInk(QIcon::Disabled), 120);
    EXPECT_GT(strongestInk(QIcon::Disabled), 0);
}

TEST(SymbolsTest, UnknownNamesDrawNothing) {
    for (const char* name : {"no.such.symbol", "", "../symbols/list.clipboard", "list.clipboard/"}) {
        EXPECT_FALSE(symbols::exists(name)) << name;
        EXPECT_TRUE(symbols::image(name, 16, Qt::black).isNull());
        EXPECT_TRUE(symbols::icon(name, Qt::black).isNull());
    }
    QImage canvas(16, 16, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    symbols::paint(painter, QRectF(0, 0, 16, 16), "no.such.symbol", Qt::black);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(8, 8).alpha(), 0);
}

}  // namespace
}  // namespace stashwell
