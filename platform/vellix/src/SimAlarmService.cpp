/*
 * Builds alarm notices for a device and sends one to each session that ofDevice lists for it.
 * Plain alarms carry just numbers and texts; smart alarms also carry item, face or plate records
 * and, on request, a picture in the notice or as a file on disk. Both kinds add to m_marks, which
 * other code reads through marks() to place alarms in time. The marks and the snapshot counter
 * build up until reset clears them together.
 */
#include "SimAlarmService.h"

#include "SimCore.h"
#include "SimPictures.h"
#include "SimRecords.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// Types whose items become face records in the second attachment; the other types fill the first
// one.
bool isFaceType(int type)
{
    return type == 51 || type == 151 || type == 152;
}

bool isPlateType(int type)
{
    return type == 161 || type == 162;
}

// Types that concern the device as a whole: their notice carries channel 0, and they leave no mark
// on a channel.
bool isDeviceWide(int type)
{
    return type == 231 || type == 232 || type == 233;
}

} // namespace

void SimAlarmService::reset()
{
    m_marks.clear();
    m_snapshotSequence = 0;
}

int SimAlarmService::injectAlarm(int device, int channel, int type, int raised)
{
    const QList<QByteArray> ids = core().sessions().ofDevice(device);
    // The device records what it saw either way; a link that died unnoticed
    // carries none of its alarms to the client.
    const bool carried = !core().linkDroppedSilently(device);
    for (const QByteArray &id : ids) {
        if (!carried)
            break;
        SimNotice notice(NTF_ALARM);
        notice.block.param1 = type;
        notice.block.param2 = raised;
        // Channels come in one-based and go out zero-based, so channel 3 is sent as 2; the clamp
        // keeps channel 0 from becoming -1.
        notice.block.param3 = isDeviceWide(type) ? 0 : qMax(0, channel - 1);
        notice.setText(1, id);
        notice.setText(2, core().deviceTimeText(device));
        core().send(notice, QString::fromUtf8(id), 0);
    }
    // Just the start of an alarm (raised 1) is marked, and a silently dropped link doesn't prevent
    // it. With no session on the device nothing is recorded.
    if (!ids.isEmpty() && !isDeviceWide(type) && raised == 1)
        m_marks.append({device, channel, core().deviceTimeMs(device) / 1000});
    return carried ? ids.size() : 0;
}

// Addresses one session instead of the whole device, and neither checks the link nor leaves a
// mark.
void SimAlarmService::sendOffline(const QByteArray &id, int device)
{
    SimNotice notice(NTF_ALARM);
    notice.block.param1 = 233;
    notice.block.param2 = 1;
    notice.setText(1, id);
    notice.setText(2, core().deviceTimeText(device));
    core().send(notice, QString::fromUtf8(id), 0);
}

int SimAlarmService::injectSmart(int device, int channel, int type, const SimSmartSpec &spec)
{
    const QList<QByteArray> ids = core().sessions().ofDevice(device);
    // Unlike in injectAlarm, a silently dropped link returns here before any mark is added.
    if (ids.isEmpty() || core().linkDroppedSilently(device))
        return 0;
    const SimDeviceConfig &config = core().site().devices.at(device);
    const int count = qMax(1, spec.itemCount);
    const QSize frame(config.subStream.width > 0 ? config.subStream.width : 704,
                      config.subStream.height > 0 ? config.subStream.height : 576);
    const qint64 timeMs = core().deviceTimeMs(device);

    int seed = spec.personSeed;
    // A seed of 0 or more wins over the person's name. If the name yields no seed either, a random
    // one is drawn once, so the face records and the picture share the same face.
    if (seed < 0 && !spec.person.isEmpty())
        seed = core().site().personSeed(spec.person);
    if (seed < 0)
        seed = core().random().bounded(0x10000);

    QByteArray data1;
    QByteArray data2;
    for (int i = 0; i < count; ++i) {
        // Items stand in a row 60 pixels apart and 120 wide, so neighbours overlap by half: item 2
        // starts at x = 160.
        const QRect target(40 + 60 * i, 80, 120, 160);
        if (isFaceType(type))
            data2 += SimRecords::faceRecord(seed, target);
        else if (isPlateType(type))
            data1 += SimRecords::plateRecord(target, spec.plateNumber, spec.plateColor, spec.vehicleType,
                                             QDateTime::fromMSecsSinceEpoch(timeMs).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                             spec.lane);
        else
            data1 += SimRecords::item(target);
    }

    QByteArray picture;
    if (spec.raw || spec.snapshot) {
        // This range is wider than isFaceType: types 153 to 156 get a face picture although their
        // items are plain records.
        if ((type >= 151 && type <= 156) || type == 51) {
            picture = SimPictures::jpeg(SimPictures::face(seed));
        } else {
            SimPatternSpec pattern;
            pattern.serial = config.serial;
            pattern.address = config.address;
            pattern.channel = channel;
            pattern.stream = 1;
            pattern.timeMs = timeMs;
            pattern.size = frame;
            picture = SimPictures::jpeg(SimPictures::pattern(pattern));
        }
    }
    // The file is written once, named after the first session, and every session's notice carries
    // the same path.
    const QString snapshot = spec.snapshot ? writeSnapshot(ids.first(), channel, picture) : QString();

    for (const QByteArray &id : ids) {
        SimNotice notice(NTF_SMART_ALARM);
        notice.block.param1 = type;
        notice.block.param2 = count;
        notice.block.param3 = qMax(0, channel - 1);
        notice.block.param4 = spec.value;
        notice.attach(1, data1);
        notice.attach(2, data2);
        if (spec.raw) {
            notice.attach(3, picture);
            notice.block.param5 = picture.size();
        }
        notice.setText(1, id);
        notice.setText(2, core().deviceTimeText(device));
        notice.setText(3, snapshot);
        core().send(notice, QString::fromUtf8(id), 0);
    }
    m_marks.append({device, channel, timeMs / 1000});
    return ids.size();
}

QString SimAlarmService::writeSnapshot(const QByteArray &id, int channel, const QByteArray &jpeg)
{
    const QString folder = SimFiles::prepareFolder(core().pictureFolder());
    if (folder.isEmpty() || jpeg.isEmpty())
        return QString();
    const qint64 seconds = core().nowMs() / 1000;
    // Channel 3 with the counter at 0 gives "<id>_2_<time>_1". The counter keeps names apart
    // within one second, and it advances just when there is a folder and a picture to write.
    const QString base = QStringLiteral("%1_%2_%3_%4")
                             .arg(QString::fromUtf8(id))
                             .arg(qMax(0, channel - 1))
                             .arg(QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyyMMddhhmmss")))
                             .arg(++m_snapshotSequence);
    const QString path = SimFiles::uniquePath(folder, base, QStringLiteral(".jpg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
        return QString();
    file.close();
    // The event centre derives the pre-alarm picture as "pre_" + base name + suffix, without the dot.
    const QFileInfo info(path);
    // For "a_2_t_1.jpg" this gives "pre_a_2_t_1jpg". A failure to write this copy doesn't affect
    // the returned path.
    const QString previous = info.absolutePath() + QStringLiteral("/pre_") + info.baseName() + info.suffix();
    QFile pre(previous);
    if (pre.open(QIODevice::WriteOnly))
        pre.write(jpeg);
    core().files().add({path, QStringLiteral("snapshot"), true, 0, 0});
    return path;
}
