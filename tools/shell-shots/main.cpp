// Renders the shell's windows in English and in Chinese into PNGs, offscreen
// too, in a scratch data folder filled with the shipped defaults:
//   talvex-shell-shots [--out FOLDER]
// Writes <window>_en.png and <window>_zh_CN.png for login, lock, skin,
// version, splash, home, live, live_zoom, live_grid and monitor, and the home page in each built-in
// skin (home-skin_N), once as it stands and once with the tool tips of a
// title-bar button, a business tile and a toolkit tile laid over it
// (home-skin_N-tips); the views whose texts must show whole at the default
// window size (layout-*).

#include "AdminShots.h"
#include "DownloadShots.h"
#include "EmapShots.h"
#include "EventShots.h"
#include "GridPageShots.h"
#include "LayoutShots.h"
#include "LiveShots.h"
#include "MonitorShots.h"
#include "PlanShots.h"
#include "PlanViewShots.h"
#include "PlaybackShots.h"
#include "PlayerShots.h"
#include "PtzShots.h"
#include "PushShots.h"
#include "ResourceShots.h"
#include "ShotSupport.h"
#include "TimeLineShots.h"
#include "TvWallShots.h"
#include "VisitorShots.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/LoginWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/SkinChooseWidget.h"
#include "shell/SkinToolButton.h"
#include "shell/TitleWidget.h"
#include "shell/ManualWindow.h"
#include "shell/VersionWidget.h"
#include "shell/YSplashscreen.h"
#include "shell/lockscreen.h"
#include "widgets/PushButton.h"
#include "widgets/Theme.h"
#include "widgets/ToolTipLook.h"
#include "widgets/WidgetSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTranslator>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Copies each listed file to the same relative place under `to`, making folders on the way; hidden
// files and empty folders are left out. The first failure ends the copy with false and leaves the
// files copied so far. A target that exists counts as a failure, because QFile::copy() does not
// overwrite. A source without files returns true.
bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

// Stands in for the main window: the skin picture behind everything, or the
// light panel of the default skin.
class SkinFrame : public QWidget
{
protected:
    // Drawing into rect() stretches the skin picture to the frame's size without keeping its
    // proportions.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        Theme *theme = Theme::instance();
        if (theme->isDefaultSkin())
            painter.fillRect(rect(), QColor(218, 230, 237));
        else
            painter.drawPixmap(rect(), theme->getSkinPixmap(true));
    }
};

// Qt shows a tool tip in a top-level label of its own and has no public call that returns it, so
// it is looked up by its object name. Returns null when no tip is showing.
QLabel *visibleToolTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            return qobject_cast<QLabel *>(widget);
    }
    return nullptr;
}

// The window with the tool tip of `widget` drawn where it shows.
void drawToolTip(QImage &image, QWidget *window, QWidget *widget)
{
    // No mouse hovers here, so the help event is sent by hand. The tip is a separate window that a
    // grab of `window` leaves out; it is grabbed on its own and painted at its offset from the
    // window's corner: a tip at (140, 90) over a window at (100, 50) lands at (40, 40). If no tip
    // appears, the image stays as it was.
    const QPoint inside = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, inside, widget->mapToGlobal(inside));
    QCoreApplication::sendEvent(widget, &help);
    settle();
    if (QLabel *tip = visibleToolTip()) {
        QPainter painter(&image);
        painter.drawPixmap(tip->pos() - window->mapToGlobal(QPoint(0, 0)), tip->grab());
    }
    QToolTip::hideText();
    settle();
}

// Writes the pictures of one language and remembers whether all went well. m_ok starts true and
// can only turn false, through a failed write or fail(), so a single failure anywhere lasts until
// main() asks for it.
class Shots
{
public:
    Shots(const QString &folder, const QString &suffix) : m_folder(folder), m_suffix(suffix) {}

    bool save(QWidget *window, const QString &name)
    {
        settle();
        // The three values are filled in by one arg() call, so a %1 inside the folder's path is
        // not taken for a placeholder. With the suffix en, home-skin_2 becomes home-skin_2_en.png.
        const QString file = QStringLiteral("%1/%2_%3.png").arg(m_folder, name, m_suffix);
        const bool saved = window->grab().save(file, "PNG");
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
        m_ok = m_ok && saved;
        return saved;
    }
    // For images put together beforehand; there is no window to settle or grab.
    bool saveImage(const QImage &image, const QString &name)
    {
        const QString file = QStringLiteral("%1/%2_%3.png").arg(m_folder, name, m_suffix);
        const bool saved = image.save(file, "PNG");
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
        m_ok = m_ok && saved;
        return saved;
    }
    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }

private:
    QString m_folder;
    QString m_suffix;
    bool m_ok = true;
};

// Renders all scenes in one language and goes on after a failure, which only marks shots. The
// translators must be installed before the call. The order matters: renderLiveWindows brings up
// the simulated NVR that the video wall scenes need later.
void renderAll(Shots &shots, bool chinese)
{
    {
        // QPointer turns null if the window is destroyed on its own, and the delete at the end of
        // the block then does nothing.
        QPointer<LoginWindow> login = new LoginWindow;
        login->show();
        login->findChild<QLineEdit *>(QStringLiteral("userEdit"))->setText(QStringLiteral("admin"));
        login->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(QStringLiteral("password"));
        login->findChild<QCheckBox *>(QStringLiteral("keepBox"))->setChecked(true);
        shots.save(login, QStringLiteral("login"));
        delete login;
    }
    {
        // A short click opens the panel.
        auto *lock = new lockscreen;
        lock->show();
        settle();
        const QPoint centre = lock->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, lock->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(lock, &press);
        // The release comes at the same point as the press, so the pair is a click and not a drag.
        // Its list of held buttons is empty because Qt reports the state after the release.
        QMouseEvent release(QEvent::MouseButtonRelease, centre, lock->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(lock, &release);
        shots.save(lock, QStringLiteral("lock"));
        lock->hide();
        delete lock;
    }
    {
        SkinChooseWidget skins;
        skins.resize(640, 480);
        skins.onSlotSelCurentSkinStatus();
        skins.show();
        shots.save(&skins, QStringLiteral("skin"));
    }
    {
        VersionWidget version;
        version.resize(640, 400);
        version.setDragoutMode();
        version.show();
        shots.save(&version, QStringLiteral("version"));
    }
    {
        // The manual as the client shows it where the desktop opens no PDF.
        ManualWindow manual;
        // Index 1 picks the Chinese manual and 0 the English one. A page that cannot be shown
        // marks the run as failed, yet the window is still saved.
        if (!manual.showPage(ManualWindow::htmlManual(QStringLiteral(TALVEX_DOCS), chinese ? 1 : 0)))
            shots.fail();
        manual.show();
        shots.save(&manual, QStringLiteral("manual"));
    }
    {
        Theme *theme = Theme::instance();
        // The text is part of the splash picture, out of a translator's reach, so the flag chooses
        // the file.
        auto *splash = new YSplashscreen(chinese ? theme->getProgressMainZh() : theme->getProgressMainEn());
        splash->show();
        splash->setProgress(60);
        shots.save(splash, QStringLiteral("splash"));
        delete splash;
    }
    for (int skin = 1; skin <= 4; ++skin) {
        SkinFrame frame;
        frame.resize(1600, 900);
        // Each round builds a new frame and registers it with the theme before the skin changes.
        Theme::instance()->setSkinWindow(&frame);
        Theme::instance()->setSkinPath(QStringLiteral(":/skin/skin_%1").arg(skin));
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *title = new TitleWidget(&frame);
        auto *home = new HomeWidget(&frame);
        // Plain widget flags keep the page inside the frame's layout instead of letting it become
        // a window of its own.
        home->setWindowFlags(Qt::Widget);
        layout->addWidget(title);
        layout->addWidget(home, 1);
        frame.show();
        title->openArea(TitleWidget::Real1);
        title->openArea(TitleWidget::PlayBack);
        title->openArea(TitleWidget::EventCenter);
        // Comes after the three areas are opened, so that home is the last selection made on the
        // title bar.
        title->setHomeSelected();
        const QString name = QStringLiteral("home-skin_%1").arg(skin);
        shots.save(&frame, name);
        // Qt shows one tool tip at a time, so the three tips are raised one after another and
        // painted over this single grab.
        QImage tips = frame.grab().toImage();
        drawToolTip(tips, &frame, title->systemButton(TitleWidget::LockButton));
        ContentWidget *dashboard = home->dashboard();
        drawToolTip(tips, &frame, dashboard->businessTile(ContentWidget::MonitorTile)->pictureButton());
        drawToolTip(tips, &frame, dashboard->toolkitTile(ContentWidget::UserTile)->pictureButton());
        shots.saveImage(tips, name + QStringLiteral("-tips"));
        // The frame is destroyed at the end of this round, so the theme has to let go of its
        // address first.
        Theme::instance()->setSkinWindow(nullptr);
    }
    // The loop leaves skin 4 set; without this step the scenes below would be drawn with it.
    Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
    // Turns the member function into the callback the scenes expect. The capture is by reference,
    // so failures reach the caller's object and not a copy.
    const auto save = [&shots](QWidget *window, const QString &name) { return shots.save(window, name); };
    // Where two scenes share a condition, || skips the second one when the first fails.
    if (!renderLiveWindows(save) || !renderLiveGrid(save))
        shots.fail();
    if (!renderGridPage([&shots](const QImage &image, const QString &name) { return shots.saveImage(image, name); }))
        shots.fail();
    if (!renderTimeLine([&shots](QWidget *window, const QString &name) { return shots.save(window, name); }))
        shots.fail();
    if (!renderPtzPanel([&shots](QWidget *window, const QString &name) { return shots.save(window, name); }))
        shots.fail();
    if (!renderPlayers([&shots](QWidget *window, const QString &name) { return shots.save(window, name); }))
        shots.fail();
    if (!renderPlanPages([&shots](QWidget *window, const QString &name) { return shots.save(window, name); }))
        shots.fail();
    if (!renderDownloads(save))
        shots.fail();
    if (!renderPlaybackSearch(save) || !renderPlaybackPage(save))
        shots.fail();
    // The wall page comes first: it stores the wall that the configuration scene then adds to.
    if (!renderTvWall(save) || !renderTvWallConfig(save))
        shots.fail();
    if (!renderVisitorPages(save) || !renderVisitorDesk(save))
        shots.fail();
    if (!renderMonitor(save))
        shots.fail();
    if (!renderLayoutViews(save, [&shots](const QImage &image, const QString &name) {
            return shots.saveImage(image, name);
        }))
        shots.fail();
    if (!renderPlanViewPages(save))
        shots.fail();
    if (!renderEmapPage(save))
        shots.fail();
    if (!renderAdminWindows(save))
        shots.fail();
    if (!renderPushWindow(save))
        shots.fail();
    if (!renderResourcePages(save))
        shots.fail();
    if (!renderEventCentre(save))
        shots.fail();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder for the PNGs."), QStringLiteral("folder"),
                           QStringLiteral(TALVEX_SCREENSHOTS));
    parser.addOption(out);
    parser.process(app);
    // Made absolute before the working folder changes below; a relative --out would otherwise end
    // up in the scratch folder and vanish with it.
    const QString folder = QDir(parser.value(out)).absolutePath();
    QDir().mkpath(folder);

    // The client reads its theme and languages from the working folder.
    QTemporaryDir data;
    // The shipped files are copied so that the client has a working folder of its own.
    // QTemporaryDir removes it with all its content when main() ends.
    if (!data.isValid() || !copyFolder(QStringLiteral(TALVEX_SHIPPED_DATA), data.path())) {
        std::fprintf(stderr, "cannot prepare a data folder from %s\n", TALVEX_SHIPPED_DATA);
        return 1;
    }
    // The relative paths used from here on, such as the language files below, are looked up in the
    // scratch folder.
    QDir::setCurrent(data.path());
    initWidgetResources();
    installFontSubstitutions();
    app.setStyleSheet(loadStyleSheet());
    ToolTipLook::install();
    Theme::instance();

    // English needs no translator and has to come first, because the Chinese translators stay
    // installed until the program ends.
    Shots english(folder, QStringLiteral("en"));
    renderAll(english, false);

    // installTranslator() does not take ownership, so both objects live in main() and outlast the
    // Chinese pass.
    QTranslator client;
    QTranslator qt;
    // The client's own texts are required: without them the run ends with 1, though the English
    // pictures are already written.
    if (!client.load(QStringLiteral("language/talvex_zh_CN.qm"))) {
        std::fprintf(stderr, "cannot load language/talvex_zh_CN.qm\n");
        return 1;
    }
    // Qt's own texts are optional. If this file does not load, Qt's standard texts stay in English
    // and the run goes on.
    qt.load(QStringLiteral("language/qtbase_zh_CN.qm"));
    QCoreApplication::installTranslator(&client);
    QCoreApplication::installTranslator(&qt);
    Shots chinese(folder, QStringLiteral("zh_CN"));
    renderAll(chinese, true);

    // The exit code is 0 only when both languages went through without a single failure.
    return english.ok() && chinese.ok() ? 0 : 1;
}
