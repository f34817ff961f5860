#pragma once
// The screenshots of the markup editor: its states over an in-memory
// palette (rendered as the palette's states are), and pictures drawn on
// their own: the markup guide and each tool's sample.
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

#include "PaletteStates.h"

namespace screenshots {

QList<PaletteState> markupStates();

struct Picture {
    QString name;
    std::function<QImage()> render;
};

QList<Picture> markupPictures();

}  // namespace screenshots
