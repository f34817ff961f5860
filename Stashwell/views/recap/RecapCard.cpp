#include "views/recap/RecapCard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "palette/RecapState.h"
#include "platform/Symbols.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"
#include "views/recap/RecapItemRow.h"
#include "views/recap/RecapStatLabel.h"

namespace stashwell {

namespace {

QLabel* symbolLabel(const QString& symbol, double side, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    const qreal ratio = label->devicePixelRatioF();
    QImage image = symbols::image(symbol, qRound(side * ratio), color);
    image.setDevicePixelRatio(ratio);
    label->setPixmap(QPixmap::fromImage(image));
    label->setFixedSize(qRound(side), qRound(side));
    label->setAccessibleName(QString());  // decorative: the text beside it says it
    return label;
}

}  // namespace

RecapCard::RecapCard(RecapState& recap, AppIcons& icons, QWidget* parent)
    : OverlayCard(cardWidth, parent), recap_(recap), icons_(icons) {
    setObjectName(QStringLiteral("recapCard"));
    setAccessibleName(QStringLiteral("Weekly recap"));
    connect(&recap, &RecapState::recapChanged, this, &RecapCard::rebuild);
    // The card covers the palette's toast, so it says so itself.
    connect(&recap, &RecapState::saveFailed, this, &RecapCard::showSaveFailure);
    rebuild();
}

QString RecapCard::durationShown() const { return duration_ ? duration_->text() : QString(); }

QString RecapCard::statsShown() const { return stats_ && !stats_->isHidden() ? stats_->text() : QString(); }

QString RecapCard::footnoteShown() const { return footnote_ ? footnote_->text() : QString(); }

void RecapCard::showSaveFailure(const QString& message) {
    if (!footnote_) return;
    footnote_->setText(message);
    setTextColor(*footnote_, Theme::of(*this).redText());
}

void RecapCard::changeEvent(QEvent* event) {
    OverlayCard::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) rebuild();
}

void RecapCard::rebuild() {
    // The old content may hold the button whose click brought the change.
    if (QWidget* old = content()) old->hide();
    duration_ = nullptr;
    stats_ = nullptr;
    footnote_ = nullptr;
    setContent(makeContent());
}

QWidget* RecapCard::makeContent() {
    auto* content = new QWidget;
    if (!recap_.recap()) return content;
    const WeeklyRecap& recap = *recap_.recap();
    const Theme& theme = Theme::of(*this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->addWidget(
        textLabel(content, QStringLiteral("Your week"), Theme::font(16, QFont::DemiBold), theme.primary()), 0,
        Qt::AlignBottom);
    header->addWidget(textLabel(content, QStringLiteral("Last 7 days"), Theme::font(12), theme.secondary()),
                      0, Qt::AlignBottom);
    header->addStretch(1);
    column->addLayout(header);
    column->addWidget(makeTimeBlock(theme));

    if (!recap.mostUsed.empty()) {
        QWidget* section = makeSection(QStringLiteral("Most used"), theme);
        for (const WeeklyRecap::UsedItem& used : recap.mostUsed) {
            QLabel* uses = textLabel(nullptr, QStringLiteral("×") + QString::number(used.uses),
                                     Theme::font(12, QFont::DemiBold), theme.secondary());
            section->layout()->addWidget(new RecapItemRow(used, std::nullopt, uses, icons_, theme, section));
        }
        column->addWidget(section);
    }
    if (!recap.suggestions.empty()) {
        QWidget* section = makeSection(QStringLiteral("Worth saving"), theme);
        for (const WeeklyRecap::UsedItem& used : recap.suggestions) {
            auto* trailing = new QWidget;
            auto* controls = new QHBoxLayout(trailing);
            controls->setContentsMargins(0, 0, 0, 0);
            controls->setSpacing(6);
            if (recap.savedIDs.contains(used.id())) {
                controls->addWidget(
                    symbolLabel(QStringLiteral("checkmark"), 11.5, theme.greenText(), trailing));
                QLabel* saved = textLabel(trailing, QStringLiteral("Saved"),
                                          Theme::font(11.5, QFont::DemiBold), theme.greenText());
                saved->setObjectName(QStringLiteral("recapSaved"));
                controls->addWidget(saved);
            } else {
                auto* save = new QPushButton(QStringLiteral("Save"), trailing);
                save->setObjectName(QStringLiteral("recapSave"));
                save->setFont(Theme::font(11));
                save->setAutoDefault(false);
                save->setToolTip(QStringLiteral("Add to Saved so it's one keystroke away"));
                save->setAccessibleName(QStringLiteral("Save"));
                connect(save, &QPushButton::clicked, this, [this, used] { recap_.saveSuggestion(used); });
                controls->addWidget(save);
                auto* dismiss = new QPushButton(trailing);
                dismiss->setObjectName(QStringLiteral("recapDismissSuggestion"));
                applyAdaptiveButtonStyle(*dismiss);
                dismiss->setIcon(symbols::icon(QStringLiteral("xmark"), theme.secondary()));
                dismiss->setIconSize(QSize(9, 9));
                dismiss->setFixedSize(16, 16);
                dismiss->setToolTip(QStringLiteral("Don't suggest this again"));
                dismiss->setAccessibleName(QStringLiteral("Don't suggest this again"));
                const QString id = QString::fromStdString(used.id());
                connect(dismiss, &QPushButton::clicked, this, [this, id] { recap_.dismissSuggestion(id); });
                controls->addWidget(dismiss);
            }
            const QString subtitle =
                QStringLiteral("Used ") + QString::number(used.uses) + QStringLiteral(" times");
            section->layout()->addWidget(new RecapItemRow(used, subtitle, trailing, icons_, theme, section));
        }
        column->addWidget(section);
    }
    column->addWidget(makeFooter(theme));
    return content;
}

QWidget* RecapCard::makeTimeBlock(const Theme& theme) {
    const WeeklyRecap& recap = *recap_.recap();
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(symbolLabel(QStringLiteral("bolt.fill"), 18, theme.green(), block), 0, Qt::AlignVCenter);
    duration_ = textLabel(block, durationText(recap.seconds).value_or(QStringLiteral("Under a minute")),
                          Theme::font(30, QFont::Bold), theme.primary());
    row->addWidget(duration_, 0, Qt::AlignBottom);
    QLabel* saved = textLabel(block, QStringLiteral("saved"), Theme::font(14), theme.secondary());
    row->addWidget(saved, 0, Qt::AlignBottom);
    row->addStretch(1);
    column->addLayout(row);
    stats_ = textLabel(block, recapStatsLine(recap.counts), Theme::font(12), theme.secondary());
    stats_->setWordWrap(true);
    stats_->setVisible(!stats_->text().isEmpty());
    column->addWidget(stats_);
    // One element for assistive tools.
    QString spoken = duration_->text() + QStringLiteral(" saved");
    if (!stats_->text().isEmpty()) spoken += QStringLiteral(". ") + stats_->text();
    block->setAccessibleName(spoken);
    for (QLabel* label : block->findChildren<QLabel*>()) label->setAccessibleName(QString());
    return block;
}

QWidget* RecapCard::makeSection(const QString& title, const Theme& theme) {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* header = textLabel(section, title, Theme::font(11, QFont::DemiBold), theme.secondary());
    header->setAccessibleName(title);
    column->addWidget(header);
    return section;
}

QWidget* RecapCard::makeFooter(const Theme& theme) {
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    footnote_ =
        textLabel(footer, QStringLiteral("A new recap every Monday."), Theme::font(11), theme.tertiary());
    row->addWidget(footnote_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("Done"), footer);
    done->setObjectName(QStringLiteral("recapDone"));
    done->setFont(Theme::font(13));
    // Return reaches the palette's keys, which close the recap the same way.
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, [this] { recap_.close(); });
    row->addWidget(done, 0, Qt::AlignVCenter);
    return footer;
}

}  // namespace stashwell
