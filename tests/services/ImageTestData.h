#pragma once
// Image bytes for the capture tests.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

namespace stashwell::testimage {

inline QByteArray encoded(int width, int height, const char* format, QColor colour = Qt::darkGreen) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A PNG whose header claims the size but that holds no pixels: enough for
// anything that reads the size without decoding.
inline QByteArray pngHeader(quint32 width, quint32 height) {
    const auto crc32 = [](const QByteArray& data) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : data) {
            crc ^= quint8(byte);
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return crc ^ 0xFFFFFFFFu;
    };
    QByteArray ihdr("IHDR");
    char size[8];
    qToBigEndian(width, size);
    qToBigEndian(height, size + 4);
    ihdr.append(size, 8);
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&](const QByteArray& typeAndData) {
        char length[4], crc[4];
        qToBigEndian(quint32(typeAndData.size() - 4), length);
        qToBigEndian(crc32(typeAndData), crc);
        png.append(length, 4).append(typeAndData).append(crc, 4);
    };
    chunk(ihdr);
    chunk(QByteArray("IDAT"));
    chunk(QByteArray("IEND"));
    return png;
}

}  // namespace stashwell::testimage
