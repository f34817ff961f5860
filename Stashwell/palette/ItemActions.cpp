// A history item's actions: paste and copy, organising, its smart actions,
// what an image or a colour offers, and deleting.
#include <QUrl>

#include "MarrowdeckCore/TextTools/ColorValue.h"
#include "palette/PaletteText.h"
#include "palette/RowActions.h"
#include "services/ImageStore.h"

namespace stashwell::rowactions {

namespace {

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

}  // namespace

QList<PaletteAction> forItem(PaletteModel& model, const ImageStore& images,
                             const marrowdeck::ClipboardItem& item) {
    QPointer<PaletteModel> self(&model);
    const QString kind = model.search().itemInfo(item).label;
    QList<PaletteAction> actions;
    actions.append({QStringLiteral("paste"), QStringLiteral("Paste to ") + targetAppTitle(model),
                    QStringLiteral("doc.on.clipboard"), kind, PaletteShortcut::activate,
                    QStringLiteral("insert"), false, sending(model, command::Paste{item})});
    actions.append({QStringLiteral("copy"),
                    QStringLiteral("Copy to Clipboard"),
                    QStringLiteral("doc.on.doc"),
                    kind,
                    PaletteShortcut::copy,
                    {},
                    false,
                    sending(model, command::Copy{item})});
    actions.append({QStringLiteral("pin"), item.isPinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"),
                    item.isPinned ? QStringLiteral("pin.slash") : QStringLiteral("pin"),
                    QStringLiteral("Organize"), PaletteShortcut::pin, QStringLiteral("favorite keep"), false,
                    onModel(model, &PaletteModel::historyEdits, &HistoryEdits::togglePinSelected)});
    actions.append({QStringLiteral("folder"), QStringLiteral("Save…"), QStringLiteral("star"),
                    QStringLiteral("Organize"), PaletteShortcut::save,
                    QStringLiteral("saved quick access email link credential snippet folder move"), false,
                    onModel(model, &PaletteModel::savePicker, &SaveTargetPicker::openForSelection)});
    if (item.folderID)
        actions.append({QStringLiteral("unfolder"),
                        QStringLiteral("Remove from Folder"),
                        QStringLiteral("folder.badge.minus"),
                        QStringLiteral("Organize"),
                        {},
                        {},
                        false,
                        onModel(model, &PaletteModel::historyEdits, &HistoryEdits::removeFromFolder)});
    actions.append({QStringLiteral("rename"),
                    item.originalFileName
                        ? QStringLiteral("Rename… (") + paletteText::qt(item.originalFileName) + u')'
                        : QStringLiteral("Rename…"),
                    QStringLiteral("pencil"), QStringLiteral("Organize"), PaletteShortcut::rename,
                    QStringLiteral("name title label"), false, [self, item] {
                        if (self) self->historyEdits().beginRenameItem(item);
                    }});
    actions.append({QStringLiteral("preview"), QStringLiteral("Preview"), QStringLiteral("eye"),
                    QStringLiteral("Organize"), PaletteShortcut::preview, QStringLiteral("quick look"), false,
                    [self] {
                        if (self) self->setOverlay(PaletteOverlay::preview);
                    }});
    if (item.text) {
        for (const marrowdeck::LocalAction transform : marrowdeck::LocalAction::suggested(*item.text)) {
            actions.append({QStringLiteral("t-") + paletteText::qt(transform.rawValue()),
                            paletteText::qt(transform.title()),
                            transformSymbol(transform),
                            QStringLiteral("Smart Actions"),
                            {},
                            paletteText::qt(transform.keywords()),
                            false,
                            [self, transform, item] {
                                if (self) self->transformPanel().run(transform, item);
                            }});
        }
    }
    if (item.isImage()) {
        if (const std::optional<QString> text = model.sensitiveBlur().recognizedText(item)) {
            actions.append({QStringLiteral("ocr-paste"), QStringLiteral("Paste Recognized Text"),
                            QStringLiteral("text.viewfinder"), QStringLiteral("Image"),
                            PaletteShortcut::pasteRecognizedText, QStringLiteral("ocr text extract"), false,
                            sending(model, command::PasteText{*text, false, false})});
            actions.append({QStringLiteral("ocr"),
                            QStringLiteral("Copy Recognized Text"),
                            QStringLiteral("doc.on.doc"),
                            QStringLiteral("Image"),
                            {},
                            QStringLiteral("ocr text extract"),
                            false,
                            sending(model, command::CopyText{*text, true, false})});
        }
    }
    if (item.isImage() && item.imageFile) {
        const bool blurred = images.hasBlurredCopy(item);
        actions.append({QStringLiteral("download"), QStringLiteral("Save to Downloads"),
                        QStringLiteral("arrow.down.circle"), QStringLiteral("Image"),
                        PaletteShortcut::downloadImage, QStringLiteral("download export file png jpg"), false,
                        sending(model, command::DownloadImage{item})});
        actions.append({QStringLiteral("save-as"),
                        QStringLiteral("Save Image As…"),
                        QStringLiteral("square.and.arrow.down"),
                        QStringLiteral("Image"),
                        {},
                        QStringLiteral("download export file folder png jpg"),
                        false,
                        sending(model, command::SaveImageAs{item})});
        actions.append({QStringLiteral("open"),
                        QStringLiteral("Open in Preview"),
                        QStringLiteral("photo"),
                        QStringLiteral("Image"),
                        {},
                        {},
                        false,
                        [self, store = &images, item] {
                            if (!self) return;
                            // The file as the palette shows it: the blurred copy when there is one.
                            if (const std::optional<QString> path = store->fileURL(item))
                                self->send(command::OpenURL{QUrl::fromLocalFile(*path)});
                            self->send(command::Hide{});
                        }});
        actions.append(
            {QStringLiteral("sensitive"),
             blurred ? QStringLiteral("Show Original (Unblur)") : QStringLiteral("Hide Sensitive Info"),
             blurred ? QStringLiteral("eye") : QStringLiteral("eye.slash"), QStringLiteral("Image"),
             PaletteShortcut::blur, QStringLiteral("sensitive blur redact secret key token private hide"),
             false, [self, item] {
                 if (self) self->sensitiveBlur().toggle(item);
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
                     sending(model, command::CopyText{QString::fromStdString(form.second), false, false})});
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
                    sending(model, command::PickColor{})});
    actions.append({QStringLiteral("delete"), QStringLiteral("Delete Item"), QStringLiteral("trash"),
                    QStringLiteral("Danger Zone"), PaletteShortcut::deleteRow, QStringLiteral("remove"), true,
                    onModel(model, &PaletteModel::historyEdits, &HistoryEdits::confirmDeleteSelected)});
    actions.append({QStringLiteral("clear"),
                    QStringLiteral("Delete All History…"),
                    QStringLiteral("trash.slash"),
                    QStringLiteral("Danger Zone"),
                    {},
                    QStringLiteral("clear wipe"),
                    true,
                    onModel(model, &PaletteModel::historyEdits, &HistoryEdits::confirmClearHistory)});
    return actions;
}

}  // namespace stashwell::rowactions
