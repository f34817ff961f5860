#pragma once
// Where a controller tells the user the outcome of what they asked for: a
// short notice in the palette (its toast). Main thread only.
#include <QString>

namespace stashwell {

class NoticeSink {
public:
    virtual ~NoticeSink() = default;
    // Shows the text for a moment; a newer notice replaces it.
    virtual void showNotice(const QString& text) = 0;
    // The same for something that failed: it shows as a failure, never as
    // a success.
    virtual void showFailure(const QString& text) = 0;
};

}  // namespace stashwell
