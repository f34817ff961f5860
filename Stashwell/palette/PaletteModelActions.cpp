// The actions panel: what can be done with the selected row, built afresh
// each time it is asked for, its filter, and the transform panel that a
// smart action opens.
#include <QUrl>

#include "MarrowdeckCore/TextTools/ColorValue.h"
#include "foundation/HistoryDate.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteText.h"
#include "services/ImageStore.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

namespace {

// Key caps of the hints; Command is Control here.
const QString ctrl = QStringLiteral("Ctrl");
const QString shiftCap = QStringLiteral("⇧");
const QString returnCap = QStringLiteral("↵");
const QString deleteCap = QStringLiteral("⌫");

QString transformSymbol(marrowdeck::LocalAction action) {
    using A = marrowdeck::LocalAction;
    switch (action.value()) {
        case A::formatJSON:
        case A::minifyJSON:
        case A::validateJSON:
        case A::jsonKeyPaths:
            return QStringLiteral("curlybraces");
        case A::contactsToCSV:
            return QStringLiteral("person.crop.rectangle.stack");
        case A::trimWhitespace:
            return QStringLiteral("text.justify.left");
        case A::joinLines:
            return QStringLiteral("arrow.right.to.line");
        case A::uppercase:
        case A::lowercase:
        case A::titleCase:
            return QStringLiteral("textformat");
        case A::sortLines:
            return QStringLiteral("arrow.up.arrow.down");
        case A::removeDuplicateLines:
            return QStringLiteral("line.3.horizontal.decrease");
        case A::urlEncode:
        case A::urlDecode:
            return QStringLiteral("link");
    }
    return {};
}

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The link a saved link opens: the value itself when it is a web address,
// else the value as an https address; none when that makes no valid URL.
std::optional<QUrl> savedLinkURL(const QString& value) {
    const QUrl url(value.startsWith(QStringLiteral("http")) ? value : QStringLiteral("https://") + value,
                   QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return url;
}

}  // namespace

QString PaletteModel::targetAppTitle() const {
    return status_.targetAppName().value_or(QStringLiteral("Active App"));
}

QList<PaletteAction> PaletteModel::availableActions() {
    const std::optional<int> index = search_.selectedIndex();
    if (!index) return applicationActions();
    const PaletteRow& row = search_.rows()[*index];
    if (const auto* summary = row.folder()) return folderActions(*summary);
    if (const auto* saved = row.saved()) return savedActions(*saved);
    return itemActions(*row.item());
}

QList<PaletteAction> PaletteModel::itemActions(const marrowdeck::ClipboardItem& item) {
    QPointer<PaletteModel> self(this);
    // Runs an operation of the model, if the model is still there.
    auto onModel = [self](void (PaletteModel::*operation)()) {
        return [self, operation] {
            if (self) (self.data()->*operation)();
        };
    };
    auto sending = [self](PaletteCommand command) {
        return [self, command] {
            if (self) self->send(command);
        };
    };
    const QString kind = search_.itemInfo(item).label;
    QList<PaletteAction> actions;
    actions.append({QStringLiteral("paste"),
                    QStringLiteral("Paste to ") + targetAppTitle(),
                    QStringLiteral("doc.on.clipboard"),
                    kind,
                    {returnCap},
                    QStringLiteral("insert"),
                    false,
                    sending(command::Paste{item})});
    actions.append({QStringLiteral("copy"),
                    QStringLiteral("Copy to Clipboard"),
                    QStringLiteral("doc.on.doc"),
                    kind,
                    {ctrl, QStringLiteral("C")},
                    {},
                    false,
                    sending(command::Copy{item})});
    actions.append({QStringLiteral("pin"),
                    item.isPinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"),
                    item.isPinned ? QStringLiteral("pin.slash") : QStringLiteral("pin"),
                    QStringLiteral("Organize"),
                    {ctrl, QStringLiteral("P")},
                    QStringLiteral("favorite keep"),
                    false,
                    onModel(&PaletteModel::togglePinSelected)});
    actions.append({QStringLiteral("folder"),
                    QStringLiteral("Save…"),
                    QStringLiteral("star"),
                    QStringLiteral("Organize"),
                    {ctrl, QStringLiteral("S")},
                    QStringLiteral("saved quick access email link credential snippet folder move"),
                    false,
                    onModel(&PaletteModel::saveSelected)});
    if (item.folderID)
        actions.append({QStringLiteral("unfolder"),
                        QStringLiteral("Remove from Folder"),
                        QStringLiteral("folder.badge.minus"),
                        QStringLiteral("Organize"),
                        {},
                        {},
                        false,
                        onModel(&PaletteModel::removeFromFolder)});
    actions.append({QStringLiteral("rename"),
                    item.originalFileName
                        ? QStringLiteral("Rename… (") + paletteText::qt(item.originalFileName) + u')'
                        : QStringLiteral("Rename…"),
                    QStringLiteral("pencil"),
                    QStringLiteral("Organize"),
                    {ctrl, QStringLiteral("R")},
                    QStringLiteral("name title label"),
                    false,
                    [self, item] {
                        if (self) self->beginRenameItem(item);
                    }});
    actions.append({QStringLiteral("preview"),
                    QStringLiteral("Preview"),
                    QStringLiteral("eye"),
                    QStringLiteral("Organize"),
                    {ctrl, QStringLiteral("Y")},
                    QStringLiteral("quick look"),
                    false,
                    [self] {
                        if (self) self->setOverlay(PaletteOverlay::preview);
                    }});
    if (item.text) {
        for (const marrowdeck::LocalAction transform : marrowdeck::LocalAction::suggested(*item.text)) {
            actions.append({QStringLiteral("t-") + fromUtf8(transform.rawValue()),
                            fromUtf8(transform.title()),
                            transformSymbol(transform),
                            QStringLiteral("Smart Actions"),
                            {},
                            fromUtf8(transform.keywords()),
                            false,
                            [self, transform, item] {
                                if (self) self->runSmartAction(transform, item);
                            }});
        }
    }
    if (item.isImage()) {
        if (const std::optional<QString> text = recognizedText(item)) {
            actions.append({QStringLiteral("ocr-paste"),
                            QStringLiteral("Paste Recognized Text"),
                            QStringLiteral("text.viewfinder"),
                            QStringLiteral("Image"),
                            {ctrl, shiftCap, QStringLiteral("V")},
                            QStringLiteral("ocr text extract"),
                            false,
                            sending(command::PasteText{*text, false, false})});
            actions.append({QStringLiteral("ocr"),
                            QStringLiteral("Copy Recognized Text"),
                            QStringLiteral("doc.on.doc"),
                            QStringLiteral("Image"),
                            {},
                            QStringLiteral("ocr text extract"),
                            false,
                            sending(command::CopyText{*text, true, false})});
        }
    }
    if (item.isImage() && item.imageFile) {
        const bool blurred = images_.hasBlurredCopy(item);
        actions.append({QStringLiteral("download"),
                        QStringLiteral("Save to Downloads"),
                        QStringLiteral("arrow.down.circle"),
                        QStringLiteral("Image"),
                        {ctrl, shiftCap, QStringLiteral("S")},
                        QStringLiteral("download export file png jpg"),
                        false,
                        sending(command::DownloadImage{item})});
        actions.append({QStringLiteral("save-as"),
                        QStringLiteral("Save Image As…"),
                        QStringLiteral("square.and.arrow.down"),
                        QStringLiteral("Image"),
                        {},
                        QStringLiteral("download export file folder png jpg"),
                        false,
                        sending(command::SaveImageAs{item})});
        actions.append({QStringLiteral("open"),
                        QStringLiteral("Open in Preview"),
                        QStringLiteral("photo"),
                        QStringLiteral("Image"),
                        {},
                        {},
                        false,
                        [self, item] {
                            if (!self) return;
                            // The file as the palette shows it: the blurred copy when there is one.
                            if (const std::optional<QString> path = self->images_.fileURL(item))
                                self->send(command::OpenURL{QUrl::fromLocalFile(*path)});
                            self->send(command::Hide{});
                        }});
        actions.append(
            {QStringLiteral("sensitive"),
             blurred ? QStringLiteral("Show Original (Unblur)") : QStringLiteral("Hide Sensitive Info"),
             blurred ? QStringLiteral("eye") : QStringLiteral("eye.slash"),
             QStringLiteral("Image"),
             {ctrl, QStringLiteral("B")},
             QStringLiteral("sensitive blur redact secret key token private hide"),
             false,
             [self, item] {
                 if (self) self->toggleSensitiveBlur(item);
             }});
    }
    if (item.text && marrowdeck::ColorValue::isHexColor(*item.text)) {
        if (const auto color = marrowdeck::ColorValue::parseHex(*item.text)) {
            const std::pair<QString, std::pair<QString, std::string>> forms[] = {
                {QStringLiteral("rgb"), {QStringLiteral("Copy as RGB"), color->rgbString()}},
                {QStringLiteral("hsl"), {QStringLiteral("Copy as HSL"), color->hslString()}},
            };
            for (const auto& [name, form] : forms) {
                actions.append(
                    {QStringLiteral("color-") + name,
                     form.first,
                     QStringLiteral("paintpalette"),
                     QStringLiteral("Color"),
                     {},
                     QStringLiteral("color colour css ") + name,
                     false,
                     sending(command::CopyText{QString::fromStdString(form.second), false, false})});
            }
        }
    }
    actions.append({QStringLiteral("pick-color"),
                    QStringLiteral("Pick Color from Screen"),
                    QStringLiteral("eyedropper"),
                    QStringLiteral("Stashwell"),
                    {},
                    QStringLiteral("color colour hex eyedropper picker brand"),
                    false,
                    sending(command::PickColor{})});
    actions.append({QStringLiteral("delete"),
                    QStringLiteral("Delete Item"),
                    QStringLiteral("trash"),
                    QStringLiteral("Danger Zone"),
                    {ctrl, deleteCap},
                    QStringLiteral("remove"),
                    true,
                    onModel(&PaletteModel::confirmDeleteSelected)});
    actions.append({QStringLiteral("clear"),
                    QStringLiteral("Delete All History…"),
                    QStringLiteral("trash.slash"),
                    QStringLiteral("Danger Zone"),
                    {},
                    QStringLiteral("clear wipe"),
                    true,
                    onModel(&PaletteModel::confirmClearHistory)});
    return actions;
}

QList<PaletteAction> PaletteModel::folderActions(const marrowdeck::FolderSummary& summary) {
    QPointer<PaletteModel> self(this);
    const marrowdeck::Folder folder = summary.folder;
    const QString section = QStringLiteral("Folder");
    return {
        {QStringLiteral("openfolder"),
         QStringLiteral("Open Folder"),
         QStringLiteral("folder"),
         section,
         {returnCap},
         {},
         false,
         [self, folder] {
             if (self) self->search().showFolder(folder);
         }},
        {QStringLiteral("rename"),
         QStringLiteral("Rename Folder…"),
         QStringLiteral("pencil"),
         section,
         {},
         {},
         false,
         [self, folder] {
             if (self) self->beginRenameFolder(folder);
         }},
        {QStringLiteral("deletefolder"),
         QStringLiteral("Delete Folder…"),
         QStringLiteral("trash"),
         section,
         {},
         {},
         true,
         [self, folder] {
             if (self) self->confirmDeleteFolder(folder);
         }},
    };
}

QList<PaletteAction> PaletteModel::savedActions(const marrowdeck::SavedItem& item) {
    QPointer<PaletteModel> self(this);
    auto pasting = [self, item](bool userName, bool paste) {
        return [self, item, userName, paste] {
            if (self) self->pasteSavedItem(item, userName, paste);
        };
    };
    QList<PaletteAction> actions;
    if (item.kind == marrowdeck::SavedKind::credential) {
        const QString section = QStringLiteral("Credential");
        actions.append({QStringLiteral("s-paste"),
                        QStringLiteral("Paste Password to ") + targetAppTitle(),
                        QStringLiteral("key.fill"),
                        section,
                        {returnCap},
                        {},
                        false,
                        pasting(false, true)});
        actions.append({QStringLiteral("s-copy"),
                        QStringLiteral("Copy Password"),
                        QStringLiteral("doc.on.doc"),
                        section,
                        {ctrl, QStringLiteral("C")},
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
                        savedItemCard_.revealedCredentialID() == id ? QStringLiteral("Hide Password")
                                                                    : QStringLiteral("Show Password"),
                        QStringLiteral("eye"),
                        section,
                        {},
                        {},
                        false,
                        [self, id] {
                            if (self) self->savedItemCard().toggleReveal(id);
                        }});
    } else {
        const QString section = fromUtf8(marrowdeck::label(item.kind));
        actions.append({QStringLiteral("s-paste"),
                        QStringLiteral("Paste to ") + targetAppTitle(),
                        QStringLiteral("doc.on.clipboard"),
                        section,
                        {returnCap},
                        {},
                        false,
                        pasting(false, true)});
        actions.append({QStringLiteral("s-copy"),
                        QStringLiteral("Copy to Clipboard"),
                        QStringLiteral("doc.on.doc"),
                        section,
                        {ctrl, QStringLiteral("C")},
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
                    {ctrl, QStringLiteral("E")},
                    {},
                    false,
                    [self, item] {
                        if (self) self->editSavedItem(item);
                    }});
    actions.append({QStringLiteral("s-new"),
                    QStringLiteral("New Saved Item…"),
                    QStringLiteral("plus"),
                    manage,
                    {ctrl, QStringLiteral("N")},
                    {},
                    false,
                    [self] {
                        if (self) self->startNewSavedItem();
                    }});
    actions.append({QStringLiteral("s-delete"),
                    QStringLiteral("Delete"),
                    QStringLiteral("trash"),
                    manage,
                    {ctrl, deleteCap},
                    {},
                    true,
                    [self, item] {
                        if (self) self->confirmDeleteSavedItem(item);
                    }});
    return actions;
}

QList<PaletteAction> PaletteModel::applicationActions() {
    QPointer<PaletteModel> self(this);
    const QString section = QStringLiteral("Stashwell");
    return {
        {QStringLiteral("settings"),
         QStringLiteral("Open Settings"),
         QStringLiteral("gearshape"),
         section,
         {ctrl, QStringLiteral(",")},
         {},
         false,
         [self] {
             if (self) self->send(command::OpenSettings{});
         }},
        {QStringLiteral("pick-color"),
         QStringLiteral("Pick Color from Screen"),
         QStringLiteral("eyedropper"),
         section,
         {},
         QStringLiteral("color colour hex eyedropper picker brand"),
         false,
         [self] {
             if (self) self->send(command::PickColor{});
         }},
    };
}

QList<PaletteAction> PaletteModel::filteredActions() {
    QList<PaletteAction> actions = availableActions();
    const QString needle = paletteText::trimmedSpacesAndTabs(actionsFilter_.query()).toLower();
    if (needle.isEmpty()) return actions;
    const QStringList words = needle.split(u' ', Qt::SkipEmptyParts);
    QList<PaletteAction> kept;
    for (PaletteAction& action : actions) {
        const QString text = (action.title + u' ' + action.keywords + u' ' + action.section).toLower();
        if (std::all_of(words.cbegin(), words.cend(),
                        [&](const QString& word) { return text.contains(word); }))
            kept.append(std::move(action));
    }
    return kept;
}

void PaletteModel::openActions() {
    actionsFilter_.setQuery(QString());
    actionsFilter_.setIndex(0);
    setOverlay(PaletteOverlay::actions);
}

void PaletteModel::runSelectedAction() {
    const QList<PaletteAction> actions = filteredActions();
    if (actionsFilter_.index() < 0 || actionsFilter_.index() >= actions.size()) return;
    setOverlay(std::nullopt);
    if (const auto& perform = actions[actionsFilter_.index()].perform) perform();
    // An action that opened another overlay keeps the focus there.
    if (!overlay_) bumpSearchFocus();
}

void PaletteModel::runSmartAction(marrowdeck::LocalAction action, const marrowdeck::ClipboardItem& item) {
    if (!item.text) return;
    try {
        marrowdeck::TransformOutput output = action.run(*item.text);
        const QString text = QString::fromStdString(output.text);
        transformCard_.setState(TransformState{action, item, std::move(output), std::nullopt, text, false});
        timeSaved_.record(TimeSavedTracker::Event::smartAction, historyDate(now()));
    } catch (const marrowdeck::TransformError& error) {
        // The panel shows the failure in place of the result.
        transformCard_.setState(
            TransformState{action, item, std::nullopt, QString::fromStdString(error.message()), {}, false});
    }
    setOverlay(PaletteOverlay::transform);
}

void PaletteModel::sendTransformOutput(bool useAlternate, TextDelivery delivery) {
    if (!transformCard_.state() || !transformCard_.state()->output) return;
    const auto& alternate = transformCard_.state()->output->alternateText;
    const QString text =
        useAlternate && alternate ? QString::fromStdString(*alternate) : transformCard_.state()->editedText;
    if (delivery == TextDelivery::paste)
        send(command::PasteText{text, true, false});
    else
        send(command::CopyText{text, true, false});
}

void PaletteModel::exportTransformTable() {
    if (!transformCard_.state() || !transformCard_.state()->output || !transformCard_.state()->output->table)
        return;
    send(command::ExportCSV{transformCard_.state()->editedText, QStringLiteral("contacts.csv")});
}

}  // namespace stashwell
