#pragma once
// A row of segments of which at most one is selected, drawn as the
// desktop's small segmented control: a faint track with the selected
// segment raised on it. The owner decides the selection; a click only
// reports the segment chosen.
#include <QStringList>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace stashwell {

class SegmentedPicker : public QWidget {
    Q_OBJECT

public:
    static constexpr int pickerHeight = 22;
    static constexpr int inset = 2;
    static constexpr int segmentPadding = 9;

    explicit SegmentedPicker(const QStringList& titles, QWidget* parent = nullptr);
    // Each segment shows its symbol before its title.
    SegmentedPicker(const QStringList& titles, const QStringList& symbolNames, QWidget* parent = nullptr);

    // The segments share the width the picker is given, instead of keeping
    // their natural sizes.
    void fillWidth();

    // None selects no segment.
    void setSelectedIndex(std::optional<int> index);
    std::optional<int> selectedIndex() const { return selected_; }
    QAbstractButton* segment(int index) const;
    int count() const { return int(segments_.size()); }

    static QFont font();

signals:
    void segmentChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QAbstractButton*> segments_;
    std::optional<int> selected_;
};

}  // namespace stashwell
