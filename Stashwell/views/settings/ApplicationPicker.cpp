#include "views/settings/ApplicationPicker.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Workspace.h"

namespace stashwell {

namespace {
constexpr int idRole = Qt::UserRole;
}

ApplicationPicker::ApplicationPicker(const QList<InstalledApp>& apps, Workspace& workspace, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("applicationPicker"));
    setWindowTitle(QStringLiteral("Never Save Copies From"));
    setAccessibleName(windowTitle());
    auto* column = new QVBoxLayout(this);
    filter_ = new QLineEdit(this);
    filter_->setPlaceholderText(QStringLiteral("Search applications"));
    filter_->setAccessibleName(QStringLiteral("Search applications"));
    filter_->setClearButtonEnabled(true);
    column->addWidget(filter_);
    list_ = new QListWidget(this);
    list_->setAccessibleName(QStringLiteral("Installed applications"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setIconSize(QSize(16, 16));
    for (const InstalledApp& app : apps) {
        auto* item = new QListWidgetItem(app.name, list_);
        item->setData(idRole, app.id);
        item->setToolTip(app.id);
        QIcon icon = workspace.applicationIcon(app.id);
        if (icon.isNull() && !app.icon.isEmpty())
            icon = app.icon.startsWith(u'/') ? QIcon(app.icon) : QIcon::fromTheme(app.icon);
        item->setIcon(icon);
    }
    column->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    add_ = buttons->addButton(QStringLiteral("Add"), QDialogButtonBox::AcceptRole);
    add_->setAccessibleName(QStringLiteral("Add the selected applications"));
    add_->setEnabled(false);
    buttons->addButton(QDialogButtonBox::Cancel);
    column->addWidget(buttons);
    resize(380, 420);
    connect(filter_, &QLineEdit::textChanged, this, &ApplicationPicker::applyFilter);
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { add_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this, [this] {
        const QStringList ids = chosenIDs();
        if (!ids.isEmpty()) emit chosen(ids);
    });
}

QStringList ApplicationPicker::chosenIDs() const {
    QStringList ids;
    for (int row = 0; row < list_->count(); ++row)
        if (QListWidgetItem* item = list_->item(row); item->isSelected() && !item->isHidden())
            ids << item->data(idRole).toString();
    return ids;
}

void ApplicationPicker::applyFilter(const QString& text) {
    const QString wanted = text.trimmed();
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive) &&
                        !item->data(idRole).toString().contains(wanted, Qt::CaseInsensitive));
    }
}

}  // namespace stashwell
