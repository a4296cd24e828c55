#pragma once
// A layout that places its widgets left to right and wraps to a new row at the
// right edge, like words in a paragraph; used for cards and tiles.

#include <QLayout>
#include <QList>
#include <QMutex>
#include <QStyle>

class FlowLayout : public QLayout
{
    Q_OBJECT
public:
    FlowLayout(QWidget *parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

    // Puts a widget at a place in the order (0 the front; past the end appends).
    void insertWidget(int index, QWidget *widget);

    int layoutHeight() const { return m_layoutHeight; }
    // Lays out (as a trial) in the given width, announces and returns the height needed.
    int resizeForWidth(int width);

signals:
    void resizeParentWidget(int height);

public slots:
    // Clears the selection of every event card but the one that sent the signal.
    void unselectedOtrosItems();

private:
    int doLayout(const QRect &rect, bool trial);
    int horizontalSpacing(QLayoutItem *item) const;
    int verticalSpacing(QLayoutItem *item) const;
    int spacingFromParent(QStyle::PixelMetric metric) const;

    QList<QLayoutItem *> m_items;
    mutable QMutex m_lock;
    int m_hSpacing;
    int m_vSpacing;
    int m_layoutHeight = 0;
    int m_layoutWidth = 0;
};
