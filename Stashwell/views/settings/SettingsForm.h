#pragma once
// The grouped form the settings pages are made of: a scrolling column of
// sections, each a header above a rounded box of rows and an optional
// caption below it, plus the bound controls the rows hold. A bound control
// writes its setting when the user changes it and follows the setting when
// anything else changes it.
#include <QFrame>
#include <QHash>
#include <QList>
#include <QPair>
#include <QScrollArea>

#include "foundation/PreferenceKeys.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace stashwell {

class Preferences;

// The rounded box of one section's rows.
class SettingsGroup : public QFrame {
    Q_OBJECT

public:
    explicit SettingsGroup(QWidget* parent = nullptr);
    // Adds a row, with a hairline above it after the first; the hairline
    // shows while the row does.
    void addRow(QWidget* row);
    void addRow(QLayout* row);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* rows_;
    QHash<QObject*, QWidget*> rules_;  // a row's hairline above it
};

class SettingsForm : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsForm(const QString& objectName, QWidget* parent = nullptr);

    // A new section at the bottom; an empty header or footer is left out.
    SettingsGroup* addSection(const QString& header, const QString& footer = {});
    QWidget* content() const { return content_; }

private:
    QWidget* content_;
    QVBoxLayout* sections_;
};

// A caption in the secondary style that wraps.
QLabel* settingsCaption(const QString& text, QWidget* parent);
// A toggle and its caption, one above the other.
QWidget* withCaption(QWidget* control, const QString& caption, QWidget* parent);
QWidget* withCaption(QWidget* control, QLabel* caption, QWidget* parent);
// A label at the left and the value at the right.
QWidget* labelledRow(const QString& label, QWidget* value, QWidget* parent);
// A label over a caption at the left and the value at the right.
QWidget* labelledRow(QWidget* label, QWidget* value, QWidget* parent);

QCheckBox* boundToggle(Preferences& preferences, const Setting<bool>& setting, const QString& text,
                       QWidget* parent);
// A pop-up menu of labelled values; a stored value among none of them
// selects nothing, and stays until the user chooses.
QComboBox* boundChoice(Preferences& preferences, const Setting<qint64>& setting,
                       const QList<QPair<QString, qint64>>& options, const QString& accessibleName,
                       QWidget* parent);

}  // namespace stashwell
