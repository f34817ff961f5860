#include "MarkupStates.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include "foundation/PreferenceKeys.h"
#include "markup/MarkupEditor.h"
#include "markup/MarkupSamples.h"
#include "support/qt/PaletteFixture.h"
#include "views/kit/Theme.h"
#include "views/markup/MarkupGuide.h"

namespace screenshots {

using palettetest::PaletteFixture;
using stashwell::Mark;
using stashwell::MarkupDocument;
using stashwell::MarkupEditor;
using stashwell::MarkupPicture;
using stashwell::MarkupTool;

namespace {

// A 1200 × 720 screenshot of a made-up application (600 × 360 points),
// opened in the editor with the paste offered into Mail.
MarkupEditor& openSample(PaletteFixture& f) {
    f.desktop.trusted = true;
    f.prefs.set(stashwell::pref::screenshotSetupDismissed, true);
    f.prefs.set(stashwell::pref::autoPaste, true);
    marrowdeck::ClipboardItem item = f.addImage("Screenshot 2026-12-16 at 10.42.07");
    stashwell::makeSampleScreenshot(1200, 720).save(f.images->pathOf(QString::fromStdString(*item.imageFile)),
                                                    "PNG");
    item.imageWidth = 600;
    item.imageHeight = 360;
    f.history().deleteItems({item.id});
    item = f.history().recordItem(item).item;
    stashwell::RunningApplication mail;
    mail.name = QStringLiteral("Mail");
    mail.bundleIdentifier = QStringLiteral("org.gnome.Evolution");
    f.show(mail);
    f.model().markupSession().open(item);
    return *f.model().markupSession().editor();
}

// The guide's example marks on the opened screenshot.
void markLikeTheGuide(MarkupDocument& doc, bool withBorder) {
    const auto sample = stashwell::makeGuideSampleDocument(1200, 720);
    QList<Mark> marks = sample->marks();
    if (!withBorder) marks.removeLast();  // the note lives in the border
    doc.setMarks(marks);
    if (withBorder) doc.setBorder(sample->border());
}

}  // namespace

QList<PaletteState> markupStates() {
    return {
        {"markup-editor",
         [](PaletteFixture& f) {
             MarkupEditor& editor = openSample(f);
             markLikeTheGuide(editor.document(), false);
             editor.recordUndoStep();
             editor.setSelectedID(editor.document().marks()[1].id);  // the box, with its handles
         }},
        {"markup-border",
         [](PaletteFixture& f) {
             MarkupEditor& editor = openSample(f);
             markLikeTheGuide(editor.document(), true);
             editor.recordUndoStep();
         }},
        {"markup-text",
         [](PaletteFixture& f) {
             MarkupEditor& editor = openSample(f);
             editor.setTool(MarkupTool::text);
             editor.addText(QPointF(700, 470));
             editor.setTextDraft(QStringLiteral("Make this green"));
         }},
        {"markup-crop",
         [](PaletteFixture& f) {
             MarkupEditor& editor = openSample(f);
             markLikeTheGuide(editor.document(), false);
             editor.setTool(MarkupTool::crop);
             editor.setPendingCrop(QRectF(300, 110, 600, 500));
         }},
        {"markup-discard",
         [](PaletteFixture& f) {
             MarkupEditor& editor = openSample(f);
             markLikeTheGuide(editor.document(), false);
             editor.setConfirmingDiscard(true);
         }},
    };
}

QList<Picture> markupPictures() {
    QList<Picture> pictures;
    pictures.append({"markup-guide", [] {
                         QWidget page;
                         page.setAutoFillBackground(true);
                         QPalette palette = page.palette();
                         palette.setColor(QPalette::Window, stashwell::Theme::light().solidPanel());
                         page.setPalette(palette);
                         auto* layout = new QVBoxLayout(&page);
                         layout->setContentsMargins(20, 16, 20, 16);
                         layout->addWidget(new stashwell::MarkupGuide(4, &page));
                         page.setFixedWidth(620);
                         page.adjustSize();
                         page.resize(620, page.heightForWidth(620) > 0 ? page.heightForWidth(620)
                                                                       : page.sizeHint().height());
                         return page.grab().toImage();
                     }});
    for (MarkupTool tool : stashwell::allMarkupTools()) {
        pictures.append({QStringLiteral("markup-sample-") + stashwell::markupToolRawValue(tool), [tool] {
                             return MarkupPicture(*stashwell::makeToolSample(tool).document).renderImage();
                         }});
    }
    pictures.append({"markup-example", [] {
                         return MarkupPicture(*stashwell::makeGuideSampleDocument(1200, 720)).renderImage();
                     }});
    return pictures;
}

}  // namespace screenshots
