// The contrast reading on small windows built to hold one fault each, or
// none: dark text on a dark button, faint marks, a menu whose words are the
// colour of its ground.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "ContrastAudit.h"
#include "views/kit/ToggleMarkStyle.h"

namespace layoutcheck {
namespace {

// `cases` below copies this colour while statics are initialised, which runs from top to bottom
// within one file, so it must stay above the table.
const QColor darkGround(26, 26, 31);

// Ground and text each go into three roles, so labels, fields and buttons take the same pair.
// setColor without a colour group sets active, inactive and disabled alike, so the result does not
// hang on whether the test's window becomes active.
QPalette coloured(const QColor& ground, const QColor& text) {
    QPalette palette;
    palette.setColor(QPalette::Window, ground);
    palette.setColor(QPalette::Base, ground);
    palette.setColor(QPalette::Button, ground);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, text);
    return palette;
}

// The palette passes down to children that set none of their own. The caller owns the window, and
// whatever `build` adds dies with it.
std::unique_ptr<QWidget> window(const QColor& ground, const QColor& text) {
    auto made = std::make_unique<QWidget>();
    made->setFixedSize(320, 120);
    made->setPalette(coloured(ground, text));
    made->setAutoFillBackground(true);
    return made;
}

// The size is set in pixels, not points, so a case stays on its side of the large-text limit at
// any screen resolution. adjustSize comes last because it measures the font set before it.
QLabel* label(QWidget& parent, const QString& text, int pixels, QFont::Weight weight = QFont::Normal) {
    auto* made = new QLabel(text, &parent);
    QFont font = made->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    made->setFont(font);
    made->move(10, 10);
    made->adjustSize();
    return made;
}

// A button drawn as the plain buttons were: its own fill, its text taken
// from whatever palette it holds.
QPushButton* filledButton(QWidget& parent, const QColor& text) {
    auto* button = new QPushButton(QStringLiteral("Add time zone"), &parent);
    // A colour in a style sheet wins over the palette, so the window's light text does not reach
    // this button. The rule names no state, so the colours stay when the button is disabled, and
    // that case passes only if the audit leaves disabled controls out.
    button->setStyleSheet(QStringLiteral("QPushButton { background: #303035; border: 1px solid #505055;"
                                         " padding: 4px 12px; color: %1; }")
                              .arg(text.name()));
    button->move(10, 40);
    button->adjustSize();
    return button;
}

// `build` fills the window before it is shown, so its children appear along with it. `faults` is
// the exact number wanted, not a minimum.
struct Case {
    const char* name;
    QColor ground, text;
    std::function<void(QWidget&)> build;
    int faults;
};

// The grey of 133 on white lies between 3:1 and 4.5:1, so the same colour must fail at 13 pixels
// and pass where the text counts as large: from 24 pixels, or from about 18.7 in bold, which 19
// just clears.
const Case cases[] = {
    {"light words on the dark panel", darkGround, QColor(236, 236, 238),
     [](QWidget& w) { label(w, QStringLiteral("Storage used"), 13); }, 0},
    {"black words on a dark button", darkGround, QColor(236, 236, 238),
     [](QWidget& w) { filledButton(w, Qt::black); }, 1},
    {"light words on a dark button", darkGround, QColor(236, 236, 238),
     [](QWidget& w) { filledButton(w, QColor(236, 236, 238)); }, 0},
    {"a disabled button, faded on purpose", darkGround, QColor(236, 236, 238),
     [](QWidget& w) { filledButton(w, Qt::black)->setEnabled(false); }, 0},
    {"white words on white", Qt::white, Qt::white, [](QWidget& w) { label(w, QStringLiteral("Inbox"), 13); },
     1},
    {"small grey words at 3.5:1", Qt::white, QColor(133, 133, 133),
     [](QWidget& w) { label(w, QStringLiteral("Images 11.4 MB"), 13); }, 1},
    {"large grey words at 3.5:1", Qt::white, QColor(133, 133, 133),
     [](QWidget& w) { label(w, QStringLiteral("Reminders"), 24); }, 0},
    {"a bold title of 19 pixels at 3.5:1", Qt::white, QColor(133, 133, 133),
     [](QWidget& w) { label(w, QStringLiteral("Reminders"), 19, QFont::Bold); }, 0},
    {"an empty check box in the desktop's style on a dark ground", QColor(36, 36, 41), QColor(236, 236, 238),
     [](QWidget& w) {
         // The words here are light on dark and read well, so the one fault wanted has to come
         // from the mark.
         auto* box = new QCheckBox(QStringLiteral("Share anonymous usage stats"), &w);
         QPalette faint = box->palette();
         // The desktop's box: its fill and its edge a shade of the ground.
         faint.setColor(QPalette::Base, QColor(25, 25, 31));
         faint.setColor(QPalette::Window, QColor(36, 36, 41));
         box->setPalette(faint);
         // The fill #19191f on the ground of (36, 36, 41) comes to about 1.1:1, far below the 3:1
         // asked of a mark.
         box->setStyleSheet(
             QStringLiteral("QCheckBox { color: #ececee; }"
                            "QCheckBox::indicator { background: #19191f; border: 1px solid #1e1e24;"
                            " width: 14px; height: 14px; }"));
         box->move(10, 10);
         box->adjustSize();
     },
     1},
    {"an empty check box drawn with its own mark", QColor(36, 36, 41), QColor(236, 236, 238),
     [](QWidget& w) {
         auto* box = new QCheckBox(QStringLiteral("Share anonymous usage stats"), &w);
         // Ground and words are those of the case before, so only the mark can turn the result
         // from one fault to none.
         stashwell::applyToggleMarkStyle(*box);
         box->move(10, 10);
         box->adjustSize();
     },
     0},
};

QStringList faultsOf(const QWidget& shown) {
    QStringList lines;
    for (const ContrastFault& fault : auditContrast(shown))
        lines.append(fault.widget + QStringLiteral(": ") + fault.details);
    return lines;
}

TEST(ContrastAuditTest, RefusesWhatCannotBeReadAndPassesWhatCan) {
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto shown = window(test.ground, test.text);
        test.build(*shown);
        shown->show();
        // Handling one event can post others, such as a layout request and then a repaint, so a
        // few rounds run before pixels are read.
        for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
        const QStringList faults = faultsOf(*shown);
        EXPECT_EQ(faults.size(), test.faults) << qPrintable(faults.join(QLatin1Char('\n')));
    }
}

// A menu's items are no widgets of their own: each is read where it lies.
TEST(ContrastAuditTest, ReadsTheItemsOfAMenu) {
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "words in the text's colour" : "words in the ground's colour");
        QMenu menu;
        menu.setPalette(coloured(darkGround, readable ? QColor(236, 236, 238) : darkGround));
        menu.addAction(QStringLiteral("Inbox"));
        menu.addAction(QStringLiteral("Home"));
        // popup returns at once, where exec would block in its own event loop and never reach the
        // reading.
        menu.popup(QPoint(0, 0));
        for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
        const QStringList faults = faultsOf(menu);
        // Each of the two items is read by itself, so words in the ground's colour give two
        // faults, not one for the menu.
        EXPECT_EQ(faults.size(), readable ? 0 : 2) << qPrintable(faults.join(QLatin1Char('\n')));
        menu.hide();
    }
}

TEST(ContrastAuditTest, ReadsTheRatioOfTextFromItsPixels) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(48, 48, 53));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Add"));
    painter.end();
    // Area and ground area are the same, so the ground is simply the commonest colour of the whole
    // picture; the three letters are small enough to leave the fill in the majority.
    const InkOnGround read = readContrast(picture, picture.rect(), picture.rect());
    // Black on #303035 is 1.6:1; the edges between never read as ink.
    EXPECT_EQ(read.ground, QColor(48, 48, 53));
    EXPECT_LT(read.ink.lightness(), 12);
    // Pure black would give (0.03 + 0.05) / 0.05 = 1.6. Thin strokes may come out slightly lighter
    // and read lower, so 1.45 to 1.65 passes.
    EXPECT_NEAR(read.ratio, 1.55, 0.1);
}

}  // namespace
}  // namespace layoutcheck
