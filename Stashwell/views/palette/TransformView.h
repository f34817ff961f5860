#pragma once
// The panel that shows the result of a text transform (formatted JSON,
// contacts as CSV, sorted lines, ...) in place of the list and the detail:
// the result to read or edit, a table and its CSV text to switch between,
// and the keys that copy, export or paste it. The panel only edits the
// result, switches editing and closes itself; the copying, exporting and
// pasting are the model's keys, which its footer names.
#include <QStringList>
#include <QWidget>

#include <optional>
#include <set>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace stashwell {

class PaletteKeyForwarder;
class PaletteModel;
struct TransformState;

class TransformView : public QWidget {
    Q_OBJECT

public:
    static constexpr int panelWidth = 760;
    static constexpr int panelHeight = 480;

    struct Hint {
        QString name;
        QStringList keys;
        friend bool operator==(const Hint&, const Hint&) = default;
    };

    explicit TransformView(PaletteModel& model, QWidget* parent = nullptr);

    // The back button's work: overlay and transform to none, the search
    // field takes the focus again.
    void closePanel();

    // The footer's key hints for a transform; only "Back" after a failure.
    static QList<Hint> hints(const TransformState& state, const std::optional<QString>& targetAppName);
    // Messages that point at a line (a JSON error) are set monospaced.
    static bool showsErrorMonospaced(const QString& error) { return error.contains(QStringLiteral("line")); }
    // The table of a result, read-only.
    static QWidget* makeTablePreview(const std::vector<std::vector<std::string>>& table,
                                     const std::set<int>& uncertainRows, QWidget* parent);

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildFooter();
    void refresh();
    void refreshFooter();
    void writeEditedText();
    void toggleEditing();

    PaletteModel& model_;
    PaletteKeyForwarder* forwarder_ = nullptr;
    bool refreshing_ = false;
    // Editing as last seen, to move the focus when it changes.
    std::optional<bool> lastEditing_;
    std::optional<std::vector<std::vector<std::string>>> shownTable_;
    std::set<int> shownUncertainRows_;

    QWidget* content_ = nullptr;
    QLabel* actionSymbol_ = nullptr;
    QLabel* actionTitle_ = nullptr;
    QLabel* notes_ = nullptr;
    QPushButton* editToggle_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QWidget* errorPage_ = nullptr;
    QLabel* errorText_ = nullptr;
    QWidget* editorPage_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    QWidget* tablePage_ = nullptr;
    QWidget* tablePreview_ = nullptr;
    QWidget* toast_ = nullptr;
    QLabel* toastText_ = nullptr;
    QWidget* hintBar_ = nullptr;
    QList<Hint> shownHints_;
};

}  // namespace stashwell
