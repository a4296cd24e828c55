/*
 * Turns the site's step list into entries of the core's schedule and, as each falls due, reads its
 * JSON body and calls the core or one of its services. Queued steps are not taken out again: each
 * remembers the generation it was queued in and does nothing if start or stop has raised the
 * number since. A repeating step keeps a single occurrence queued and adds the next after it has
 * run.
 */
#include "SimScenario.h"

#include "SimAlarmService.h"
#include "SimDownloadService.h"
#include "SimPlaybackService.h"
#include "SimCore.h"

#include <climits>

void SimScenario::start(const QVector<SimScenarioStep> &steps)
{
    ++m_generation;
    const qint64 base = m_core.nowMs();
    for (const SimScenarioStep &step : steps) {
        // A relative step counts from the start of the scenario, any other names a point on the
        // simulated clock.
        qint64 due = step.relative ? base + step.atMs : step.atMs;
        if (step.everyMs > 0) {
            // A repeating step whose first time has passed joins at its next turn: with base
            // 10000, due 2000 and every 3000 it starts at 11000. A single step in the past is
            // dropped.
            while (due < base)
                due += step.everyMs;
        } else if (due < base) {
            continue;
        }
        schedule(step, due);
    }
}

void SimScenario::schedule(const SimScenarioStep &step, qint64 dueMs)
{
    const quint64 generation = m_generation;
    // The step is captured by value, as the caller's list need not outlive start.
    m_core.schedule().at(dueMs, [this, step, dueMs, generation] {
        if (generation != m_generation)
            return;
        run(step);
        // Counted from the planned time and not from now, so a step that runs late does not push
        // back those after it.
        if (step.everyMs > 0)
            schedule(step, dueMs + step.everyMs);
    });
}

// A body without a port passes 0 to the lookup. Callers take a negative result to mean that no
// device fits.
int SimScenario::deviceOf(const QJsonObject &body) const
{
    return m_core.site().findDevice(body.value(QStringLiteral("device")).toString(),
                                    body.value(QStringLiteral("port")).toInt(0));
}

// Kinds that concern the whole library return before a device is looked up; the rest need one.
// Missing fields fall back to defaults, and an unknown kind does nothing.
void SimScenario::run(const SimScenarioStep &step)
{
    const QJsonObject &body = step.body;
    // Of the library as a whole, not of one device.
    if (step.kind == QLatin1String("refusePosts")) {
        m_core.refusePosts(body.value(QStringLiteral("code")).toInt(), body.value(QStringLiteral("times")).toInt(1));
        return;
    }
    if (step.kind == QLatin1String("postResult")) {
        m_core.setPostResult(body.value(QStringLiteral("code")).toInt(), body.value(QStringLiteral("result")).toInt(1),
                             body.value(QStringLiteral("times")).toInt(1));
        return;
    }
    if (step.kind == QLatin1String("lateReplies")) {
        // INT_MIN stands for no result given, as for the override kind below, so this step asks
        // only for a delay. A negative delay becomes 0.
        m_core.addOverride(body.value(QStringLiteral("code")).toInt(), INT_MIN,
                           qMax(0, body.value(QStringLiteral("delayMs")).toInt(0)), body.value(QStringLiteral("times")).toInt(1),
                           true);
        return;
    }
    if (step.kind == QLatin1String("honourSearchStop")) {
        // With a device that device's, else the library's default.
        const bool honour = body.value(QStringLiteral("on")).toBool(true);
        // A device that is named but not found changes nothing; it must not fall through to the
        // default for all.
        if (!body.contains(QStringLiteral("device")))
            m_core.playback().setHonourSearchStop(honour);
        else if (deviceOf(body) >= 0)
            m_core.playback().setHonourSearchStop(deviceOf(body), honour);
        return;
    }
    if (step.kind == QLatin1String("shapeSearches")) {
        m_core.playback().shapeSearches(body.value(QStringLiteral("pauseAfterBatch")).toInt(-1),
                                        body.value(QStringLiteral("pauseMs")).toInt(0),
                                        body.value(QStringLiteral("loseEnd")).toBool(false),
                                        body.value(QStringLiteral("times")).toInt(1));
        return;
    }
    if (step.kind == QLatin1String("shapeDownloads")) {
        m_core.downloads().shape(body.value(QStringLiteral("keepPercent")).toInt(100), body.value(QStringLiteral("stall")).toBool(false),
                                 body.value(QStringLiteral("times")).toInt(1));
        return;
    }
    if (step.kind == QLatin1String("override")) {
        // Only a JSON number counts as a result, which keeps an explicit 0 apart from a missing
        // field.
        const QJsonValue result = body.value(QStringLiteral("result"));
        m_core.addOverride(body.value(QStringLiteral("code")).toInt(), result.isDouble() ? result.toInt() : INT_MIN,
                           body.value(QStringLiteral("delayMs")).toInt(0), body.value(QStringLiteral("times")).toInt(1));
        return;
    }
    const int device = deviceOf(body);
    if (device < 0)
        return;
    const int channel = body.value(QStringLiteral("channel")).toInt(1);
    if (step.kind == QLatin1String("alarm")) {
        m_core.alarms().injectAlarm(device, channel, body.value(QStringLiteral("type")).toInt(2),
                                    body.value(QStringLiteral("raised")).toInt(1));
    } else if (step.kind == QLatin1String("face") || step.kind == QLatin1String("smart")) {
        SimSmartSpec spec;
        spec.itemCount = body.value(QStringLiteral("items")).toInt(1);
        spec.person = body.value(QStringLiteral("person")).toString();
        spec.personSeed = body.value(QStringLiteral("seed")).toInt(-1);
        // Without a plate in the body the spec keeps the number it was built with.
        spec.plateNumber = body.value(QStringLiteral("plate")).toString(spec.plateNumber);
        spec.raw = body.value(QStringLiteral("raw")).toBool(false);
        spec.value = body.value(QStringLiteral("value")).toInt(0);
        // Used only when the body has no type; this default is all that sets face apart from
        // smart.
        const int fallbackType = step.kind == QLatin1String("face") ? 151 : 101;
        m_core.alarms().injectSmart(device, channel, body.value(QStringLiteral("type")).toInt(fallbackType), spec);
    } else if (step.kind == QLatin1String("offline")) {
        m_core.setDeviceOnline(device, false);
        const qint64 seconds = body.value(QStringLiteral("seconds")).toInt(0);
        // Going offline at 5000 for 30 seconds brings the device back at 35000. With 0 or no
        // seconds it stays offline until something else puts it online.
        if (seconds > 0) {
            const quint64 generation = m_generation;
            m_core.schedule().at(m_core.nowMs() + seconds * 1000, [this, device, generation] {
                // This entry bypasses schedule, so it checks the generation itself; otherwise a
                // return left over from an earlier run could end an outage of the new one.
                if (generation == m_generation)
                    m_core.setDeviceOnline(device, true);
            });
        }
    } else if (step.kind == QLatin1String("online")) {
        m_core.setDeviceOnline(device, true);
    } else if (step.kind == QLatin1String("dropLink")) {
        m_core.dropLinkSilently(device, body.value(QStringLiteral("noticeAfterMs")).toInt(-1));
    } else if (step.kind == QLatin1String("restoreLink")) {
        m_core.restoreLink(device);
    } else if (step.kind == QLatin1String("move")) {
        const QString to = body.value(QStringLiteral("to")).toString();
        // A move without a new address is ignored; without toPort the device keeps its port.
        if (!to.isEmpty())
            m_core.moveDevice(device, to, body.value(QStringLiteral("toPort")).toInt(m_core.site().devices.at(device).port));
    } else if (step.kind == QLatin1String("credentials")) {
        // A field left out keeps its current value, so a step can change the password alone.
        const SimDeviceConfig &config = m_core.site().devices.at(device);
        m_core.setCredentials(device, body.value(QStringLiteral("user")).toString(config.user),
                              body.value(QStringLiteral("password")).toString(config.password));
    } else if (step.kind == QLatin1String("deviceClock")) {
        // A number of seconds, as the site's "clockOffset".
        const QJsonValue seconds = body.value(QStringLiteral("offsetSeconds"));
        qint64 offsetMs = 0;
        // Text is turned away before parseSimTime sees it, and a value that fails to parse leaves
        // the device's clock alone.
        if (seconds.isDouble() && parseSimTime(seconds, &offsetMs))
            m_core.setDeviceClock(device, offsetMs);
    }
}
