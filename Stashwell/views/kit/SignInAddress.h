#pragma once
// The address of Google's sign-in page, offered while a sign-in waits for
// a page no browser opened (none is installed, or none would start): what
// happened, the address to read or select, and a button that copies it.
// The calendar tab and the calendar settings page both show it; it shows
// itself only while there is such a page, and follows the calendar service.
#include <QWidget>

class QLabel;
class QLineEdit;

namespace stashwell {

class CalendarService;

class SignInAddress : public QWidget {
    Q_OBJECT

public:
    // `alignment` places the explanation's lines: centred under the tab's
    // centred texts, leading in a settings group.
    SignInAddress(CalendarService& calendar, Qt::Alignment alignment, QWidget* parent = nullptr);

    QLabel* explanation() const { return explanation_; }
    QLineEdit* address() const { return address_; }

signals:
    // Copy Address: the address to put on the clipboard.
    void copyRequested(const QString& text);

private:
    void refresh();

    CalendarService& calendar_;
    QLabel* explanation_;
    QLineEdit* address_;
};

}  // namespace stashwell
