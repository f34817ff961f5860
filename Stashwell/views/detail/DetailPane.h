#pragma once
// The right-hand side of the palette's list: the search session's detail
// row, as a folder summary, a saved item or a history item. Another item
// gets a fresh item view, so a draft never passes from one item to the
// next; the old view saves its pending edit as it leaves. What the item
// views ask of the palette goes to the host the pane is given. After a
// typed query the pane follows once the list has been drawn with the
// query's rows: the list is what the typing looks at, and building an item
// view would hold its drawing back.
#include <QWidget>

#include "views/kit/PaletteViewServices.h"

#include <memory>
#include <optional>

class QLabel;

namespace stashwell {

class ItemDetail;
class ItemDetailHost;
class ScheduledWork;
class SavedItemCard;
class SearchSession;
class SensitiveBlur;

class DetailPane : public QWidget {
    Q_OBJECT

public:
    enum class Shown { nothing, folder, saved, item };

    // Takes the host, which lives as long as the pane.
    DetailPane(SearchSession& search, SavedItemCard& savedCard, const SensitiveBlur& blur,
               std::unique_ptr<ItemDetailHost> host, const PaletteViewServices& services,
               QWidget* parent = nullptr);
    ~DetailPane() override;

    Shown shown() const { return shown_; }
    // The item view while a history item is shown, else null.
    ItemDetail* itemDetail() const { return itemDetail_; }
    // The folder summary's texts: name, count, hint.
    QString folderName() const;
    QString folderCount() const;
    QString folderHint() const;

    static QString itemCountText(std::int64_t count);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    // Holds the next refresh back until the event loop has drawn the list.
    void followQuery();
    void rebuild();
    void clear();
    QWidget* folderSummary();

    SearchSession& search_;
    SavedItemCard& savedCard_;
    const SensitiveBlur& blur_;
    std::unique_ptr<ItemDetailHost> host_;
    PaletteViewServices services_;
    Shown shown_ = Shown::nothing;
    // The identity of the row shown ("i-…", "f-…", "s-…").
    std::optional<QString> shownID_;
    QWidget* content_ = nullptr;
    // The appearance the shown view was built in.
    bool dark_ = false;
    ItemDetail* itemDetail_ = nullptr;
    QLabel* folderName_ = nullptr;
    QLabel* folderCount_ = nullptr;
    QLabel* folderHint_ = nullptr;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    // While set, a typed query's rows are being drawn: the refresh waits.
    std::unique_ptr<ScheduledWork> afterList_;
};

}  // namespace stashwell
