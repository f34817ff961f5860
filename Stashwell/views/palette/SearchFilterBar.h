#pragma once
// The filters the search text applies, as removable pills after the search
// field, and the application an "@" word being typed would complete to.
// Takes no width while there is neither.
#include <QWidget>

namespace stashwell {

class AppCompletionHint;
class AppIcons;
class FilterPill;
class PaletteModel;

class SearchFilterBar : public QWidget {
    Q_OBJECT

public:
    // The pills and the completion show applications' icons from the icons given.
    SearchFilterBar(PaletteModel& model, AppIcons& icons, QWidget* parent = nullptr);

    // The pills shown, in order.
    QList<FilterPill*> pills() const;
    // The completion hint while one is offered, else none.
    AppCompletionHint* completionHint() const;

    // The length of a pill's entering and leaving; 0 shows and removes it at once.
    void setFadeMilliseconds(int milliseconds) { fadeMilliseconds_ = milliseconds; }

private:
    void refresh();

    PaletteModel& model_;
    AppIcons& icons_;
    QList<FilterPill*> pills_;
    AppCompletionHint* completion_;
    int fadeMilliseconds_;
};

}  // namespace stashwell
