#pragma once
// Draws the row controls of the added-devices table and answers clicks on them:
// the tick box with the row number in the first column, and the Delete,
// Modify and Operate picture buttons with their captions in the last. Painted,
// not widgets: a table of a thousand devices would otherwise build several
// thousand widgets at every refill.

#include <QPixmap>
#include <QStyledItemDelegate>

#include <array>

class ManageDeviceRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Button { DeleteButton, ModifyButton, OperateButton };
    static constexpr int kTickColumn = 0;
    static constexpr int kButtonColumn = 8;

    explicit ManageDeviceRowDelegate(QObject *parent = nullptr);

    // Where the tick box (with its number) and a button's picture sit in a cell.
    static QRect tickRect(const QRect &cell);
    QRect buttonRect(const QRect &cell, Button button) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

signals:
    // A click released on the tick box or on a button's picture of that row.
    void tickClicked(int row);
    void buttonClicked(int row, ManageDeviceRowDelegate::Button button);

private:
    static QString caption(Button button);
    std::array<QRect, 3> buttonRects(const QRect &cell) const;
    // The button whose picture holds the point; -1 for none.
    int buttonAt(const QRect &cell, const QPoint &point) const;
    void paintTick(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintButtons(QPainter *painter, const QStyleOptionViewItem &option) const;

    QFont m_captionFont;
    QPixmap m_tick[2];
    // Plain, hovered and pressed picture of each button.
    QPixmap m_pictures[3][3];
};
