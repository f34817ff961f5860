#include "views/transform/TablePreview.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "views/kit/ClampedText.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

const QString reviewTooltip = QStringLiteral("Needs review: some fields were guessed or left blank");

// One cell: its row's band behind, a hairline along its bottom edge, and the
// text cut to two lines within the widest cell.
class TableCell : public QLabel {
public:
    TableCell(const QString& text, bool header, QColor band, QWidget* parent)
        : QLabel(parent), full_(text.isEmpty() ? QStringLiteral(" ") : text), band_(band) {
        const Theme& theme = Theme::of(*parent);
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setFont(Theme::font(12, header ? QFont::DemiBold : QFont::Normal));
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setContentsMargins(8, 6, 8, 6);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setMinimumWidth(TablePreview::minCellWidth);
        setMaximumWidth(TablePreview::maxCellWidth);
        QPalette colors = palette();
        colors.setColor(QPalette::WindowText, header ? theme.secondary() : theme.primary());
        setPalette(colors);
        hairline_ = theme.hairline();
        fitWidth(TablePreview::maxCellWidth);
    }

    const QString& fullText() const { return full_; }
    // The width the whole text takes on one line, padding included.
    int naturalWidth() const {
        // Measured as the label lays its text out, so that it fits on one line.
        const QRect unbounded(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const int widest = QFontMetrics(font()).boundingRect(unbounded, Qt::TextWordWrap, full_).width();
        const QMargins padding = contentsMargins();
        return widest + padding.left() + padding.right();
    }
    // Cuts the text to two lines at the column's width.
    void fitWidth(int width) {
        const QMargins padding = contentsMargins();
        setText(
            clampedText(full_, font(), width - padding.left() - padding.right(), TablePreview::maxCellLines));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            if (band_.alpha() > 0) painter.fillRect(rect(), band_);
        }
        QLabel::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(QRectF(0, height() - 1, width(), 1), hairline_);
    }

private:
    QString full_;
    QColor band_;
    QColor hairline_;
};

}  // namespace

std::vector<int> TablePreview::visibleColumns(const Table& table) {
    std::vector<int> columns;
    if (table.empty()) return columns;
    const int width = int(table.front().size());
    for (int column = 0; column < width; ++column) {
        bool filled = column < 2;
        for (std::size_t row = 1; !filled && row < table.size(); ++row)
            filled = column < int(table[row].size()) && !table[row][column].empty();
        if (filled) columns.push_back(column);
    }
    return columns;
}

TablePreview::TablePreview(const Table& table, const std::set<int>& uncertainRows, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    OverlayScrollBars::apply(*this);
    // The panel shows through: neither the area nor its viewport fills.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setTable(table, uncertainRows);
}

void TablePreview::setTable(const Table& table, const std::set<int>& uncertainRows) {
    const Theme& theme = Theme::of(*this);
    delete takeWidget();
    // Inside the viewport from the start, so that its cells take the
    // panel's appearance as they are built.
    grid_ = new QWidget(viewport());
    auto* outer = new QVBoxLayout(grid_);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(0);
    layout_ = new QGridLayout;
    layout_->setSpacing(0);
    layout_->setSizeConstraint(QLayout::SetMinimumSize);
    outer->addLayout(layout_);
    outer->addStretch(1);

    columns_ = visibleColumns(table);
    rowCount_ = int(table.size());
    QColor uncertain = theme.orange();
    uncertain.setAlphaF(0.12);
    for (int row = 0; row < rowCount_; ++row) {
        const bool header = row == 0;
        const bool review = !header && uncertainRows.contains(row - 1);
        const QColor band = header ? theme.fieldFill() : review ? uncertain : QColor(Qt::transparent);
        for (int shown = 0; shown < int(columns_.size()); ++shown) {
            const int column = columns_[std::size_t(shown)];
            const auto& fields = table[std::size_t(row)];
            const QString text =
                column < int(fields.size()) ? QString::fromStdString(fields[std::size_t(column)]) : QString();
            auto* label = new TableCell(text, header, band, grid_);
            if (review) label->setToolTip(reviewTooltip);
            layout_->addWidget(label, row, shown);
        }
    }
    // A column is as wide as its widest text, within the cells' bounds, so
    // that short texts keep to one line and only long ones wrap.
    for (int shown = 0; shown < int(columns_.size()); ++shown) {
        int natural = 0;
        for (int row = 0; row < rowCount_; ++row)
            natural = std::max(natural, static_cast<TableCell*>(cell(row, shown))->naturalWidth());
        const int width = std::clamp(natural, minCellWidth, maxCellWidth);
        layout_->setColumnMinimumWidth(shown, width);
        for (int row = 0; row < rowCount_; ++row) static_cast<TableCell*>(cell(row, shown))->fitWidth(width);
    }
    // The grid keeps to the top left of a larger viewport.
    layout_->setColumnStretch(int(columns_.size()), 1);
    setWidget(grid_);
    // Set after setWidget, which turns the filling on: the panel shows through.
    grid_->setAutoFillBackground(false);
}

QLabel* TablePreview::cell(int row, int column) const {
    if (!layout_ || row < 0 || row >= rowCount_ || column < 0 || column >= columnCount()) return nullptr;
    QLayoutItem* item = layout_->itemAtPosition(row, column);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

}  // namespace stashwell
