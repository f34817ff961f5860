#pragma once
// The state of a card that filters a list and highlights one entry of it
// (the actions panel, the save picker): its filter text and the highlighted
// position, each with its own change signal. The card's view draws it and
// the model's key handling moves it.
#include <QObject>
#include <QString>

#include <functional>

namespace stashwell {

class CardFilter : public QObject {
    Q_OBJECT

public:
    // `highlightFor` picks the entry a new filter text highlights (the
    // card's own rule); without one it is the first.
    explicit CardFilter(std::function<int()> highlightFor = {}, QObject* parent = nullptr)
        : QObject(parent), highlightFor_(std::move(highlightFor)) {}

    const QString& query() const { return query_; }
    // Every assignment, even of the same text, highlights the entry the
    // card picks for it (the first, unless the card says otherwise).
    void setQuery(const QString& query);
    int index() const { return index_; }
    void setIndex(int index);

signals:
    void queryChanged();
    void indexChanged();

private:
    std::function<int()> highlightFor_;
    QString query_;
    int index_ = 0;
};

}  // namespace stashwell
