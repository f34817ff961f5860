#include "views/kit/SignInAddress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calendar/CalendarService.h"
#include "views/kit/BorderedButtonStyle.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

SignInAddress::SignInAddress(CalendarService& calendar, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), calendar_(calendar) {
    setObjectName(QStringLiteral("signInAddress"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // A row of its own at the full width, so the wrapped lines get the
    // height they need.
    explanation_ = plainLabel(this, Theme::font(13), QStringLiteral("signInAddressExplanation"));
    explanation_->setText(
        QStringLiteral("Stashwell couldn't open your browser. Open this address in a "
                       "browser on this computer to finish signing in:"));
    explanation_->setWordWrap(true);
    explanation_->setAlignment(alignment | Qt::AlignTop);
    setTextColor(*explanation_, Theme::of(*this).secondary());
    column->addWidget(explanation_);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("signInPage"));
    address_->setReadOnly(true);
    address_->setAccessibleName(QStringLiteral("Sign-in address"));
    row->addWidget(address_, 1);
    auto* copy = new QPushButton(QStringLiteral("Copy Address"), this);
    copy->setAccessibleName(copy->text());
    copy->setFont(Theme::font(13));
    applyBorderedButtonStyle(*copy);
    connect(copy, &QPushButton::clicked, this, [this] { emit copyRequested(address_->text()); });
    row->addWidget(copy);
    column->addLayout(row);

    connect(&calendar_, &CalendarService::isSigningInChanged, this, &SignInAddress::refresh);
    connect(&calendar_, &CalendarService::unopenedSignInPageChanged, this, &SignInAddress::refresh);
    refresh();
}

void SignInAddress::refresh() {
    const std::optional<QUrl>& page = calendar_.unopenedSignInPage();
    address_->setText(page ? page->toString(QUrl::FullyEncoded) : QString());
    address_->setCursorPosition(0);
    setVisible(calendar_.isSigningIn() && page.has_value());
}

}  // namespace stashwell
