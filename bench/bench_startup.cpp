#include "Benchmark.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SingletonLife.h"
#include "db/SqlNlogDatabase.h"
#include "plan/EventPlanManage.h"
#include "shell/LoginAuthenticator.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "widgets/WidgetSetup.h"

#include "Vellix.h"
#include "VellixSim.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

// The wait after the login: from the Return in the login dialog to the main
// window's first paint, and to the first device login that goes out, in the
// data folder and on the simulated site the run command starts with. Beside
// it, bare Qt builds and shows the same widget tree: every widget the main
// window had when it first painted, as the nearest Qt class, at the same
// place and text, shown or hidden alike, under the same application style
// sheet, with none of the client's own work (no stores, no per-widget style
// sheets, no layouts: the places are copied).
namespace bench::startup {

const int rounds = bench::sized(4, 1);
constexpr char kUser[] = "admin";
constexpr char kPassword[] = "start-secret";

int deviceLogins()
{
    QByteArray log(VellixSim_requestLog(nullptr, 0) + 1, '\0');
    VellixSim_requestLog(log.data(), log.size());
    return log.count("\"code\":" + QByteArray::number(CMD_LOGIN));
}

// ---- The bare tree

using Maker = std::function<QWidget *(QWidget *parent)>;

template <class Widget>
Maker maker()
{
    return [](QWidget *parent) { return new Widget(parent); };
}

// The Qt classes the client's widgets derive from, by name. The containers
// among them are walked into; the others build their insides themselves.
const QHash<QByteArray, Maker> &qtMakers()
{
    static const QHash<QByteArray, Maker> makers{
        {"QWidget", maker<QWidget>()},
        {"QFrame", maker<QFrame>()},
        {"QDialog", maker<QDialog>()},
        {"QGroupBox", maker<QGroupBox>()},
        {"QStackedWidget", maker<QStackedWidget>()},
        {"QSplitter", maker<QSplitter>()},
        {"QScrollArea", maker<QScrollArea>()},
        {"QTabWidget", maker<QTabWidget>()},
        {"QLabel", maker<QLabel>()},
        {"QPushButton", maker<QPushButton>()},
        {"QToolButton", maker<QToolButton>()},
        {"QCheckBox", maker<QCheckBox>()},
        {"QRadioButton", maker<QRadioButton>()},
        {"QLineEdit", maker<QLineEdit>()},
        {"QComboBox", maker<QComboBox>()},
        {"QSpinBox", maker<QSpinBox>()},
        {"QDoubleSpinBox", maker<QDoubleSpinBox>()},
        {"QDateTimeEdit", maker<QDateTimeEdit>()},
        {"QDateEdit", maker<QDateEdit>()},
        {"QTimeEdit", maker<QTimeEdit>()},
        {"QSlider", maker<QSlider>()},
        {"QProgressBar", maker<QProgressBar>()},
        {"QTextEdit", maker<QTextEdit>()},
        {"QPlainTextEdit", maker<QPlainTextEdit>()},
        {"QTreeWidget", maker<QTreeWidget>()},
        {"QTreeView", maker<QTreeView>()},
        {"QTableWidget", maker<QTableWidget>()},
        {"QTableView", maker<QTableView>()},
        {"QListWidget", maker<QListWidget>()},
        {"QListView", maker<QListView>()},
        {"QAbstractScrollArea", maker<QAbstractScrollArea>()},
    };
    return makers;
}

bool isContainer(const QByteArray &qtClass)
{
    return qtClass == "QWidget" || qtClass == "QFrame" || qtClass == "QDialog" || qtClass == "QGroupBox"
           || qtClass == "QStackedWidget" || qtClass == "QSplitter";
}

QByteArray nearestQtClass(const QObject *widget)
{
    for (const QMetaObject *meta = widget->metaObject(); meta; meta = meta->superClass()) {
        if (qtMakers().contains(meta->className()))
            return meta->className();
    }
    return "QWidget";
}

QWidget *cloneTree(const QWidget *original, QWidget *parent, int *count);

void cloneChildren(const QWidget *original, QWidget *copy, int *count)
{
    for (QObject *child : original->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow())
            cloneTree(widget, copy, count);
    }
}

QWidget *cloneTree(const QWidget *original, QWidget *parent, int *count)
{
    const QByteArray qtClass = nearestQtClass(original);
    QWidget *copy = qtMakers().value(qtClass)(parent);
    ++*count;
    copy->setObjectName(original->objectName());
    copy->setGeometry(original->geometry());
    copy->setMinimumSize(original->minimumSize());
    copy->setMaximumSize(original->maximumSize());
    if (auto *label = qobject_cast<const QLabel *>(original))
        static_cast<QLabel *>(copy)->setText(label->text());
    else if (auto *button = qobject_cast<const QAbstractButton *>(original))
        static_cast<QAbstractButton *>(copy)->setText(button->text());
    else if (auto *edit = qobject_cast<const QLineEdit *>(original))
        static_cast<QLineEdit *>(copy)->setText(edit->text());
    if (auto *tabs = qobject_cast<const QTabWidget *>(original)) {
        for (int page = 0; page < tabs->count(); ++page)
            static_cast<QTabWidget *>(copy)->addTab(cloneTree(tabs->widget(page), nullptr, count),
                                                    tabs->tabText(page));
    } else if (auto *scroll = qobject_cast<const QScrollArea *>(original)) {
        if (scroll->widget())
            static_cast<QScrollArea *>(copy)->setWidget(cloneTree(scroll->widget(), nullptr, count));
    } else if (isContainer(qtClass)) {
        cloneChildren(original, copy, count);
    }
    if (original->isHidden() && parent)
        copy->hide();
    return copy;
}

// Counts what cloneTree copies of a tree: the widgets of the client that
// stand in the bare tree.
int countTree(const QWidget *root)
{
    int count = 0;
    std::function<void(const QWidget *)> walk = [&](const QWidget *widget) {
        ++count;
        const QByteArray qtClass = nearestQtClass(widget);
        if (auto *tabs = qobject_cast<const QTabWidget *>(widget)) {
            for (int page = 0; page < tabs->count(); ++page)
                walk(tabs->widget(page));
        } else if (auto *scroll = qobject_cast<const QScrollArea *>(widget)) {
            if (scroll->widget())
                walk(scroll->widget());
        } else if (isContainer(qtClass)) {
            for (QObject *child : widget->children()) {
                auto *childWidget = qobject_cast<QWidget *>(child);
                if (childWidget && !childWidget->isWindow())
                    walk(childWidget);
            }
        }
    };
    walk(root);
    return count;
}

// Watches one widget for its first paint.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QElapsedTimer &clock) : m_clock(clock) {}
    double ms = -1;

    void watch(QWidget *widget)
    {
        m_widget = widget;
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint && ms < 0)
            ms = m_clock.nsecsElapsed() / 1e6;
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    QWidget *m_widget = nullptr;
};

// Sees the main window made before the login, so its first paint is caught.
class MainWindowWatch : public QObject
{
public:
    explicit MainWindowWatch(FirstPaint &paint) : m_paint(paint) { qApp->installEventFilter(this); }
    ~MainWindowWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_seen) {
            if (auto *window = qobject_cast<MainWindow *>(watched)) {
                m_seen = true;
                m_paint.watch(window);
            }
        }
        return false;
    }

private:
    FirstPaint &m_paint;
    bool m_seen = false;
};

struct Start
{
    double shownMs = -1;
    double deviceLoginMs = -1;
    int widgets = 0;
    double bareMs = -1;
    int bareWidgets = 0;
};

// The bare tree of the window as it is now, built and shown until its first paint.
bool buildBare(const QWidget *window, Start *start)
{
    QElapsedTimer clock;
    FirstPaint paint(clock);
    clock.start();
    std::unique_ptr<QWidget> copy(cloneTree(window, nullptr, &start->bareWidgets));
    paint.watch(copy.get());
    copy->show();
    const bool painted = spinUntil([&] { return paint.ms >= 0; }, 60000);
    start->bareMs = paint.ms;
    return painted;
}

// One start of the client in the prepared folder: the operator types the
// password and presses Return; the figures count from that key.
bool startOnce(const QString &instanceKey, Start *start, QString *why)
{
    qputenv("TALVEX_INSTANCE_KEY", instanceKey.toUtf8());
    ClientSession session;
    session.setRestartLauncher([] { return true; });
    ClientSession::prepareApplication(*qApp);
    if (!session.claimInstance()) {
        *why = QStringLiteral("the instance could not be claimed");
        return false;
    }
    QElapsedTimer clock;
    FirstPaint paint(clock);
    MainWindowWatch watch(paint);
    int loginsBefore = 0;
    QTimer typer;
    typer.setInterval(10);
    QObject::connect(&typer, &QTimer::timeout, [&] {
        auto *login = qobject_cast<LoginWindow *>(QApplication::activeModalWidget());
        if (!login || !login->isVisible())
            return;
        typer.stop();
        login->findChild<QLineEdit *>(QStringLiteral("userEdit"))->setText(QString::fromLatin1(kUser));
        auto *password = login->findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
        password->setText(QString::fromLatin1(kPassword));
        loginsBefore = deviceLogins();
        clock.start();
        QTest::keyClick(password, Qt::Key_Return);
    });
    typer.start();
    const bool loggedIn = session.login();
    bool measured = loggedIn && session.mainWindow();
    if (!measured)
        *why = QStringLiteral("the login did not reach the main window");
    if (measured && !spinUntil([&] { return paint.ms >= 0; }, 60000)) {
        *why = QStringLiteral("the main window never painted");
        measured = false;
    }
    start->shownMs = paint.ms;
    if (measured && !spinUntil([&] { return deviceLogins() > loginsBefore; }, 60000)) {
        *why = QStringLiteral("no device login went out");
        measured = false;
    }
    if (measured) {
        start->deviceLoginMs = clock.nsecsElapsed() / 1e6;
        start->widgets = countTree(session.mainWindow());
        if (!buildBare(session.mainWindow(), start)) {
            *why = QStringLiteral("the bare tree never painted");
            measured = false;
        } else if (start->bareWidgets != start->widgets) {
            *why = QStringLiteral("the bare tree has %1 widgets, the window %2")
                       .arg(start->bareWidgets)
                       .arg(start->widgets);
            measured = false;
        }
    }
    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    EventPlanManage::Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SingletonLife::loosen();
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
    return measured;
}

// The folder the run command gives a first start: the shipped defaults, the
// wide layout with the smart features, and the simulated site's devices.
bool prepareFolder(QString *why)
{
    QProcess prepare;
    prepare.setProcessChannelMode(QProcess::MergedChannels);
    prepare.start(QStringLiteral("bash"), {QStringLiteral(TALVEX_SOURCE_DIR "/scripts/prepare-data.sh"),
                                           QStringLiteral(TALVEX_BINARY_DIR), QDir::currentPath(),
                                           QStringLiteral("--with-site")});
    if (!prepare.waitForFinished(120000) || prepare.exitStatus() != QProcess::NormalExit || prepare.exitCode() != 0) {
        *why = QStringLiteral("the data folder could not be prepared: ")
               + QString::fromLocal8Bit(prepare.readAll()).simplified();
        return false;
    }
    // The operator's account, made by an earlier first login.
    const LoginAuthenticator::Result first = LoginAuthenticator::login(QString::fromLatin1(kUser),
                                                                       QString::fromLatin1(kPassword), false);
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
    if (first.outcome != LoginAuthenticator::Outcome::FirstUserCreated) {
        *why = QStringLiteral("the first user could not be made");
        return false;
    }
    return true;
}

int run(QTextStream &out)
{
    initWidgetResources();
    QString why;
    if (!prepareFolder(&why))
        return fail(out, why);
    const QString key =
        QStringLiteral("talvex-bench-startup-%1").arg(QCoreApplication::applicationPid());
    std::vector<Start> starts;
    for (int round = 0; round < rounds; ++round) {
        Start start;
        if (!startOnce(key, &start, &why))
            return fail(out, why);
        starts.push_back(start);
    }
    // The first start in the process loads what later ones find loaded
    // (fonts, pictures, the style sheet's rules), as a first start after boot.
    std::vector<double> shown;
    std::vector<double> deviceLogin;
    std::vector<double> bare;
    for (size_t i = starts.size() > 1 ? 1 : 0; i < starts.size(); ++i) {
        shown.push_back(starts[i].shownMs);
        deviceLogin.push_back(starts[i].deviceLoginMs);
        bare.push_back(starts[i].bareMs);
    }
    print(out, "first_start_return_to_shown_ms", starts.front().shownMs);
    print(out, "return_to_shown_ms", median(shown));
    print(out, "return_to_device_login_ms", median(deviceLogin));
    print(out, "bare_tree_shown_ms", median(bare));
    print(out, "shown_over_bare", median(bare) > 0 ? median(shown) / median(bare) : 0);
    print(out, "widgets_at_first_paint", starts.back().widgets);
    return 0;
}

TALVEX_BENCHMARK("startup", "Return in the login dialog to the main window's first paint and to the first "
                            "device login, beside bare Qt building the same widget tree",
                 run);

} // namespace bench::startup
