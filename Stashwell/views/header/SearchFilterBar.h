#pragma once
// The filters the search text applies, as removable pills after the search
// field, and the application an "@" word being typed would complete to.
// Takes no width while there is neither. A pill's cross asks for its
// filter to go (pillRemoveRequested).
#include <QWidget>

#include "palette/SearchFilterPill.h"

namespace stashwell {

class AppCompletionHint;
class AppIcons;
class FilterPill;
class SearchSession;

class SearchFilterBar : public QWidget {
    Q_OBJECT

public:
    // The pills and the completion show applications' icons from the icons given.
    SearchFilterBar(const SearchSession& search, AppIcons& icons, QWidget* parent = nullptr);

    // The pills shown, in order.
    QList<FilterPill*> pills() const;
    // The completion hint while one is offered, else none.
    AppCompletionHint* completionHint() const;

    // The length of a pill's entering and leaving; 0 shows and removes it at once.
    void setFadeMilliseconds(int milliseconds) { fadeMilliseconds_ = milliseconds; }

signals:
    void pillRemoveRequested(const SearchFilterPill& pill);

private:
    void refresh();

    const SearchSession& search_;
    AppIcons& icons_;
    QList<FilterPill*> pills_;
    AppCompletionHint* completion_;
    int fadeMilliseconds_;
};

}  // namespace stashwell
