#pragma once
// Rendered pictures compared with pictures kept beside the tests, in
// tests/markup/golden. STASHWELL_UPDATE_GOLDEN=1 writes them anew (look at
// them before committing).
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace stashwell::markuptest {

inline QString goldenPath(const QString& name) {
    return QStringLiteral(STASHWELL_SOURCE_DIR "/tests/markup/golden/") + name + QStringLiteral(".png");
}

// The largest difference of one channel between two pictures; -1 when their
// sizes differ.
inline int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            largest = std::max(
                {largest, std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                 std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
        }
    }
    return largest;
}

inline void expectGolden(const QImage& rendered, const QString& name, int tolerance) {
    ASSERT_FALSE(rendered.isNull());
    if (qEnvironmentVariableIsSet("STASHWELL_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(goldenPath(name)).path());
        ASSERT_TRUE(rendered.save(goldenPath(name), "PNG"));
        return;
    }
    const QImage golden(goldenPath(name));
    ASSERT_FALSE(golden.isNull()) << "no golden picture " << name.toStdString();
    const int difference = largestDifference(rendered, golden);
    EXPECT_GE(difference, 0) << name.toStdString() << ": the sizes differ";
    EXPECT_LE(difference, tolerance) << name.toStdString();
}

}  // namespace stashwell::markuptest
