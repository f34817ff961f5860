#pragma once
// The palette's content in the reminders scope: the open count and the list
// (with a menu to choose another), the reminders of that list, an entry row
// that adds the text typed in the search field, and the last error. Before
// Stashwell may read the reminders it shows what connecting does instead.
// It holds no state: everything comes from the reminders tab (selection,
// rename), the search (the typed text) and the reminders service.
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace stashwell {

class ReminderRow;
class RemindersEntryRow;
class RemindersService;
class Clock;
class RemindersTab;
class SearchSession;

class RemindersView : public QWidget {
    Q_OBJECT

public:
    // The clock tells which due dates have passed.
    RemindersView(RemindersTab& tab, RemindersService& reminders, const SearchSession& search,
                  const Clock& clock, QWidget* parent = nullptr);

    // What tests read.
    QString countShown() const;
    QString listTitleShown() const;
    const std::vector<ReminderRow*>& rows() const { return rows_; }
    RemindersEntryRow* entryRow() const { return entry_; }
    QString errorShown() const;
    QString noticeShown() const;
    bool showsPrompt() const;

signals:
    // Access just came: what the person types next is a new reminder, so
    // the search field (the entry line) should take the focus.
    void entryFocusRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor tint() const;
    void showAccess();
    void rebuildRows();
    void refreshHeader();
    void refreshSelection();
    void refreshError();
    void refreshNotices();
    QWidget* makePrompt();
    QWidget* makeContent();

    RemindersTab& tab_;
    RemindersService& reminders_;
    const SearchSession& search_;
    const Clock& clock_;
    QStackedLayout* stack_ = nullptr;
    QWidget* prompt_ = nullptr;
    QLabel* promptTitle_ = nullptr;
    QLabel* promptMessage_ = nullptr;
    QPushButton* promptButton_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* listTitle_ = nullptr;
    QToolButton* listMenu_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    std::vector<ReminderRow*> rows_;
    RemindersEntryRow* entry_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* notice_ = nullptr;
};

}  // namespace stashwell
