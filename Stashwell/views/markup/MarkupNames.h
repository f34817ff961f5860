#pragma once
// What the editor and the guide call the markup vocabulary: each tool's
// symbol and title, and the names of the colours, sizes and border styles.
#include <QString>

#include "markup/MarkupTool.h"

namespace stashwell {

struct MarkupToolLook {
    QString symbol;
    QString title;
};

MarkupToolLook markupToolLook(MarkupTool tool);
QString markupColorName(MarkupColor color);
QString markSizeLabel(MarkSize size);
QString borderStyleName(BorderStyle style);

}  // namespace stashwell
