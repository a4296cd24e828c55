#pragma once
// A centred check box for a table cell that carries its row number.

#include <QMap>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QHBoxLayout;

class CheckBox : public QWidget
{
    Q_OBJECT
public:
    // The text is the box's label and, read as a number, the carried index.
    explicit CheckBox(const QString &text, QWidget *parent = nullptr);

    Qt::CheckState checkState() const;
    // Changes the box without a signal (a header's select-all uses it).
    void setCheckState(Qt::CheckState state);
    void setText(const QString &text);
    void setData(int key, const QVariant &value);
    QVariant getData(int key);
    int index() const { return m_index; }

signals:
    void stateChanged(int index, bool state);

public slots:
    void stateChangedSlot(bool checked);

private:
    int m_index = 0;
    QCheckBox *m_box = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QMap<int, QVariant> m_data;
};
