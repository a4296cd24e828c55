// The screenshot tool's record time line, in English and in Chinese: the bars,
// marks, play line and cut handles show, and the texts follow the language.

#include "TimeLineShots.h"

#include "playback/OperatorToolwidget.h"
#include "playback/YKTimeLineWidget.h"
#include "widgets/WidgetSetup.h"

#include <QDir>
#include <QPushButton>
#include <QSet>
#include <QTranslator>
#include <QtTest>

namespace {

QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    // RGB32 reads every pixel back as opaque, so the values can equal what QColor::rgb() returns
    // in rgb().
    const QImage plain = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            colours.insert(plain.pixel(x, y));
    return colours;
}

QRgb rgb(const char *name)
{
    return QColor(QLatin1String(name)).rgb();
}

struct Shots
{
    QMap<QString, QImage> images;
    QString prevDayText;
};

Shots render(const QString &language)
{
    Shots shots;
    // The lambda fills shots by reference while renderTimeLine runs, so both are complete once it
    // returns.
    const bool done = renderTimeLine([&shots, &language](QWidget *window, const QString &name) {
        shots.images.insert(name, window->grab().toImage());
        if (auto *line = qobject_cast<YKTimeLineWidget *>(window))
            shots.prevDayText = line->toolBar()->prevDayButton()->text();
        // Files are written only when the variable is set; the language in the name, as in
        // timeline_zh_CN.png, keeps the two runs apart.
        const QString folder = qEnvironmentVariable("TALVEX_SCREENSHOTS");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            shots.images.value(name).save(QStringLiteral("%1/%2_%3.png").arg(folder, name, language));
        return true;
    });
    // A failed run leaves no images, so a half-finished set can't pass the checks in the test.
    if (!done)
        shots.images.clear();
    return shots;
}

} // namespace

class TestTimeLineShots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initWidgetResources();
        installFontSubstitutions();
    }
    void rendersInBothLanguages();
};

void TestTimeLineShots::rendersInBothLanguages()
{
    const Shots english = render(QStringLiteral("en"));
    // QMap returns its keys sorted, so the order of rendering doesn't matter here.
    QCOMPARE(english.images.keys(), (QStringList{QStringLiteral("timeline"), QStringLiteral("timeline-cut")}));
    QCOMPARE(english.prevDayText, QStringLiteral("prev day"));

    QTranslator client;
    QVERIFY(client.load(qEnvironmentVariable("TALVEX_SHIPPED_DATA") + QStringLiteral("/language/talvex_zh_CN.qm")));
    // The translator is installed after the English render and removed right after the Chinese
    // one, so it affects that render alone.
    QCoreApplication::installTranslator(&client);
    const Shots chinese = render(QStringLiteral("zh_CN"));
    QCoreApplication::removeTranslator(&client);
    QCOMPARE(chinese.prevDayText, QStringLiteral("前一天"));

    for (const Shots *shots : {&english, &chinese}) {
        // A missing image comes back null and gives an empty colour set, which fails the first
        // colour check.
        const QSet<QRgb> playing = coloursOf(shots->images.value(QStringLiteral("timeline")));
        // One pixel of exactly this colour is enough; its position isn't checked.
        for (const char *colour : {"#5fbb0d", "#BC1717", "#ff5555", "#0782ec"})
            QVERIFY2(playing.contains(rgb(colour)), colour);
        const QSet<QRgb> cutting = coloursOf(shots->images.value(QStringLiteral("timeline-cut")));
        for (const char *colour : {"#5fbb0d", "#00ff00", "#ff0000"})
            QVERIFY2(cutting.contains(rgb(colour)), colour);
        // The handles take the play line's place.
        QVERIFY(!cutting.contains(rgb("#ff5555")));
    }
    QVERIFY(english.images.value(QStringLiteral("timeline")) != chinese.images.value(QStringLiteral("timeline")));
}

// Grabbing widgets needs the QApplication this macro creates.
QTEST_MAIN(TestTimeLineShots)
#include "tst_time_line_shots.moc"
