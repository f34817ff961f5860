#pragma once
// The right-hand side of the palette's list: the row the model names as the
// detail row, as a folder summary, a saved item or a history item. Another
// item gets a fresh item view, so a draft never passes from one item to the
// next; the old view saves its pending edit as it leaves.
#include <QWidget>

#include "views/palette/PaletteViewServices.h"

#include <optional>

class QLabel;

namespace stashwell {

class ItemDetail;
class PaletteModel;

class DetailPane : public QWidget {
    Q_OBJECT

public:
    enum class Shown { nothing, folder, saved, item };

    DetailPane(PaletteModel& model, const PaletteViewServices& services, QWidget* parent = nullptr);
    ~DetailPane() override;

    Shown shown() const { return shown_; }
    // The item view while a history item is shown, else null.
    ItemDetail* itemDetail() const { return itemDetail_; }
    // The folder summary's texts: name, count, hint.
    QString folderName() const;
    QString folderCount() const;
    QString folderHint() const;

    static QString itemCountText(std::int64_t count);

private:
    void refresh();
    void rebuild();
    void clear();
    QWidget* folderSummary();

    PaletteModel& model_;
    PaletteViewServices services_;
    Shown shown_ = Shown::nothing;
    // The identity of the row shown ("i-…", "f-…", "s-…").
    std::optional<QString> shownID_;
    QWidget* content_ = nullptr;
    ItemDetail* itemDetail_ = nullptr;
    QLabel* folderName_ = nullptr;
    QLabel* folderCount_ = nullptr;
    QLabel* folderHint_ = nullptr;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
};

}  // namespace stashwell
