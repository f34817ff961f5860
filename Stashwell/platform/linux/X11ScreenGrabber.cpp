/*
 * Takes a picture of the whole root window and returns it with its geometry in the toolkit's
 * coordinates. grab() asks for the root window's current size, fetches the pixels with X errors
 * trapped, converts them through toImage() and destroys the X image on each path that received
 * one. toImage() copies whole rows when the pixel layouts agree, and otherwise rebuilds each pixel
 * through channel().
 */
#include "platform/linux/X11ScreenGrabber.h"

#include "platform/linux/X11Display.h"

#include <QGuiApplication>
#include <QScreen>

#include <bit>
#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace stashwell {

namespace {

// The bits of one colour channel of a pixel, scaled to 0…255.
int channel(unsigned long pixel, unsigned long mask) {
    // An empty mask has no lowest set bit: the shift would be the full width of the type, which is
    // undefined, and the maximum would be no divisor.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long maximum = mask >> shift;
    // With 5-6-5 colour the green mask 0x07e0 gives shift 5 and maximum 63, so a green of 32
    // becomes 32 * 255 / 63 = 129.
    return int(((pixel & mask) >> shift) * 255 / maximum);
}

QImage toImage(const XImage& source) {
    QImage image(source.width, source.height, QImage::Format_RGB32);
    const bool hostOrder = (source.byte_order == LSBFirst) == (std::endian::native == std::endian::little);
    // Rows are copied one by one because bytes_per_line may include padding that the image's own
    // rows lack.
    if (source.bits_per_pixel == 32 && hostOrder && source.red_mask == 0xff0000 &&
        source.green_mask == 0xff00 && source.blue_mask == 0xff) {
        // The common true-colour layout is already the image's own.
        for (int y = 0; y < source.height; ++y)
            std::memcpy(image.scanLine(y), source.data + qsizetype(y) * source.bytes_per_line,
                        size_t(source.width) * 4);
        return image;
    }
    for (int y = 0; y < source.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < source.width; ++x) {
            // XGetPixel takes care of the source's byte order and pixel size, so this path needs
            // no cases for them.
            const unsigned long pixel = XGetPixel(const_cast<XImage*>(&source), x, y);
            line[x] = qRgb(channel(pixel, source.red_mask), channel(pixel, source.green_mask),
                           channel(pixel, source.blue_mask));
        }
    }
    return image;
}

}  // namespace

X11ScreenGrabber::X11ScreenGrabber() : display_(X11Display::shared()) {}

X11ScreenGrabber::~X11ScreenGrabber() = default;

Result<ScreenGrab> X11ScreenGrabber::grab() {
    if (!display_) return PlatformError{QStringLiteral("no display")};
    Display* display = display_->get();
    XWindowAttributes root{};
    if (!XGetWindowAttributes(display, display_->root(), &root))
        return PlatformError{QStringLiteral("the root window cannot be read")};
    XImage* source = nullptr;
    // The screen can change size after the query above, and a rectangle reaching outside it is a
    // protocol error, which Xlib's default handler answers by ending the program.
    const int error = display_->trapErrors([&] {
        source = XGetImage(display, display_->root(), 0, 0, unsigned(root.width), unsigned(root.height),
                           AllPlanes, ZPixmap);
    });
    if (!source) return PlatformError{QStringLiteral("the display gave no picture of the screen"), error};
    if (source->red_mask == 0 || source->green_mask == 0 || source->blue_mask == 0) {
        XDestroyImage(source);
        return PlatformError{QStringLiteral("the screen's colours are not true colour")};
    }
    ScreenGrab grab{toImage(*source), {}};
    XDestroyImage(source);
    // The toolkit's coordinates are device pixels divided by its scale.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
    // Only the geometry is scaled, the image keeps its device pixels: a 3840x2160 root at scale 2
    // gives a 1920x1080 geometry.
    grab.geometry = QRect(0, 0, qRound(root.width / scale), qRound(root.height / scale));
    return grab;
}

}  // namespace stashwell
