#pragma once
// A key drawn as a key cap (the welcome tour's key rows): the key's name on
// a faint rounded square at least 40 × 40, widened by 8 on each side for a
// name of two or more characters; and a row of such caps and plain labels.
#include <QStringList>
#include <QWidget>

namespace stashwell {

class KeyCap : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumSide = 40;
    static constexpr int widePadding = 8;

    explicit KeyCap(QString key, QWidget* parent = nullptr);

    const QString& key() const { return key_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
};

// One entry of a key row: a key cap, or a plain label (in the secondary
// colour) with room after it when `gapAfter` is set.
struct KeyRowEntry {
    QString text;
    bool isLabel = false;
    int gapAfter = 0;
};

// The caps and labels in a row, spaced 10 apart, read out as one line.
QWidget* makeKeyRow(const QList<KeyRowEntry>& entries, QWidget* parent);

}  // namespace stashwell
