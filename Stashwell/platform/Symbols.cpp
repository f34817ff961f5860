#include "platform/Symbols.h"

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

// The symbols live in a resource of a static library, which the linker would
// drop unless something names it.
static void initSymbolResources() { Q_INIT_RESOURCE(symbols); }

namespace stashwell::symbols {

namespace {

QString pathOf(const QString& name) {
    initSymbolResources();
    return QStringLiteral(":/symbols/%1.svg").arg(name);
}

// Renderers are kept per symbol: parsing the SVG again for every row painted
// would cost more than the painting.
QSvgRenderer* renderer(const QString& name) {
    static QMutex mutex;
    static QHash<QString, QSvgRenderer*> renderers;
    const QMutexLocker lock(&mutex);
    if (QSvgRenderer* known = renderers.value(name)) return known;
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !QFile::exists(pathOf(name))) return nullptr;
    auto* created = new QSvgRenderer(pathOf(name));  // kept for the life of the process
    if (!created->isValid()) {
        delete created;
        return nullptr;
    }
    renderers.insert(name, created);
    return created;
}

// Draws a symbol tinted at whatever size the icon is asked for.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString name, QColor color) : name_(std::move(name)), color_(color) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        symbols::paint(*painter, rect, name_, colorFor(mode));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return QPixmap::fromImage(image(name_, std::max(size.width(), size.height()), colorFor(mode)));
    }
    QIconEngine* clone() const override { return new SymbolIconEngine(name_, color_); }
    // Written into a stream as its symbol and colour, which symbolOf reads.
    QString key() const override { return engineKey(); }
    bool write(QDataStream& out) const override {
        out << name_ << color_;
        return true;
    }
    static QString engineKey() { return QStringLiteral("StashwellSymbol"); }

private:
    // A disabled control's symbol is drawn faint, as its text is.
    QColor colorFor(QIcon::Mode mode) const {
        if (mode != QIcon::Disabled) return color_;
        QColor faint = color_;
        faint.setAlphaF(color_.alphaF() * disabledOpacity);
        return faint;
    }
    static constexpr qreal disabledOpacity = 0.35;

    QString name_;
    QColor color_;
};

}  // namespace

bool exists(const QString& name) { return renderer(name) != nullptr; }

void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color) {
    QSvgRenderer* svg = renderer(name);
    if (!svg || rect.isEmpty()) return;
    // The glyph is drawn alone on a layer, then coloured through its own
    // coverage, so any colour of the file becomes the tint.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (rect.size() * ratio).toSize().expandedTo(QSize(1, 1));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter glyph(&layer);
        glyph.setRenderHint(QPainter::Antialiasing);
        const QSizeF fitted = QSizeF(svg->defaultSize()).scaled(QSizeF(pixels), Qt::KeepAspectRatio);
        svg->render(&glyph, QRectF(QPointF((pixels.width() - fitted.width()) / 2,
                                           (pixels.height() - fitted.height()) / 2),
                                   fitted));
        glyph.setCompositionMode(QPainter::CompositionMode_SourceIn);
        glyph.fillRect(layer.rect(), color);
    }
    layer.setDevicePixelRatio(ratio);
    painter.drawImage(rect.topLeft(), layer);
}

QImage image(const QString& name, int side, const QColor& color) {
    if (!renderer(name) || side <= 0) return {};
    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    paint(painter, QRectF(0, 0, side, side), name, color);
    return result;
}

QIcon icon(const QString& name, const QColor& color) {
    if (!renderer(name)) return {};
    return QIcon(new SymbolIconEngine(name, color));
}

std::optional<IconSymbol> symbolOf(const QIcon& icon) {
    if (icon.isNull()) return std::nullopt;
    // Qt streams an icon as its engine's key and what the engine writes.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << icon;
    }
    QDataStream in(bytes);
    QString key;
    in >> key;
    if (key != SymbolIconEngine::engineKey()) return std::nullopt;
    IconSymbol symbol;
    in >> symbol.name >> symbol.color;
    if (in.status() != QDataStream::Ok) return std::nullopt;
    return symbol;
}

QIcon applicationIcon() {
    initSymbolResources();
    return QIcon(QStringLiteral(":/brand/stashwell.svg"));
}

}  // namespace stashwell::symbols
