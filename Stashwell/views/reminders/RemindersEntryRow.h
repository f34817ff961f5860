#pragma once
// The last row of the reminders tab: the text typed in the search field,
// ready to be added with Return, or "New Reminder" when nothing is typed.
#include <QAbstractButton>
#include <QColor>

namespace stashwell {

class RemindersEntryRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int height = 36;

    explicit RemindersEntryRow(QWidget* parent = nullptr);
    // `typed` is the text as it would be added; empty when nothing would be.
    void setState(const QString& typed, const QColor& tint);
    const QString& typed() const { return typed_; }

    QSize sizeHint() const override { return {320, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString typed_;
    QColor tint_;
};

}  // namespace stashwell
