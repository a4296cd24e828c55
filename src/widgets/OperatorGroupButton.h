#pragma once
// The Delete / Modify / Operate buttons of a table row, reporting the row. Each
// button follows its row's selection by itself (see OperateButton); placed in a
// view, the view keeps the keyboard on the highlighted row (see RowFocus).

#include <QWidget>

class OperateButton;
class QHBoxLayout;

class OperatorGroupButton : public QWidget
{
    Q_OBJECT
public:
    // Reads "system/netprofile" itself; tables that fill many rows read it once and
    // use the other constructor.
    explicit OperatorGroupButton(int row, QWidget *parent = nullptr);
    OperatorGroupButton(int row, int netProfile, QWidget *parent);

    void removeModifyButton();
    void removeOperateButton();
    void hideOperateButton();

    OperateButton *deleteButton() const { return m_delete; }
    OperateButton *modifyButton() const { return m_modify; }
    OperateButton *operateButton() const { return m_operate; }

signals:
    void deleteClicked(int row);
    void modifyClicked(int row);
    void operatordevice(int row);
    void bt3clicked(int row);

public slots:
    void deleteSlot();
    void modifySlot();
    void operatorSlot();

private:
    int m_row = 0;
    OperateButton *m_delete = nullptr;
    OperateButton *m_modify = nullptr;
    OperateButton *m_operate = nullptr;
    QHBoxLayout *m_layout = nullptr;
};
