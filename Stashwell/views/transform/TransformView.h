#pragma once
// The panel that shows the result of a text transform (formatted JSON,
// contacts as CSV, sorted lines, ...) in place of the list and the detail:
// the result to read or edit, a table and its CSV text to switch between,
// and the keys that copy, export or paste it. The panel draws and edits the
// TransformCard (the result, editing on or off) and asks to be closed
// (closeRequested); the copying, exporting and pasting are the palette's
// keys, which its footer names. Whoever builds the panel hands it the toast
// and the name of the application a paste goes to as they change.
#include <QStringList>
#include <QWidget>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "palette/ToastKind.h"
#include "views/kit/PaletteKeyForwarder.h"

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace stashwell {

class TransformCard;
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

    TransformView(TransformCard& card, const PaletteKeys& keys, QWidget* parent = nullptr);

    // The toast the footer shows, if any.
    void setToast(const std::optional<QString>& toast, ToastKind kind = ToastKind::confirmation);
    // The application a paste goes to, which the footer's hint names.
    void setTargetAppName(const std::optional<QString>& name);

    // The footer's key hints for a transform; only "Back" after a failure.
    static QList<Hint> hints(const TransformState& state, const std::optional<QString>& targetAppName);
    // Messages that point at a line (a JSON error) are set monospaced.
    static bool showsErrorMonospaced(const QString& error) { return error.contains(QStringLiteral("line")); }
    // The table of a result, read-only.
    static QWidget* makeTablePreview(const std::vector<std::vector<std::string>>& table,
                                     const std::set<int>& uncertainRows, QWidget* parent);

signals:
    // The back button: the panel and its transform go, the search field
    // takes the focus again.
    void closeRequested();

private:
    void build(const PaletteKeys& keys);
    QWidget* buildHeader();
    QWidget* buildFooter();
    void refresh();
    void refreshFooter();
    void writeEditedText();
    void toggleEditing();

    TransformCard& card_;
    std::optional<QString> toastShown_;
    ToastKind toastKind_ = ToastKind::confirmation;
    std::optional<QString> targetAppName_;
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
    QLabel* toastSymbol_ = nullptr;
    QLabel* toastText_ = nullptr;
    QWidget* hintBar_ = nullptr;
    QList<Hint> shownHints_;
};

}  // namespace stashwell
