#pragma once
// Labels for text that comes from outside (titles, file names, application
// names, recognised text): always shown as typed, never read as rich text.
#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace stashwell {

QLabel* plainLabel(QWidget* parent, const QFont& font, const QString& objectName = {});

// A label showing `text` as typed, in `font` and `colour`.
QLabel* textLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& colour,
                  const QString& objectName = {});

// The same, wrapping its words to the width it is given.
QLabel* wrappingLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& colour);

}  // namespace stashwell
