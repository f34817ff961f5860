// The layout walk on small windows built to hold one fault each, or none.
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "LayoutAudit.h"
#include "views/kit/ElidedLabel.h"

namespace layoutcheck {
namespace {

const QString longText = QStringLiteral("Connect each account you use to see your whole week at a glance");

std::unique_ptr<QWidget> window() {
    auto made = std::make_unique<QWidget>();
    made->setFixedSize(320, 200);
    return made;
}

QLabel* label(QWidget* parent, const QString& text, QRect at) {
    auto* made = new QLabel(text, parent);
    made->setGeometry(at);
    return made;
}

QScrollArea* scrollArea(QWidget* parent, QWidget* content) {
    auto* area = new QScrollArea(parent);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(content);
    area->setGeometry(0, 0, 320, 200);
    return area;
}

struct Case {
    const char* name;
    std::function<void(QWidget&)> build;
    QStringList kinds;
};

const Case cases[] = {
    {"a line wider than its label",
     [](QWidget& w) {
         label(&w, longText, {10, 10, 120, 20});
     },
     {"text cut"}},
    {"a wrapped label centred narrow in its row, as tall as the row's width needs",
     [](QWidget& w) {
         auto* column = new QVBoxLayout(&w);
         column->addStretch();
         auto* message = new QLabel(longText, &w);
         message->setWordWrap(true);
         column->addWidget(message, 0, Qt::AlignHCenter);
         column->addStretch();
         // The layout gives the label the height its text needs at the row's
         // full width, and the narrower width it asks for. Where that height
         // is enough for its own width in this machine's font, more words
         // make it too little: the fault shows in any font.
         w.show();
         for (int words = 0; words < 60; ++words) {
             QCoreApplication::processEvents();
             if (message->height() < message->heightForWidth(message->width())) return;
             message->setText(message->text() + QStringLiteral(" week"));
         }
         ADD_FAILURE() << "no text found whose label is cut";
     },
     {"text cut"}},
    {"a wrapped label in its own row at the full width",
     [](QWidget& w) {
         auto* column = new QVBoxLayout(&w);
         column->addStretch();
         auto* message = new QLabel(longText + QStringLiteral(" ") + longText, &w);
         message->setWordWrap(true);
         message->setAlignment(Qt::AlignHCenter);
         column->addWidget(message);
         column->addStretch();
     },
     {}},
    {"a label cut by the window's edge",
     [](QWidget& w) {
         label(&w, QStringLiteral("Sensitive"), {-30, 10, 90, 20});
     },
     {"text cut"}},
    {"a line cut on purpose with an ellipsis",
     [](QWidget& w) {
         auto* line = new stashwell::ElidedLabel(&w);
         line->setText(longText);
         line->setGeometry(10, 10, 120, 24);
     },
     {}},
    {"a hidden label that would not fit",
     [](QWidget& w) {
         label(&w, longText, {10, 10, 40, 20})->hide();
     },
     {}},
    {"a button drawn over a label's text",
     [](QWidget& w) {
         label(&w, QStringLiteral("Design review"), {10, 10, 200, 20});
         (new QPushButton(QStringLiteral("Save"), &w))->setGeometry(40, 5, 80, 30);
     },
     {"covered"}},
    {"a button beside a label's text",
     [](QWidget& w) {
         label(&w, QStringLiteral("Design review"), {10, 10, 200, 20});
         (new QPushButton(QStringLiteral("Save"), &w))->setGeometry(220, 5, 80, 30);
     },
     {}},
    {"a card with its buttons on a layer over the labels behind it",
     [](QWidget& w) {
         label(&w, QStringLiteral("Design review"), {10, 10, 200, 20});
         auto* layer = new QWidget(&w);
         layer->setGeometry(0, 0, 320, 200);
         (new QPushButton(QStringLiteral("Delete"), layer))->setGeometry(20, 5, 80, 30);
     },
     {}},
    {"two labels over each other",
     [](QWidget& w) {
         label(&w, QStringLiteral("Connect your calendars"), {10, 10, 200, 20});
         label(&w, QStringLiteral("Google sign-in"), {10, 14, 200, 20});
     },
     {"covered"}},
    {"a button below the window",
     [](QWidget& w) { (new QPushButton(QStringLiteral("Save"), &w))->setGeometry(10, 190, 80, 30); },
     {"out of reach", "text cut"}},
    {"a button below the view of a scroll area that scrolls to it",
     [](QWidget& w) {
         auto* content = new QWidget;
         content->setMinimumHeight(600);
         (new QPushButton(QStringLiteral("Save"), content))->setGeometry(10, 500, 80, 30);
         label(content, QStringLiteral("Far down"), {10, 550, 100, 20});
         scrollArea(&w, content);
     },
     {}},
    {"a button outside the content of its scroll area",
     [](QWidget& w) {
         auto* content = new QWidget;
         content->setMinimumHeight(300);
         (new QPushButton(QStringLiteral("Save"), content))->setGeometry(10, 320, 80, 30);
         scrollArea(&w, content);
     },
     {"out of reach", "text cut"}},
    {"buttons squeezed below their size by a window too small for them",
     [](QWidget& w) {
         auto* column = new QVBoxLayout(&w);
         for (int row = 0; row < 12; ++row) column->addWidget(new QPushButton(QStringLiteral("Row"), &w));
     },
     {"squeezed", "text cut"}},
};

TEST(LayoutAuditTest, FindsEachFaultAndNoneWhereThereIsNone) {
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto shown = window();
        test.build(*shown);
        shown->show();
        for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
        QStringList kinds;
        QStringList lines;
        for (const LayoutFault& fault : auditLayout(*shown)) {
            if (!kinds.contains(fault.kind)) kinds.append(fault.kind);
            lines.append(fault.kind + QStringLiteral(": ") + fault.widget + QStringLiteral(", ") +
                         fault.details);
        }
        kinds.sort();
        EXPECT_EQ(kinds.join(QStringLiteral(", ")).toStdString(),
                  test.kinds.join(QStringLiteral(", ")).toStdString())
            << qPrintable(lines.join(QLatin1Char('\n')));
    }
}

TEST(LayoutAuditTest, NamesTheWidgetAPersonLooksFor) {
    QWidget shown;
    auto* button = new QPushButton(QStringLiteral("Mark Up"), &shown);
    button->setObjectName(QStringLiteral("markUp"));
    button->setAccessibleName(QStringLiteral("Mark up the screenshot"));
    EXPECT_EQ(describe(*button), QStringLiteral("QPushButton 'markUp' [Mark up the screenshot] \"Mark Up\""));
}

}  // namespace
}  // namespace layoutcheck
