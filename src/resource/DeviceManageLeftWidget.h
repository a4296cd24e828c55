/*
 * Offers two page buttons, with slots that carry out a choice and signals that report it.
 */
#pragma once
// The narrow bar of the device management page: "Encoder" and "Decoder".

#include <QWidget>

class QPushButton;

class DeviceManageLeftWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceManageLeftWidget(QWidget *parent = nullptr);

    QPushButton *encoderButton() const { return m_encoder; }
    QPushButton *decoderButton() const { return m_decoder; }

signals:
    void decoderClicked();
    void encoderClicked();

public slots:
    // Calling a slot directly has the same effect as a click, signal included.
    void decoderslot();
    void encoderslot();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Restyles both buttons, so that exactly one is highlighted.
    void choose(bool encoder);

    QPushButton *m_encoder = nullptr;
    QPushButton *m_decoder = nullptr;
};
