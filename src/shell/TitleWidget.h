#pragma once
// The bar along the top of the main window: the theme logo, one navigation
// button for Home, one for the e-map and one per work area open inside the main
// window (most recently opened first, the rest behind an add button's menu when
// they do not fit), and the seven system buttons. It owns no work area: it
// reports the operator's choices by signals and the main window calls its open
// and remove operations as areas come and go.

#include <QFont>
#include <QList>
#include <QWidget>

class PushButton;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QSpacerItem;
class SkinChooseWidget;
class ToolButton;

class TitleWidget : public QWidget
{
    Q_OBJECT

public:
    // In the order of the navigation buttons.
    enum Area {
        Home, Emap, Real1, Real2, Real3, Real4, EventCenter, PlayBack, EventPro, ConfigSet,
        ResManage, VistorSys, Profile, UserManage, BasicManage, FileManage, VersionManage,
        AreaCount
    };
    enum SystemButton { SkinButton, UserButton, LockButton, HelpButton, MinButton, MaxButton, CloseButton,
                        SystemButtonCount };

    // An area's turn, close and drag-out signals; close and drag-out are null
    // for Home and Emap.
    using AreaSignal = void (TitleWidget::*)();
    struct AreaSignals
    {
        AreaSignal turn;
        AreaSignal close;
        AreaSignal dragOut;
    };
    static AreaSignals areaSignals(Area area);

    explicit TitleWidget(QWidget *parent = nullptr);
    ~TitleWidget() override;

    // The area has been shown inside the main window: its button becomes the
    // first after Home and Emap and the only selected one.
    void openArea(Area area);
    // The area has been closed or dragged out; nothing is emitted.
    void removeArea(Area area);
    // The area refused the close its button asked for: the button returns to
    // the place it had and the area is the selected one.
    void keepArea(Area area);
    void setHomeSelected();

    // Created hidden with the bar and shown, marking the stored skin, by the skin button.
    SkinChooseWidget *skinChooser() const { return m_skinChooser; }

    void openReal1() { openArea(Real1); }
    void openReal2() { openArea(Real2); }
    void openReal3() { openArea(Real3); }
    void openReal4() { openArea(Real4); }
    void openEventCenter() { openArea(EventCenter); }
    void openPlayBack() { openArea(PlayBack); }
    void openEventPro() { openArea(EventPro); }
    void openConfigSet() { openArea(ConfigSet); }
    void openResManage() { openArea(ResManage); }
    void openVistorSys() { openArea(VistorSys); }
    void openProfile() { openArea(Profile); }
    void openUserManage() { openArea(UserManage); }
    void openBasicManage() { openArea(BasicManage); }
    void openFileManage() { openArea(FileManage); }
    void openVersionManage() { openArea(VersionManage); }
    void removeReal1() { removeArea(Real1); }
    void removeReal2() { removeArea(Real2); }
    void removeReal3() { removeArea(Real3); }
    void removeReal4() { removeArea(Real4); }
    void removeEventCenter() { removeArea(EventCenter); }
    void removePlayBack() { removeArea(PlayBack); }
    void removeEventPro() { removeArea(EventPro); }
    void removeConfigSet() { removeArea(ConfigSet); }
    void removeResManage() { removeArea(ResManage); }
    void removeVistorSys() { removeArea(VistorSys); }
    void removeProfile() { removeArea(Profile); }
    void removeUserManage() { removeArea(UserManage); }
    void removeBasicManage() { removeArea(BasicManage); }
    void removeFileManage() { removeArea(FileManage); }
    void removeVersionManage() { removeArea(VersionManage); }

    // ---- State, for the main window and tests
    QList<Area> openAreas() const;
    ToolButton *navigationButton(Area area) const { return m_buttons[area]; }
    PushButton *systemButton(SystemButton button) const { return m_systemButtons[button]; }
    QPushButton *addButton() const { return m_addButton; }
    QMenu *overflowMenu() const { return m_menu; }
    bool isFullScreen() const { return m_fullScreen; }
    // The room for navigation buttons: from Home's left edge to 10 pixels
    // before the change-skin button, taken from the bar's width so that it
    // does not depend on the row as it is laid out now.
    int availableWidth() const;

signals:
    void real1Dragout();
    void real2Dragout();
    void real3Dragout();
    void real4Dragout();
    void eventCenterDragout();
    void playBackDragout();
    void eventProDragout();
    void configSetDragout();
    void resManageDragout();
    void userManageDragout();
    void basicManageDragout();
    void fileManageDragout();
    void versionManageDragout();
    void visitorSysDragout();
    void profileDragout();

    void logout();
    void help();
    void lockScreen();
    void showMin();
    void showFullScreen();
    void showNormal();
    void closeWidget();
    void winFullStatusNow(bool full);
    // The skin chooser has just been shown (the main window may place it).
    void showSkinChooser();

    void turnHome();
    void turnEmap();
    void turnReal1();
    void turnReal2();
    void turnReal3();
    void turnReal4();
    void turnEventCenter();
    void turnPlayBack();
    void turnEventPro();
    void turnConfigSet();
    void turnResManage();
    void turnUserManage();
    void turnBasicManage();
    void turnFileManage();
    void turnVersionManage();
    void turnVistorSys();
    void turnProfile();

    void closeReal1();
    void closeReal2();
    void closeReal3();
    void closeReal4();
    void closeEventCenter();
    void closePlayBack();
    void closeEventPro();
    void closeConfigSet();
    void closeResManage();
    void closeUserManage();
    void closeBasicManage();
    void closeFileManage();
    void closeVersionManage();
    void closeVistorSys();
    void closeProfile();

public slots:
    void translateLanguage();
    void fullScreen();
    void onSlotClickedChangeSkins();
    void onSlotChangedSkin(bool defaultSkin);
    void addClicked();
    // The two settings pages' cancel: both settings areas leave the bar, the
    // page that cancelled first.
    void onBasicSettingsCancelled();
    void onFileSettingsCancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createSystemButtons();
    void createNavigationButtons();
    void applySkinPictures(bool defaultSkin);
    void refreshAreaButtons();
    void moveIntoView(int index);
    void selectAlone(Area area);
    void areaClicked(Area area);
    void areaClosed(Area area);
    void areaDraggedOut(Area area);
    void menuChosen(Area area);
    Area areaOf(const ToolButton *button) const;

    ToolButton *m_buttons[AreaCount] = {};
    PushButton *m_systemButtons[SystemButtonCount] = {};
    QList<ToolButton *> m_openButtons;
    // Where the button of the area last closed stood, for keepArea.
    int m_closedAt = -1;
    QLabel *m_logo = nullptr;
    SkinChooseWidget *m_skinChooser = nullptr;
    QPushButton *m_addButton = nullptr;
    QMenu *m_menu = nullptr;
    QSpacerItem *m_spacer = nullptr;
    QHBoxLayout *m_leftRow = nullptr;
    QFont m_barFont;
    QFont m_menuFont;
    bool m_fullScreen = false;
    bool m_defaultSkin = true;
};
