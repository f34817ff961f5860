#pragma once
// The palette's search header: the scope's symbol (or the back button
// inside a folder), the search field bound to the model's query, the filter
// pills, the new-saved-item button in the saved scope and the settings
// button, with a drag handle behind the blank parts.
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace stashwell {

class AppIcons;
class PaletteModel;
class Theme;

class PaletteHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int headerHeight = 60;

    // The filter pills show applications' icons from the icons given.
    PaletteHeader(PaletteModel& model, AppIcons& icons, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return field_; }
    // The search field's placeholder for the model's scope and folder.
    static QString prompt(const PaletteModel& model);
    // The scope's symbol and its colour's name in the theme ("secondary" for
    // the plain magnifying glass).
    static QString scopeSymbol(const PaletteModel& model);

    // The filter pills beside the field.
    static QWidget* makeFilterBar(PaletteModel& model, AppIcons& icons, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void showScopeSymbol(const Theme& theme);

    PaletteModel& model_;
    QWidget* dragHandle_;
    QToolButton* back_;
    QLabel* symbol_;
    QLineEdit* field_;
    QToolButton* newSaved_;
    QToolButton* settings_;
    QString drawnSymbol_;  // what the scope symbol shows: name, colour and scale
};

}  // namespace stashwell
