#pragma once
// What fills the list when the palette has no rows: why it is empty (no
// match for the search, an empty folder, nothing yet in the scope) and how
// to fill it, with a button for the first step in two scopes ("Import
// Screenshots" in the screenshots scope while import is off, "Add Item" in
// the saved scope). The buttons report what the user asks
// (importRequested, addItemRequested); whoever builds the view carries it out.
#include <QWidget>

class QLabel;
class QPushButton;

namespace stashwell {

class Preferences;
class SearchSession;

class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    // What the view shows for a state of the search.
    struct Content {
        QString symbol;
        // The icon is yellow in the saved scope, whatever the query.
        bool yellowIcon = false;
        QString title;
        QString hint;
        bool showsImport = false;
        bool showsAddItem = false;
        bool operator==(const Content&) const = default;
    };

    static constexpr int iconSide = 34;
    static constexpr int hintWidth = 270;

    // Draws the search session and whether screenshot import is on.
    EmptyStateView(const SearchSession& search, Preferences& preferences, QWidget* parent = nullptr);

    // `keysHeard`: whether the keys that open Stashwell work on this display.
    static Content content(const SearchSession& search, const Preferences& preferences,
                           bool keysHeard = true);

    // Whether the keys that open Stashwell work here; the hint names them
    // only where they do.
    void setKeysHeard(bool heard);

    QLabel& icon() const { return *icon_; }
    QLabel& title() const { return *title_; }
    QLabel& hint() const { return *hint_; }
    QPushButton& importButton() const { return *import_; }
    QPushButton& addItemButton() const { return *addItem_; }

signals:
    // "Import Screenshots": turn screenshot import on.
    void importRequested();
    // "Add Item": start a new saved item.
    void addItemRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    const SearchSession& search_;
    Preferences& preferences_;
    bool keysHeard_ = true;
    QLabel* icon_;
    QLabel* title_;
    QLabel* hint_;
    QWidget* importRow_;
    QPushButton* import_;
    QWidget* addItemRow_;
    QPushButton* addItem_;
};

}  // namespace stashwell
