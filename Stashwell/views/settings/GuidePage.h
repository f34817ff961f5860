#pragma once
// The guide: everything the palette can do, as the settings panel shows it
// for its Guide section. At the top, the how-to video and the welcome tour
// again; then the markup editor's guide; then the guide's table, one group
// of key-and-description rows per section. Its buttons ask for the video
// and the tour through its signals; it keeps no state of its own.
#include <QWidget>

#include <functional>

class QPushButton;

namespace stashwell {

class GuidePage : public QWidget {
    Q_OBJECT

public:
    // The width of the key column; longer keys wrap inside it.
    static constexpr int keyColumnWidth = 110;

    // `markupGuide` makes the markup editor's how-to under the parent it is
    // given; whoever builds the settings hands it over, as the markup's views
    // are not the settings'. Without it that section is left out.
    explicit GuidePage(const std::function<QWidget*(QWidget* parent)>& markupGuide,
                       QWidget* parent = nullptr);

    QPushButton* watchButton() const { return watch_; }
    QPushButton* replayButton() const { return replay_; }

signals:
    // "Watch How to Use Stashwell".
    void videoRequested();
    // "Replay the Welcome Tour": the tour from its first page.
    void tourRequested();

private:
    QPushButton* watch_;
    QPushButton* replay_;
};

}  // namespace stashwell
