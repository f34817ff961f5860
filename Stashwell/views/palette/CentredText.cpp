#include "views/palette/CentredText.h"

#include <algorithm>

namespace stashwell {

CentredText::CentredText(const QFont& font, int maxWidth, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFont(font);
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setMaximumWidth(maxWidth);
}

int CentredText::heightForWidth(int width) const {
    return QLabel::heightForWidth(std::min(width, maximumWidth()));
}

}  // namespace stashwell
