#pragma once
// The text a card edits before it is committed (the rename card's name),
// with its own change signal. The card's view draws it and writes what the
// user types; the model fills it when the card opens and reads it to commit.
#include <QObject>
#include <QString>

namespace stashwell {

class CardText : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QString& text() const { return text_; }
    void setText(const QString& text);

signals:
    void textChanged();

private:
    QString text_;
};

}  // namespace stashwell
