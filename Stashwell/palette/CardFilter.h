#pragma once
// The state of a card that filters a list and highlights one entry of it
// (the actions panel, the save picker): its filter text and the highlighted
// position, each with its own change signal. The card's view draws it and
// the model's key handling moves it.
#include <QObject>
#include <QString>

namespace stashwell {

class CardFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QString& query() const { return query_; }
    // Every assignment, even of the same text, highlights the first entry.
    void setQuery(const QString& query);
    int index() const { return index_; }
    void setIndex(int index);

signals:
    void queryChanged();
    void indexChanged();

private:
    QString query_;
    int index_ = 0;
};

}  // namespace stashwell
