#pragma once
// The history reads of the palette that fail: each is logged with its reason
// and a severity once, not on every keystroke, and logged again only after
// it has succeeded in between or fails for another reason.
#include <QHash>
#include <QString>

#include <exception>

namespace stashwell {

class PaletteReadFailures {
public:
    // What was read.
    enum class Read { rows, folders, itemCount, savedValue, appCompletion };

    // Logs the failure, unless this read failed for the same reason last time.
    void failed(Read read, const std::exception& error);
    void succeeded(Read read);

private:
    QHash<Read, QString> failing_;
};

}  // namespace stashwell
