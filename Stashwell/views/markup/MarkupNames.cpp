#include "views/markup/MarkupNames.h"

namespace stashwell {

MarkupToolLook markupToolLook(MarkupTool tool) {
    switch (tool) {
        case MarkupTool::select:
            return {QStringLiteral("cursorarrow"), QStringLiteral("Select and move")};
        case MarkupTool::arrow:
            return {QStringLiteral("arrow.up.right"), QStringLiteral("Arrow")};
        case MarkupTool::box:
            return {QStringLiteral("rectangle"), QStringLiteral("Box")};
        case MarkupTool::text:
            return {QStringLiteral("textformat"), QStringLiteral("Text")};
        case MarkupTool::number:
            return {QStringLiteral("1.circle"), QStringLiteral("Numbered step")};
        case MarkupTool::blur:
            return {QStringLiteral("eye.slash"), QStringLiteral("Blur")};
        case MarkupTool::highlight:
            return {QStringLiteral("highlighter"), QStringLiteral("Highlighter")};
        case MarkupTool::crop:
            return {QStringLiteral("crop"), QStringLiteral("Crop")};
    }
    return {};
}

QString markupColorName(MarkupColor color) {
    switch (color) {
        case MarkupColor::red:
            return QStringLiteral("Red");
        case MarkupColor::yellow:
            return QStringLiteral("Yellow");
        case MarkupColor::green:
            return QStringLiteral("Green");
        case MarkupColor::blue:
            return QStringLiteral("Blue");
        case MarkupColor::black:
            return QStringLiteral("Black");
        case MarkupColor::white:
            return QStringLiteral("White");
    }
    return {};
}

QString markSizeLabel(MarkSize size) {
    switch (size) {
        case MarkSize::small:
            return QStringLiteral("Thin");
        case MarkSize::medium:
            return QStringLiteral("Medium");
        case MarkSize::large:
            return QStringLiteral("Thick");
    }
    return {};
}

QString borderStyleName(BorderStyle style) {
    switch (style) {
        case BorderStyle::white:
            return QStringLiteral("White");
        case BorderStyle::dark:
            return QStringLiteral("Dark");
        case BorderStyle::accent:
            return QStringLiteral("Accent");
    }
    return {};
}

}  // namespace stashwell
