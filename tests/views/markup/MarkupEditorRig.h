/*
 * Builds a markup editor and its view for the tests, with a host that writes each request into a
 * list instead of acting on it. A button click in the view thus ends as a word in calls, which a
 * test compares.
 */
#pragma once
// A markup editor on a plain screenshot with a host that records what the
// editor asks of it, on a virtual clock.
#include <QImage>
#include <QStringList>

#include <memory>

#include "markup/MarkupEditor.h"
#include "platform/fake/FakeClock.h"
#include "views/markup/MarkupEditorHost.h"
#include "views/markup/MarkupView.h"

namespace stashwell::markuptest {

// Keeps references to the list and the clock, so both have to outlive it. A test sets offered or
// target and then emits pasteOfferChanged to have the view read them again.
class RecordingHost : public MarkupEditorHost {
public:
    explicit RecordingHost(QStringList& calls, const Clock& clock) : calls_(calls), clock_(clock) {}

    void closeEditor() override { calls_.append("close"); }
    void finish(bool paste) override { calls_.append(paste ? "finish paste" : "finish"); }
    bool pasteOffered() const override { return offered; }
    std::optional<QString> pasteTargetName() const override { return target; }
    const Clock& clock() const override { return clock_; }
    void panelMoved(QPoint) override { calls_.append("moved"); }
    void resetPanelPosition() override { calls_.append("reset"); }

    bool offered = false;
    std::optional<QString> target;

private:
    QStringList& calls_;
    const Clock& clock_;
};

// Members are destroyed in reverse order, so the view and its host go before the editor, the list
// and the clock they refer to.
struct EditorRig {
    FakeClock clock;
    QStringList calls;
    std::unique_ptr<MarkupEditor> editor;
    RecordingHost* host = nullptr;
    std::unique_ptr<MarkupView> view;

    explicit EditorRig(QSize size = QSize(1200, 720), double pixelsPerPoint = 2) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(230, 232, 236));
        editor = std::make_unique<MarkupEditor>(image, std::nullopt, pixelsPerPoint);
        auto recording = std::make_unique<RecordingHost>(calls, clock);
        // The pointer is taken before ownership moves to the view; it stays usable only while the
        // view keeps the host.
        host = recording.get();
        view = std::make_unique<MarkupView>(*editor, std::move(recording));
    }
};

}  // namespace stashwell::markuptest
