#pragma once
// The small window in which the operator names a new organisation. Escape
// closes it without adding anything, as Cancel does.

#include <QWidget>

class QLineEdit;
class QPushButton;

class Popwindow : public QWidget
{
    Q_OBJECT
public:
    explicit Popwindow(QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_edit; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void signalName(QString name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void accept();

    QLineEdit *m_edit = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
