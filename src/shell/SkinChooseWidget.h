#pragma once
// The skin chooser: four built-in skins and the operator's own pictures from
// the "skin" folder. A click previews a skin on the whole client, "save"
// stores it in config.ini "skin/skinPath", "cancel" returns to the stored one.

#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QMenu;
class QModelIndex;
class QPushButton;

class SkinChooseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SkinChooseWidget(QWidget *parent = nullptr);

    // Absolute paths of the png, jpg and bmp files (any case; regular files,
    // no links) of the folder, in name order ignoring case. Empty without the folder.
    static QStringList findSkinFiles(const QString &folder);
    // folder/fileName, or folder/<base>_<n>.<suffix> with the first n whose file does not exist yet.
    static QString freeDestination(const QString &folder, const QString &fileName);
    // The "skin" folder of the data folder.
    static QString skinFolder();

    // Copies the picture into the skin folder and lists it as the current row;
    // false, with a message, when it cannot be read or copied.
    bool addCustomSkin(const QString &fileName);

    QListWidget *skinList() const { return m_list; }
    QString currentSkinPath() const;

public slots:
    void onSlotSelCurentSkinStatus();
    void onSlotReviewSkin(const QModelIndex &index);
    void onSlotCustomSkin();
    void onSlotSaveSkin();
    void onSlotCancelHandle();
    void onSlotItemDeleteAction();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initStyle();
    void initConnections();
    void fillSkinList();
    void translateLanguage();
    void appendSkin(const QString &path, int customNumber);
    void previewSkin(const QString &path);
    static QString storedSkinPath();

    QPushButton *m_closeButton = nullptr;
    QPushButton *m_customButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QListWidget *m_list = nullptr;
    QMenu *m_menu = nullptr;
    class QLabel *m_titleLabel = nullptr;
    QString m_lastCustomFile;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
