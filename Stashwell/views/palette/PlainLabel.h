#pragma once
// Labels for text that comes from outside (titles, file names, application
// names, recognised text): always shown as typed, never read as rich text.
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace stashwell {

QLabel* plainLabel(QWidget* parent, const QFont& font, const QString& objectName = {});

}  // namespace stashwell
