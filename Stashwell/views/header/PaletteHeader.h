#pragma once
// The palette's search header: the scope's symbol (or the back button
// inside a folder), the search field bound to the search session's query,
// the filter pills, the new-saved-item button in the saved scope and the
// settings button, with a drag handle behind the blank parts. The buttons
// report what the user asks (closeFolderRequested, newSavedItemRequested,
// settingsRequested); whoever builds the header carries it out, and wires
// the filter bar and the drag handle.
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace stashwell {

class AppIcons;
class SearchFilterBar;
class SearchSession;
class Theme;
class WindowDragHandle;

class PaletteHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int headerHeight = 60;

    // The filter pills show applications' icons from the icons given.
    PaletteHeader(SearchSession& search, AppIcons& icons, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return field_; }
    SearchFilterBar& filterBar() const { return *filterBar_; }
    WindowDragHandle& dragHandle() const { return *dragHandle_; }
    // The search field's placeholder for the session's scope and folder.
    static QString prompt(const SearchSession& search);
    // The scope's symbol and its colour's name in the theme ("secondary" for
    // the plain magnifying glass).
    static QString scopeSymbol(const SearchSession& search);

    // The filter pills beside the field.
    static SearchFilterBar* makeFilterBar(const SearchSession& search, AppIcons& icons, QWidget* parent);

signals:
    // The back button inside a folder.
    void closeFolderRequested();
    void newSavedItemRequested();
    void settingsRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void showScopeSymbol(const Theme& theme);

    SearchSession& search_;
    WindowDragHandle* dragHandle_;
    SearchFilterBar* filterBar_;
    QToolButton* back_;
    QLabel* symbol_;
    QLineEdit* field_;
    QToolButton* newSaved_;
    QToolButton* settings_;
    QString drawnSymbol_;  // what the scope symbol shows: name, colour and scale
};

}  // namespace stashwell
