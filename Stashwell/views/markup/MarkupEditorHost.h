#pragma once
// What the markup editor needs of whoever shows it: closing, finishing with
// or without a paste, whether a paste is offered and into which
// application, the clock of its double clicks, and moving the panel by the
// editor's top bar.
#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

namespace stashwell {

class Clock;

class MarkupEditorHost : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void closeEditor() = 0;
    // Saves to the history and copies the image; pastes it too when asked.
    virtual void finish(bool paste) = 0;
    // Whether the editor offers to paste into the application in front.
    virtual bool pasteOffered() const = 0;
    // The name of that application; none when it is not known.
    virtual std::optional<QString> pasteTargetName() const = 0;
    virtual const Clock& clock() const = 0;
    virtual void panelMoved(QPoint origin) = 0;
    virtual void resetPanelPosition() = 0;

signals:
    // pasteOffered or pasteTargetName changed.
    void pasteOfferChanged();
};

}  // namespace stashwell
