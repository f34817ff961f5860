#include "platform/fake/FakeTextRecognizer.h"

#include <QStringList>

namespace stashwell {

void FakeTextRecognizer::setTexts(const QStringList& texts) {
    std::vector<RecognizedLine> lines;
    const double height = 0.05;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        RecognizedLine line;
        line.text = texts[i];
        const double top = 1.0 - (i + 1) * 0.1;
        line.box = QRectF(0.1, top, 0.01 * texts[i].size(), height);
        for (qsizetype c = 0; c < texts[i].size(); ++c)
            line.characterBoxes.emplace_back(0.1 + 0.01 * c, top, 0.01, height);
        lines.push_back(std::move(line));
    }
    setLines(std::move(lines));
}

}  // namespace stashwell
