#pragma once
// Draws the row controls of the added-devices table and answers clicks on them:
// the tick box with the row number in the first column, and the Delete,
// Modify and Operate buttons in the last, each its caption and its picture,
// one control that a click anywhere on it presses. Painted, not widgets: a
// table of a thousand devices would otherwise build several thousand widgets
// at every refill. While the table has the keyboard, a frame marks the word
// (tick box or button) that keys press on the current row; the table moves it.

#include <QPixmap>
#include <QStyledItemDelegate>

#include <array>

class ManageDeviceRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Button { DeleteButton, ModifyButton, OperateButton };
    // The row's words from left to right, as the keyboard walks them.
    enum Word { TickWord, DeleteWord, ModifyWord, OperateWord, WordCount };
    static constexpr int kTickColumn = 0;
    static constexpr int kButtonColumn = 8;

    explicit ManageDeviceRowDelegate(QObject *parent = nullptr);

    // Where the tick box (with its number) and a button (caption and picture) sit in a cell.
    static QRect tickRect(const QRect &cell);
    QRect buttonRect(const QRect &cell, Button button) const;
    QRect captionRect(const QRect &cell, Button button) const;
    QRect pictureRect(const QRect &cell, Button button) const;

    // The word of the current row that the keyboard is on.
    void setKeyWord(Word word) { m_keyWord = word; }
    Word keyWord() const { return m_keyWord; }
    // Where a word is drawn in its cell (the tick's cell for the tick box, the
    // buttons' cell for a button), and the word at a point of a cell of that column.
    QRect wordRect(const QRect &cell, Word word) const;
    int wordAt(int column, const QRect &cell, const QPoint &point) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

signals:
    // A click released on the tick box or on a button of that row.
    void tickClicked(int row);
    void buttonClicked(int row, ManageDeviceRowDelegate::Button button);

private:
    struct Placement
    {
        QRect caption;
        QRect picture;
        QRect button() const { return caption.united(picture); }
    };

    static QString caption(Button button);
    std::array<Placement, 3> placements(const QRect &cell) const;
    // The button that holds the point; -1 for none.
    int buttonAt(const QRect &cell, const QPoint &point) const;
    // The row's own text colour: the selection's on a selected row.
    static QColor textColour(const QStyleOptionViewItem &option);
    void paintTick(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintButtons(QPainter *painter, const QStyleOptionViewItem &option) const;
    // The keyboard's frame around its word, on the current row of a table that has the focus.
    void paintKeyFrame(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QFont m_captionFont;
    QPixmap m_tick[2];
    // Per button: normal, hovered, pressed, on a selected row.
    QPixmap m_pictures[3][4];
    Word m_keyWord = DeleteWord;
};
