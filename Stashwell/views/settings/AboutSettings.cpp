#include "views/settings/AboutSettings.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "palette/PaletteUpdates.h"
#include "views/kit/BrandMark.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

QString AboutSettings::versionLine(const std::optional<QString>& shortVersion,
                                   const std::optional<QString>& build) {
    const QString missing = QStringLiteral("–");
    return QStringLiteral("Version %1 (%2)").arg(shortVersion.value_or(missing), build.value_or(missing));
}

AboutSettings::AboutSettings(const SettingsServices& services, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("aboutSettings"));
    const Theme& theme = Theme::of(*this);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(new BrandMark(64, this), 0, Qt::AlignHCenter);
    const auto text = [this, column](const QString& words, const QFont& font, const QColor& color) {
        auto* label = new QLabel(words, this);
        label->setTextFormat(Qt::PlainText);
        label->setFont(font);
        label->setAlignment(Qt::AlignHCenter);
        if (color.isValid()) setTextColor(*label, color);
        column->addWidget(label, 0, Qt::AlignHCenter);
        return label;
    };
    text(QStringLiteral("Stashwell"), Theme::font(22, QFont::DemiBold), QColor());
    text(QStringLiteral("Everything you copy, ready when you need it."), Theme::font(13), theme.secondary());
    version_ = text(versionLine(services.shortVersion, services.buildVersion), Theme::captionFont(),
                    theme.tertiary());
    version_->setObjectName(QStringLiteral("version"));
    if (PaletteUpdates* updates = services.updates; updates && updates->canCheckForUpdates()) {
        column->addSpacing(6);
        check_ = new QPushButton(QStringLiteral("Check for Updates…"), this);
        check_->setAccessibleName(QStringLiteral("Check for updates"));
        connect(check_, &QPushButton::clicked, this, [updates] { updates->checkForUpdates(); });
        column->addWidget(check_, 0, Qt::AlignHCenter);
        text(QStringLiteral("Updates come through your package manager."), Theme::captionFont(),
             theme.secondary());
    }
    column->addStretch(1);
}

}  // namespace stashwell
