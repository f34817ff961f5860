/*
 * Builds one fixed set of widgets for a saved item and then only refills and shows or hides them.
 * Items arrive either from the search session's detail row, followed by signal, or from setSaved,
 * which ends that following for good; both paths end in display(). The password takes a path of
 * its own: the card says which credential is revealed and supplies the secret, and updateReveal()
 * puts it into the label or restores the bullets. The secret is dropped from the label whenever
 * the item changes, the reveal ends or the widget is destroyed.
 */
#include "views/detail/SavedItemDetail.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "palette/PaletteText.h"
#include "palette/SavedItemCard.h"
#include "palette/SearchSession.h"
#include "platform/Clock.h"
#include "platform/Symbols.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/HairlineRule.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/SavedKindStyle.h"
#include "views/kit/SymbolTile.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

using marrowdeck::SavedKind;

namespace {

// The rounded, faintly filled box of the credential and the value.
class RoundedBox : public QWidget {
public:
    explicit RoundedBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, Theme::of(*this).fieldFill());
    }
};

QString text(const std::string& value) { return QString::fromStdString(value); }

// The credential box's rows: a caption 80 pt wide, then the content.
QHBoxLayout* credentialRow(const QString& captionText, QWidget* parent, const Theme& theme) {
    // The row has no parent yet; the caller must hand it to a layout with addLayout, which takes
    // ownership.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 9, 0, 9);
    auto* caption = plainLabel(parent, Theme::font(13));
    caption->setText(captionText);
    // The fixed width makes the username and the password start at the same x, whatever their
    // captions measure.
    caption->setFixedWidth(80);
    setTextColor(*caption, theme.secondary());
    row->addWidget(caption);
    return row;
}

}  // namespace

const QString SavedItemDetail::hiddenPassword = QString(10, QChar(0x2022));
const QString SavedItemDetail::missingPassword = QStringLiteral("Not found in your keyring");

std::optional<QString> SavedItemDetail::usedText(std::int64_t useCount) {
    // No text for a count of zero or less: display() then hides the "Used" caption along with the
    // value. A count of 1 reads "Once", 2 reads "2 times".
    if (useCount <= 0) return std::nullopt;
    if (useCount == 1) return QStringLiteral("Once");
    return QString::number(useCount) + QStringLiteral(" times");
}

SavedItemDetail::SavedItemDetail(const SearchSession& search, SavedItemCard& card, const Clock& clock,
                                 QWidget* parent)
    : QWidget(parent), search_(search), card_(card), clock_(clock) {
    // The widgets must exist before the first followDetailRow(), whose display() writes into them,
    // and before a signal of the card or the session can arrive.
    build();
    connect(&card_, &SavedItemCard::revealedCredentialIDChanged, this, &SavedItemDetail::updateReveal);
    connect(&card_, &SavedItemCard::revealedSecretChanged, this, &SavedItemDetail::updateReveal);
    connect(&search_, &SearchSession::detailIDChanged, this, &SavedItemDetail::followDetailRow);
    connect(&search_, &SearchSession::rowsChanged, this, &SavedItemDetail::followDetailRow);
    followDetailRow();
}

// The label is a child and is still alive here; Qt deletes the children later, in the base class's
// destructor.
SavedItemDetail::~SavedItemDetail() { forgetSecret(); }

void SavedItemDetail::setSaved(const marrowdeck::SavedItem& saved) {
    // Nothing sets this back, so from here on changes of the session's detail row are ignored. It
    // is set before display() so that the pinned item stays.
    pinned_ = true;
    display(saved);
}

void SavedItemDetail::followDetailRow() {
    if (pinned_) return;
    const std::optional<PaletteRow> row = search_.detailRow();
    // A missing row and a row that holds no saved item both end as an empty optional, which hides
    // the content. As rowsChanged leads here too, an item edited under the same id is drawn again
    // with its new fields.
    display(row && row->saved() ? std::optional(*row->saved()) : std::nullopt);
}

void SavedItemDetail::build() {
    const Theme& theme = Theme::of(*this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Holds everything the pane shows, so that display() can blank the pane by hiding one widget.
    // The parts below are created with this pane as their parent, but adding them to the column's
    // layouts moves them under content_.
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    outer->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    tile_ = new SymbolTile(savedkind::symbol(SavedKind::snippet), theme.indigo(), 44, false, this);
    header->addWidget(tile_);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    title_ = plainLabel(this, Theme::font(17, QFont::DemiBold), QStringLiteral("title"));
    title_->setWordWrap(true);
    // At most two lines.
    title_->setMaximumHeight(2 * QFontMetrics(title_->font()).lineSpacing());
    title_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    kindTitle_ = plainLabel(this, Theme::font(12), QStringLiteral("kindTitle"));
    setTextColor(*kindTitle_, theme.secondary());
    titles->addWidget(title_);
    titles->addWidget(kindTitle_);
    header->addLayout(titles, 1);
    column->addLayout(header);

    // The credential: username, a line, the password and its reveal button.
    credentialBox_ = new RoundedBox(this);
    credentialBox_->setObjectName(QStringLiteral("credentialBox"));
    auto* box = new QVBoxLayout(credentialBox_);
    box->setContentsMargins(12, 0, 12, 0);
    box->setSpacing(0);
    auto* usernameRow = credentialRow(QStringLiteral("Username"), credentialBox_, theme);
    username_ = plainLabel(credentialBox_, Theme::font(13), QStringLiteral("username"));
    username_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    usernameRow->addWidget(username_);
    usernameRow->addStretch();
    box->addLayout(usernameRow);
    box->addWidget(new HairlineRule(credentialBox_));
    auto* passwordRow = credentialRow(QStringLiteral("Password"), credentialBox_, theme);
    password_ = plainLabel(credentialBox_, Theme::monospacedFont(13), QStringLiteral("password"));
    // Never selectable, revealed or not: a selection would land on PRIMARY.
    password_->setTextInteractionFlags(Qt::NoTextInteraction);
    reveal_ = new QToolButton(credentialBox_);
    reveal_->setObjectName(QStringLiteral("reveal"));
    applyAdaptiveButtonStyle(*reveal_);
    reveal_->setToolTip(QStringLiteral("Show for 10 seconds"));
    reveal_->setIconSize(QSize(14, 14));
    // The click only asks the card to toggle. The label and the icon change in updateReveal(),
    // when the card's signals arrive, so the card stays the one place that knows what is revealed.
    connect(reveal_, &QToolButton::clicked, this, [this] {
        if (saved_) card_.toggleReveal(text(saved_->id));
    });
    passwordRow->addWidget(password_);
    passwordRow->addStretch();
    passwordRow->addWidget(reveal_);
    box->addLayout(passwordRow);
    column->addWidget(credentialBox_);

    keyringNote_ = new QWidget(this);
    keyringNote_->setObjectName(QStringLiteral("keyringNote"));
    auto* note = new QHBoxLayout(keyringNote_);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(6);
    auto* lock = new QLabel(keyringNote_);
    lock->setPixmap(symbols::icon(QStringLiteral("lock.fill"), theme.secondary()).pixmap(11, 11));
    auto* noteText = plainLabel(keyringNote_, Theme::font(11));
    noteText->setText(
        QStringLiteral("Stored in your keyring. Pasting marks it as secret, and the clipboard is cleared "
                       "after 60 seconds."));
    noteText->setWordWrap(true);
    setTextColor(*noteText, theme.secondary());
    note->addWidget(lock, 0, Qt::AlignTop);
    note->addWidget(noteText, 1);
    column->addWidget(keyringNote_);

    // The value: plain text (links are not live), scrolling when long.
    valueBox_ = new RoundedBox(this);
    valueBox_->setObjectName(QStringLiteral("valueBox"));
    auto* valueLayout = new QVBoxLayout(valueBox_);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(valueBox_);
    scroll->setFrameShape(QFrame::NoFrame);
    // The label takes the viewport's width, so its text wraps there and grows downwards; that is
    // why the horizontal bar can be off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OverlayScrollBars::apply(*scroll);
    scroll->viewport()->setAutoFillBackground(false);
    // Created without a parent because setWidget below takes ownership of it.
    value_ = plainLabel(nullptr, Theme::font(13), QStringLiteral("value"));
    value_->setWordWrap(true);
    value_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    value_->setContentsMargins(12, 12, 12, 12);
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value_->setOpenExternalLinks(false);
    scroll->setWidget(value_);
    // Set after setWidget, which turns the filling on: the rounded box shows through.
    value_->setAutoFillBackground(false);
    valueLayout->addWidget(scroll);
    // The value box and the filler at the end of the column both have stretch 1. display() shows
    // exactly one of them, so the facts stay at the bottom whether there is a value or not.
    column->addWidget(valueBox_, 1);

    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(12);
    facts->setVerticalSpacing(5);
    auto* addedCaption = plainLabel(this, Theme::font(11.5));
    addedCaption->setText(QStringLiteral("Added"));
    setTextColor(*addedCaption, theme.secondary());
    added_ = plainLabel(this, Theme::font(11.5), QStringLiteral("added"));
    usedCaption_ = plainLabel(this, Theme::font(11.5), QStringLiteral("usedCaption"));
    usedCaption_->setText(QStringLiteral("Used"));
    setTextColor(*usedCaption_, theme.secondary());
    used_ = plainLabel(this, Theme::font(11.5), QStringLiteral("used"));
    facts->addWidget(addedCaption, 0, 0, Qt::AlignLeft);
    facts->addWidget(added_, 0, 1, Qt::AlignLeft);
    facts->addWidget(usedCaption_, 1, 0, Qt::AlignLeft);
    facts->addWidget(used_, 1, 1, Qt::AlignLeft);
    facts->setColumnStretch(2, 1);
    column->addLayout(facts);

    // Takes the height the value box would have taken when there is none.
    filler_ = new QWidget(this);
    column->addWidget(filler_, 1);
}

// Fills the widgets from the item, or hides them when there is none. A change of id drops the
// password first, while saved_ still holds the old item to compare with. The same id shown again
// keeps a running reveal, which updateReveal() checks anew at the end.
void SavedItemDetail::display(const std::optional<marrowdeck::SavedItem>& saved) {
    if (saved_ && saved && saved_->id != saved->id) forgetSecret();
    if (!saved) forgetSecret();
    saved_ = saved;
    content_->setVisible(saved.has_value());
    if (!saved) return;
    const Theme& theme = Theme::of(*this);
    tile_->setSymbol(savedkind::symbol(saved->kind));
    tile_->setTint(savedkind::tint(saved->kind, theme));
    title_->setText(text(saved->displayTitle()));
    kindTitle_->setText(savedkind::title(saved->kind));

    const bool credential = saved->kind == SavedKind::credential;
    // A credential shows no value box even if its value is set, and an empty value counts as none.
    const bool hasValue = !credential && saved->value && !saved->value->empty();
    credentialBox_->setVisible(credential);
    keyringNote_->setVisible(credential);
    valueBox_->setVisible(hasValue);
    filler_->setVisible(!hasValue);
    username_->setText(saved->username && !saved->username->empty() ? text(*saved->username)
                                                                    : QStringLiteral("—"));
    // Emptied when there is no value, so the previous item's text does not linger in the hidden
    // label.
    value_->setText(hasValue ? text(*saved->value) : QString());

    const QDateTime created = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(saved->createdAt.time_since_epoch()).count());
    added_->setText(Theme::dateTime(created, clock_.now()));
    const std::optional<QString> used = usedText(saved->useCount);
    usedCaption_->setVisible(used.has_value());
    used_->setVisible(used.has_value());
    used_->setText(used.value_or(QString()));
    // Comes last because it compares the card's revealed id with the id and kind of the item just
    // stored in saved_.
    updateReveal();
}

// The secret is an optional inside an optional. The outer one is empty until the keyring answers;
// the inner one is empty when the keyring has no such password. So a revealed credential goes from
// bullets to either the password or the "Not found" text, and back to bullets when the card's
// revealed id no longer matches. Another item's reveal leaves this one hidden, as the ids differ.
void SavedItemDetail::updateReveal() {
    const bool revealed =
        saved_ && saved_->kind == SavedKind::credential && card_.revealedCredentialID() == text(saved_->id);
    const std::optional<std::optional<QString>>& secret = card_.revealedSecret();
    // Bullets until the keyring has answered.
    if (revealed && secret)
        password_->setText(secret->value_or(missingPassword));
    else
        forgetSecret();
    const Theme& theme = Theme::of(*this);
    // The icon follows the reveal and not the answer: while the bullets still wait for the
    // keyring, the button already offers to hide.
    reveal_->setIcon(
        symbols::icon(revealed ? QStringLiteral("eye.slash") : QStringLiteral("eye"), theme.secondary()));
    reveal_->setAccessibleName(revealed ? QStringLiteral("Hide password") : QStringLiteral("Show password"));
}

void SavedItemDetail::forgetSecret() {
    // The label lets go of its copy, so that the card's wipe of the last one
    // reaches the memory that held it.
    if (password_) password_->setText(hiddenPassword);
}

}  // namespace stashwell
