#pragma once
// The device configuration dialog library. One object per opened dialog: Init
// shows the dialog for a device; finished() tells that the operator closed it,
// after which the object may be deleted (deleting it earlier closes the dialog).

#include <QObject>
#include <QPointer>

#if defined(KAVRIN_BUILDING)
#define KAVRIN_API __attribute__((visibility("default")))
#else
#define KAVRIN_API
#endif

#include <QWidget>

class KAVRIN_API Kavrin : public QObject
{
    Q_OBJECT
public:
    explicit Kavrin(QObject *owner = nullptr);
    ~Kavrin() override;

    // Texts in the local 8-bit encoding. The password is used for the device
    // only: it is neither shown nor kept.
    bool Init(const char *address, int port, const char *user, const char *password, QWidget *parent);

    QWidget *dialog() const { return m_dialog; }

signals:
    void finished();

private:
    QPointer<QWidget> m_dialog;
};
