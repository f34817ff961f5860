#pragma once
// The palette's window: a frameless, always-on-top tool window of 760 × 480
// whose rounded surface is translucent where a compositing manager blends
// windows, and solid (the "reduced transparency" look) where none does. It
// sets the appearance in its colours, so every view inside draws light or
// dark by them. The content fills it.
#include <QWidget>

#include "views/kit/PanelWindow.h"

namespace stashwell {

class GlassPanel : public QWidget, public PanelWindow {
    Q_OBJECT

public:
    static constexpr int panelWidth = 760;
    static constexpr int panelHeight = 480;
    static constexpr double cornerRadius = 24;

    GlassPanel(bool dark, bool translucent);

    bool isDark() const override { return dark_; }
    // Changes the appearance in place: every view inside is told through
    // the change of its colours and draws again.
    void setDark(bool dark);
    bool isTranslucent() const { return translucent_; }
    // Takes the content and makes it fill the panel.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

signals:
    // The desktop's colours or theme changed: a panel that follows the
    // desktop's appearance may have to change its own.
    void desktopAppearanceChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRegion roundedRegion() const;

    bool dark_;
    bool translucent_;
    QWidget* content_ = nullptr;
};

}  // namespace stashwell
