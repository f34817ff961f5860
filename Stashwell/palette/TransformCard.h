#pragma once
// The transform panel's state (what ran, its result or failure, the text as
// edited), with its own change signal that fires only when the state changed.
// The panel's view draws it and writes the user's edits; the model fills it
// when a transform runs and clears it when the panel closes.
#include <QObject>

#include <optional>

#include "palette/TransformState.h"

namespace stashwell {

class TransformCard : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // None while no transform panel is open.
    const std::optional<TransformState>& state() const { return state_; }
    void setState(const std::optional<TransformState>& state);

signals:
    void stateChanged();

private:
    std::optional<TransformState> state_;
};

}  // namespace stashwell
