#pragma once
// The "Device Manage" page of the resource management window: the left bar
// and one of the two device pages (encoders, decoders).

#include <QWidget>

class DeviceManageLeftWidget;
class Encoder;
class FirstLoginCompletion;
class QVBoxLayout;

class DeviceManage : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceManage(QWidget *parent = nullptr);

    void resetPages();
    Encoder *encoderPage() const { return m_encoderPage; }
    Encoder *decoderPage() const { return m_decoderPage; }
    DeviceManageLeftWidget *leftBar() const { return m_leftBar; }

signals:
    void deviceTableChanged();

public slots:
    void showEncoder();
    void showDecoder();
    void setHasManageSelectAll(bool flag);
    void startSearchDevice();

private:
    FirstLoginCompletion *m_completion = nullptr;
    DeviceManageLeftWidget *m_leftBar = nullptr;
    QVBoxLayout *m_rightColumn = nullptr;
    Encoder *m_encoderPage = nullptr;
    Encoder *m_decoderPage = nullptr;
};
