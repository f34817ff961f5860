/*
 * Paints one reminder by hand and keeps its rename field in step with the tab. Data enters through
 * setItem, which copies the reminder, passes its done state to the circle and calls refresh;
 * refresh compares the tab's editing id with the row's own to make, drop or update the field.
 * Clicks travel the other way, as ids handed to the tab. A click does not change item_ here: the
 * new state shows once setItem brings it.
 */
#include "views/reminders/ReminderRow.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "palette/RemindersTab.h"
#include "platform/Clock.h"
#include "views/kit/BorderlessField.h"
#include "views/kit/Theme.h"

namespace stashwell {
namespace {

constexpr int sidePadding = 10;
constexpr int spacing = 12;
// Built at the first call instead of at program start, because a QFont needs the application
// object. Measuring and painting share the font, so the widths agree.
const QFont& titleFont() {
    static const QFont font = Theme::font(14);
    return font;
}
const QFont& dueFont() {
    static const QFont font = Theme::font(11);
    return font;
}

}  // namespace

CompletionCircle::CompletionCircle(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void CompletionCircle::setState(bool done, const QColor& tint) {
    // Equal values cost no repaint, which matters because setItem runs for kept rows whenever the
    // list is refreshed.
    if (done_ == done && tint_ == tint) return;
    done_ = done;
    tint_ = tint;
    setAccessibleName(done ? QStringLiteral("Completed. Mark not done") : QStringLiteral("Mark done"));
    update();
}

void CompletionCircle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = Theme::of(*this);
    QColor outline = done_ ? tint_ : theme.secondary();
    if (!done_) outline.setAlphaF(outline.alphaF() * 0.55);
    painter.setPen(QPen(outline, 1.5));
    // The pen is 1.5 wide and centred on its path, so an inset of half of it keeps the whole ring
    // inside the widget. The dot below, inset by 4, is 22 - 8 = 14 across.
    painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    if (done_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint_);
        painter.drawEllipse(QRectF(rect()).adjusted(4, 4, -4, -4));
    }
}

// Limits clicks to the disc of radius 11. The corner (0, 0) gives 121 + 121 = 242, more than 121,
// so a press there is not the button's: it passes to the row, which selects without toggling.
bool CompletionCircle::hitButton(const QPoint& position) const {
    const QPointF centre = QRectF(rect()).center();
    const double dx = position.x() - centre.x();
    const double dy = position.y() - centre.y();
    return dx * dx + dy * dy <= (side / 2.0) * (side / 2.0);
}

ReminderRow::ReminderRow(const RemindersService::Item& item, QColor tint, RemindersTab& tab,
                         const Clock& clock, QWidget* parent)
    : QWidget(parent),
      item_(item),
      tint_(std::move(tint)),
      tab_(tab),
      clock_(clock),
      circle_(new CompletionCircle(this)) {
    setFixedHeight(height);
    setObjectName(QStringLiteral("reminderRow"));
    connect(circle_, &QAbstractButton::clicked, this, &ReminderRow::selectAndToggle);
    // The parameter `tint` has been moved from by now, so the member is passed instead.
    setItem(item, tint_);
}

void ReminderRow::setItem(const RemindersService::Item& item, const QColor& tint) {
    item_ = item;
    tint_ = tint;
    circle_->setState(item.isDone, tint);
    setAccessibleName(item.title.isEmpty() ? QStringLiteral("Untitled") : item.title);
    // refresh compares the tab's editing id with item_.id, so the new item has to be stored before
    // this call.
    refresh();
}

bool ReminderRow::isSelected() const { return tab_.selectedID() == item_.id; }
bool ReminderRow::isEditing() const { return tab_.editingID() == item_.id; }

void ReminderRow::refresh() {
    // The field starts from the tab's text and reports back through textEdited, which setText does
    // not emit, so writing the tab's text into the field cannot loop.
    if (isEditing() && !field_) {
        field_ = new QLineEdit(this);
        field_->setObjectName(QStringLiteral("reminderRenameField"));
        field_->setAccessibleName(QStringLiteral("Reminder title"));
        field_->setPlaceholderText(QStringLiteral("Reminder"));
        styleBorderlessField(*field_, titleFont(), Theme::of(*this));
        field_->setText(tab_.editText());
        connect(field_, &QLineEdit::textEdited, &tab_, &RemindersTab::setEditText);
        connect(field_, &QLineEdit::returnPressed, &tab_, &RemindersTab::commitEdit);
        field_->setGeometry(titleRect());
        field_->show();
        field_->setFocus();
    } else if (!isEditing() && field_) {
        // Return in the field runs commitEdit while the field is still sending its signal, so
        // deletion waits for the event loop. Clearing field_ at once lets paintEvent draw the
        // title again.
        field_->deleteLater();
        field_ = nullptr;
    } else if (field_ && field_->text() != tab_.editText()) {
        // Reached only when the texts differ. While the person types they are already equal, and
        // setting the text anyway would throw the cursor to the end.
        field_->setText(tab_.editText());
    }
    update();
}

QString ReminderRow::dueText(const QDate& date) {
    // The locale's own order of day and abbreviated month, without the year.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // "dd/MM/yyyy" has d at 0 and M at 3, giving "15 Dec"; "M/d/yy" has M first, giving "Dec 15".
    const bool dayFirst = format.indexOf(QLatin1Char('d')) < format.indexOf(QLatin1Char('M'));
    return QLocale().toString(date, dayFirst ? QStringLiteral("d MMM") : QStringLiteral("MMM d"));
}

// Compares moments, not days: a reminder due at 9:00 today is overdue at 9:01. It is worked out at
// each paint, so the red appears with the next repaint after the due moment.
bool ReminderRow::isOverdue() const {
    return item_.dueDate && item_.dueDate->isValid() && !item_.isDone && *item_.dueDate < clock_.now();
}

// Shared by the painted title and the rename field, so both stand in the same place. In a row 320
// wide, left is 10 + 22 + 12 = 44 and right is 310, which leaves 266; a due text 40 wide takes 48
// of that. A very narrow row gives width 0, not a negative one.
QRect ReminderRow::titleRect() const {
    const int left = sidePadding + CompletionCircle::side + spacing;
    int right = width() - sidePadding;
    if (item_.dueDate && item_.dueDate->isValid())
        right -= QFontMetrics(dueFont()).horizontalAdvance(dueText(item_.dueDate->toLocalTime().date())) + 8;
    return QRect(left, 0, std::max(0, right - left), height);
}

void ReminderRow::resizeEvent(QResizeEvent*) {
    circle_->move(sidePadding, (height - CompletionCircle::side) / 2);
    if (field_) field_->setGeometry(titleRect());
}

void ReminderRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = Theme::of(*this);
    if (isSelected()) {
        QPainterPath background;
        background.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(background, theme.primaryAt(0.08));
    }
    if (!field_) {
        painter.setFont(titleFont());
        painter.setPen(item_.isDone ? theme.secondary() : theme.primary());
        const QRect title = titleRect();
        const QString text = item_.title.isEmpty() ? QStringLiteral("Untitled") : item_.title;
        painter.drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(titleFont()).elidedText(text, Qt::ElideRight, title.width()));
    }
    if (item_.dueDate && item_.dueDate->isValid()) {
        painter.setFont(dueFont());
        painter.setPen(isOverdue() ? theme.redText() : theme.secondary());
        painter.drawText(rect().adjusted(0, 0, -sidePadding, 0), Qt::AlignVCenter | Qt::AlignRight,
                         dueText(item_.dueDate->toLocalTime().date()));
    }
}

void ReminderRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) tab_.select(item_.id);
    QWidget::mousePressEvent(event);
}

// The base version would call mousePressEvent and select again; the first press of the pair has
// already selected the row.
void ReminderRow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) tab_.beginEdit(item_.id);
}

void ReminderRow::selectAndToggle() {
    // toggleDone can end in setItem on this very row, which overwrites item_, so both calls work
    // from a copy of the id.
    const QString id = item_.id;
    tab_.select(id);
    tab_.toggleDone(id);
}

// A right click does not select the row, since mousePressEvent answers the left button only. Mark
// Done goes through selectAndToggle and therefore selects as well; Edit and Delete hand the tab
// the id taken as the menu opens.
void ReminderRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const QString id = item_.id;
    QPointer<ReminderRow> self(this);
    menu.addAction(item_.isDone ? QStringLiteral("Mark Not Done") : QStringLiteral("Mark Done"), this,
                   [self] {
                       if (self) self->selectAndToggle();
                   });
    RemindersTab* tab = &tab_;
    menu.addAction(QStringLiteral("Edit"), this, [tab, id] { tab->beginEdit(id); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Delete…"), this, [tab, id] { tab->confirmDelete(id); });
    menu.exec(event->globalPos());
}

}  // namespace stashwell
