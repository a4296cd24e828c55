#pragma once
// One tile of the wall configuration page: a wall's name, split picture,
// enable box and modify and delete buttons; or, with tvsize -1, the add tile.

#include <QWidget>

class PlanViewIconWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

class SplitViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SplitViewWidget(QWidget *parent = nullptr);

    int tvsize = 4;
    int wallId = -1;

    void setWall(int id, const QString &name, int screens, int active);
    // The add tile: the plus picture alone.
    void setAddTile();

    QLabel *nameLabel() const { return m_name; }
    PlanViewIconWidget *picture() const { return m_picture; }
    QCheckBox *enableBox() const { return m_enable; }
    QPushButton *modifyButton() const { return m_modify; }
    QPushButton *deleteButton() const { return m_delete; }

signals:
    void signalclicked();
    void signalDel();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void startAdding();
    void onModify();
    void onDelete();
    void onEnable(bool checked);
    void showEnableText();
    void retranslate();

    bool m_pressed = false;
    int m_active = -1;
    QVBoxLayout *m_box = nullptr;
    QLabel *m_name = nullptr;
    PlanViewIconWidget *m_picture = nullptr;
    QCheckBox *m_enable = nullptr;
    QPushButton *m_modify = nullptr;
    QPushButton *m_delete = nullptr;
};
