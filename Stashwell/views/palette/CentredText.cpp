#include "views/palette/CentredText.h"

#include <QHBoxLayout>
#include <QLabel>

namespace stashwell {

QLabel* centredText(const QFont& font, int maxWidth, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setMaximumWidth(maxWidth);
    return label;
}

void addCentredRow(QBoxLayout& column, QLabel* text) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(text, 1);
    row->addStretch();
    column.addLayout(row);
}

}  // namespace stashwell
