#pragma once
// One physical screen of a video wall, bound to at most one decoder. In the
// wizard it takes decoder drops (the binding); in operation it asks its
// decoder for its windows, shows them, and lays channels or a view plan out
// on the decoder.

#include "records/PlanViewRecords.h"
#include "tvwall/TvWallRecords.h"

#include <QList>
#include <QTimer>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class Screen;

class SmallScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kInfoTimeoutMs = 10000;

    explicit SmallScreen(QWidget *parent = nullptr);

    int number = -1;

    // False (at creation): the wall is being bound; decoder notices are
    // ignored and nothing is posted. True: the wall drives its decoders.
    void setOperating(bool operating) { m_operating = operating; }
    bool isOperating() const { return m_operating; }

    void requestDecoderInfo(const DECODINGDATA &binding);
    void showWindows(int n);
    void unbindDecoder();
    void clearWindows(bool stopDecoder);
    // Shows a text in place of the decoder's windows (the wizard shows the
    // bound decoder's name).
    void setLabelText(const QString &text);
    void setBinding(const DECODINGDATA &binding) { m_binding = binding; }

    const DECODINGDATA &binding() const { return m_binding; }
    Screen *decoderScreen() const { return m_screen; }
    QString labelText() const;
    bool isBusy() const { return m_busy; }
    const QTimer &infoTimer() const { return m_infoTimer; }
    int planViewWindowCount() const { return m_planViewWndNum; }

public slots:
    void onDeviceNotice(void *notice);
    void onInfoTimeout();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Label { Unbound, Fetching, Timeout, Own };

    void showLabel(Label label, const QString &own = QString());
    void dropPlanView(const QString &text);
    void dropChannel(const QString &key, const QPoint &pos);
    void dropDecoder(const QString &key);
    void endRequest();

    DECODINGDATA m_binding;
    int m_planViewWndNum = -1;
    QList<CHANNELBIND> m_planViewBinds;
    Screen *m_screen = nullptr;
    QVBoxLayout *m_box = nullptr;
    QLabel *m_label = nullptr;
    Label m_labelKind = Label::Unbound;
    QString m_ownLabel;
    bool m_operating = false;
    bool m_busy = false;
    int m_expected = 0;
    int m_received = 0;
    QTimer m_infoTimer;
};
