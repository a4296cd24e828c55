#pragma once
// Adds a wall or modifies one through the store's edit buffer: name, note and
// "Active" above the three steps. Finish saves; a refused save keeps
// everything entered.

#include <QWidget>

class QCheckBox;
class QLineEdit;
class TvWallNavigationWidget;

class TvWallWizard : public QWidget
{
    Q_OBJECT
public:
    explicit TvWallWizard(QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *noteField() const { return m_note; }
    QCheckBox *activeBox() const { return m_active; }
    TvWallNavigationWidget *navigation() const { return m_navigation; }

signals:
    void signalCancel();
    void signalFinish();

protected:
    void changeEvent(QEvent *event) override;

private:
    void onFinish();
    void retranslate();

    class QLabel *m_nameLabel = nullptr;
    class QLabel *m_noteLabel = nullptr;
    QLineEdit *m_name = nullptr;
    QCheckBox *m_active = nullptr;
    QLineEdit *m_note = nullptr;
    TvWallNavigationWidget *m_navigation = nullptr;
};
