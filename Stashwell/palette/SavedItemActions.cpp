// A saved item's actions: paste or copy its value (a credential's password
// and user name), open a saved link, and manage the item.
#include <QUrl>

#include "palette/PaletteText.h"
#include "palette/RowActions.h"

namespace stashwell::rowactions {

namespace {

// The link a saved link opens: the value itself when it is a web address,
// else the value as an https address; none when that makes no valid URL.
std::optional<QUrl> savedLinkURL(const QString& value) {
    const QUrl url(value.startsWith(QStringLiteral("http")) ? value : QStringLiteral("https://") + value,
                   QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return url;
}

}  // namespace

QList<PaletteAction> forSavedItem(PaletteModel& model, const marrowdeck::SavedItem& item) {
    QPointer<PaletteModel> self(&model);
    auto pasting = [self, item](bool userName, bool paste) {
        return [self, item, userName, paste] {
            if (self) self->savedItems().pasteOrCopy(item, userName, paste);
        };
    };
    QList<PaletteAction> actions;
    if (item.kind == marrowdeck::SavedKind::credential) {
        const QString section = QStringLiteral("Credential");
        actions.append({QStringLiteral("s-paste"),
                        QStringLiteral("Paste Password to ") + targetAppTitle(model),
                        QStringLiteral("key.fill"),
                        section,
                        PaletteShortcut::activate,
                        {},
                        false,
                        pasting(false, true)});
        actions.append({QStringLiteral("s-copy"),
                        QStringLiteral("Copy Password"),
                        QStringLiteral("doc.on.doc"),
                        section,
                        PaletteShortcut::copy,
                        {},
                        false,
                        pasting(false, false)});
        if (item.username) {
            actions.append({QStringLiteral("s-paste-user"),
                            QStringLiteral("Paste Username"),
                            QStringLiteral("person.fill"),
                            section,
                            {},
                            {},
                            false,
                            pasting(true, true)});
            actions.append({QStringLiteral("s-copy-user"),
                            QStringLiteral("Copy Username"),
                            QStringLiteral("person.crop.circle"),
                            section,
                            {},
                            {},
                            false,
                            pasting(true, false)});
        }
        const QString id = QString::fromStdString(item.id);
        actions.append({QStringLiteral("s-reveal"),
                        model.savedItems().card().revealedCredentialID() == id
                            ? QStringLiteral("Hide Password")
                            : QStringLiteral("Show Password"),
                        QStringLiteral("eye"),
                        section,
                        {},
                        {},
                        false,
                        [self, id] {
                            if (self) self->savedItems().card().toggleReveal(id);
                        }});
    } else {
        const QString section = paletteText::qt(marrowdeck::label(item.kind));
        actions.append({QStringLiteral("s-paste"),
                        QStringLiteral("Paste to ") + targetAppTitle(model),
                        QStringLiteral("doc.on.clipboard"),
                        section,
                        PaletteShortcut::activate,
                        {},
                        false,
                        pasting(false, true)});
        actions.append({QStringLiteral("s-copy"),
                        QStringLiteral("Copy to Clipboard"),
                        QStringLiteral("doc.on.doc"),
                        section,
                        PaletteShortcut::copy,
                        {},
                        false,
                        pasting(false, false)});
        if (item.kind == marrowdeck::SavedKind::link && item.value) {
            if (const std::optional<QUrl> url = savedLinkURL(QString::fromStdString(*item.value))) {
                actions.append({QStringLiteral("s-open"),
                                QStringLiteral("Open in Browser"),
                                QStringLiteral("safari"),
                                QStringLiteral("Link"),
                                {},
                                {},
                                false,
                                [self, url = *url] {
                                    if (!self) return;
                                    self->send(command::OpenURL{url});
                                    self->send(command::Hide{});
                                }});
            }
        }
    }
    const QString manage = QStringLiteral("Manage");
    actions.append({QStringLiteral("s-edit"),
                    QStringLiteral("Edit…"),
                    QStringLiteral("pencil"),
                    manage,
                    PaletteShortcut::editSaved,
                    {},
                    false,
                    [self, item] {
                        if (self) self->savedItems().edit(item);
                    }});
    actions.append({QStringLiteral("s-new"),
                    QStringLiteral("New Saved Item…"),
                    QStringLiteral("plus"),
                    manage,
                    PaletteShortcut::newSaved,
                    {},
                    false,
                    [self] {
                        if (self) self->savedItems().startNew();
                    }});
    actions.append({QStringLiteral("s-delete"),
                    QStringLiteral("Delete"),
                    QStringLiteral("trash"),
                    manage,
                    PaletteShortcut::deleteRow,
                    {},
                    true,
                    [self, item] {
                        if (self) self->savedItems().confirmDelete(item);
                    }});
    return actions;
}

}  // namespace stashwell::rowactions
