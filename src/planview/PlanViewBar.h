#pragma once
// The bar above the editor grid: caption, plan name and the Preview box that
// starts and stops the editor's preview tour.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class Label;

class PlanViewBar : public QWidget
{
    Q_OBJECT
public:
    explicit PlanViewBar(QWidget *parent = nullptr);

    QString planName() const;
    void setPlanName(const QString &name);
    void clearPlanName();
    QLineEdit *nameEdit() const { return m_name; }
    QCheckBox *previewBox() const { return m_preview; }
    void setPreviewOn(bool on);

signals:
    void closePlanviewVideo();
    void startPlanviewPreView();

public slots:
    void stateChangedSlot(int state);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    Label *m_caption;
    QLabel *m_nameLabel;
    QLineEdit *m_name;
    QCheckBox *m_preview;
};
