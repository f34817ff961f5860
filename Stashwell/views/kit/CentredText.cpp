#include "views/kit/CentredText.h"

#include <QHBoxLayout>
#include <QLabel>

#include "views/kit/PlainLabel.h"

namespace stashwell {

QLabel* centredText(const QFont& font, int maxWidth, QWidget* parent) {
    QLabel* label = plainLabel(parent, font);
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
