#pragma once
// One reminder in the reminders tab: the completion circle, the title (or,
// while it is renamed, a field holding the new title) and the due date.
// Selection and the rename live in the reminders tab, the reminder in the
// reminders service; the row only draws them and hands clicks on.
#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include "services/RemindersService.h"

class QLineEdit;

namespace stashwell {

class Clock;
class RemindersTab;

// The circle that completes or reopens a reminder.
class CompletionCircle : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int side = 22;

    explicit CompletionCircle(QWidget* parent = nullptr);
    void setState(bool done, const QColor& tint);
    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    bool done_ = false;
    QColor tint_;
};

class ReminderRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 36;

    // The clock tells which due dates have passed.
    ReminderRow(const RemindersService::Item& item, QColor tint, RemindersTab& tab, const Clock& clock,
                QWidget* parent = nullptr);

    const RemindersService::Item& item() const { return item_; }
    void setItem(const RemindersService::Item& item, const QColor& tint);
    bool isSelected() const;
    bool isEditing() const;
    // The selection or the rename moved: redraws and shows or drops the field.
    void refresh();
    // The due date as the row shows it ("Dec 15"); red when it has passed
    // while the reminder is open.
    static QString dueText(const QDate& date);
    // The reminder is open and its due moment has passed. A due time that
    // could not be read (an invalid date) is never overdue.
    bool isOverdue() const;

    QSize sizeHint() const override { return {320, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect titleRect() const;
    void selectAndToggle();

    RemindersService::Item item_;
    QColor tint_;
    RemindersTab& tab_;
    const Clock& clock_;
    CompletionCircle* circle_;
    QLineEdit* field_ = nullptr;
};

}  // namespace stashwell
