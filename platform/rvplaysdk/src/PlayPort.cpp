/*
 * Plays the records of a file or a fed stream as pictures, on a worker thread that belongs to the
 * port. The control calls check their arguments, change state under m_mutex and wake the thread
 * through m_wake. In run() the thread picks the next frame, waits until it is due and passes it to
 * deliver(), which draws it and calls the callbacks with the mutex released. stopThread() ends the
 * thread by raising m_generation, and opening, stopping and closing go through it before they
 * reset the playback state.
 */
#include "PlayPort.h"

#include <cmath>
#include <cstring>
#include <ctime>

namespace {
// A record covers one second, so this is both the frames in a record and the normal frame rate.
// Were it 25, frame 60 would be picture 10 of record 2.
constexpr int fps = RVPLAY_FRAMES_PER_RECORD;
}

// Does nothing while a thread is held, so callers need not check first. It takes m_mutex itself
// and must be called without it. The thread keeps the generation it was started with.
void PlayPort::startThread()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_thread.joinable())
        m_thread = std::thread(&PlayPort::run, this, m_generation);
}

// Must be called without m_mutex, because the thread needs that mutex to leave its loop. A thread
// that is detached here ends once its callback returns and run() sees the new generation.
void PlayPort::stopThread()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_generation;
        // Moving the handle out leaves m_thread empty, so startThread can start a successor, and
        // lets the join below run without the lock.
        thread = std::move(m_thread);
    }
    // A thread asleep in a pause or waiting for a due time would not notice the new generation
    // without this.
    m_wake.notify_all();
    if (!thread.joinable())
        return;
    // A callback that closes its own port must not wait for itself.
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

uint32_t PlayPort::openFile(const char *path)
{
    if (!path)
        return RVPLAY_ERR_BAD_ARGUMENT;
    // The earlier source is gone even if the new file then fails to load. A null path is refused
    // before this point and leaves it alone.
    close();
    bool reportIndex = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        uint32_t error = RVPLAY_ERR_NONE;
        if (!m_source.loadFile(path, &error))
            return error;
        m_indexReported = false;
        reportIndex = m_fileRef != nullptr;
    }
    // The whole file is read at once, so its index is ready now; the thread reports it.
    if (reportIndex)
        startThread();
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::openStream(uint32_t bufferBytes)
{
    // A smaller buffer could not hold even one whole record.
    if (bufferBytes < DavSource::recordSize)
        return RVPLAY_ERR_BAD_ARGUMENT;
    close();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_source.startStream(bufferBytes);
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::inputData(const uint8_t *data, uint32_t length)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_source.isOpen() || m_source.isFile())
            return RVPLAY_ERR_WRONG_STATE;
        // Null is accepted together with a length of 0, as an empty piece.
        if (!data && length > 0)
            return RVPLAY_ERR_BAD_ARGUMENT;
        if (!m_source.feed(data, length))
            return RVPLAY_ERR_BUFFER_FULL;
    }
    // The thread may be waiting because the stream ran out, and these bytes may complete its next
    // record.
    m_wake.notify_all();
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::closeFile()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_source.isFile())
            return RVPLAY_ERR_WRONG_STATE;
    }
    // Called after the check has released the lock, since close() takes the mutex again and may
    // wait for a thread that needs it.
    close();
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::closeStream()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_source.isOpen() || m_source.isFile())
            return RVPLAY_ERR_WRONG_STATE;
    }
    close();
    return RVPLAY_ERR_NONE;
}

// Also works with nothing open, so callers need not ask first. Callbacks and display settings are
// kept, and openFile relies on that: a file reference callback set beforehand must survive the
// close at its start.
void PlayPort::close()
{
    stopThread();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_source.close();
    m_playing = false;
    m_paused = false;
    m_steps = 0;
    m_speed = 0;
    m_next = 0;
    m_shown = -1;
    m_played = 0;
    m_endReported = false;
    m_recording = false;
    m_converting = false;
    m_surface.image = QImage();
}

uint32_t PlayPort::setStreamOpenMode(uint32_t mode)
{
    if (mode != RVPLAY_STREAM_REALTIME && mode != RVPLAY_STREAM_FILE)
        return RVPLAY_ERR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openMode = mode;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::play(RVPLAY_Window window)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_source.isOpen())
            return RVPLAY_ERR_WRONG_STATE;
        m_window = window;
        m_playing = true;
        m_paused = false;
    }
    // Playback goes on from m_next, which stop() has set to 0. A thread that already exists may be
    // asleep in a pause, so the wake is needed besides the start.
    startThread();
    m_wake.notify_all();
    return RVPLAY_ERR_NONE;
}

// Unlike close(), this keeps the source, the speed, the count of frames played and the last
// picture, so play() and capture() still work afterwards.
uint32_t PlayPort::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_source.isOpen())
            return RVPLAY_ERR_WRONG_STATE;
    }
    stopThread();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playing = false;
    m_paused = false;
    m_steps = 0;
    m_next = 0;
    m_shown = -1;
    m_endReported = false;
    if (!m_source.isFile())
        m_source.clearPending();
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::pause(bool paused)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_playing)
            return RVPLAY_ERR_WRONG_STATE;
        m_paused = paused;
    }
    m_wake.notify_all();
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::changeSpeed(int step)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isOpen())
        return RVPLAY_ERR_WRONG_STATE;
    // A step beyond either end is clamped and still counts as success.
    m_speed = std::max(int(RVPLAY_SPEED_SLOWEST), std::min(int(RVPLAY_SPEED_UNPACED), m_speed + step));
    m_wake.notify_all();
    return RVPLAY_ERR_NONE;
}

// Leaves the drawing to the thread, so the call returns without waiting for the picture. m_steps
// holds a direction and not a count.
uint32_t PlayPort::step(int direction)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_source.isOpen())
            return RVPLAY_ERR_WRONG_STATE;
        // Going back needs a file and an earlier frame. With frame 0 or nothing shown the state is
        // wrong, while for a stream it is not supported at all.
        if (direction < 0 && (!m_source.isFile() || m_shown <= 0))
            return m_source.isFile() ? RVPLAY_ERR_WRONG_STATE : RVPLAY_ERR_UNSUPPORTED;
        m_playing = true;
        m_paused = true;
        m_steps = direction;
    }
    startThread();
    m_wake.notify_all();
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::setPosition(float position)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!(position >= 0.0f && position <= 1.0f))
        return RVPLAY_ERR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isFile())
        return RVPLAY_ERR_WRONG_STATE;
    const int64_t total = knownFrames();
    // With 200 frames, 0.5 gives frame 100 and 1.0 gives 200, one past the last, which takes the
    // thread straight to the end of the file.
    m_next = std::min<int64_t>(total, int64_t(std::floor(double(position) * double(total))));
    // The end can be reached again from the new place and is then reported again.
    m_endReported = false;
    m_wake.notify_all();
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::position(float *position) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isFile())
        return RVPLAY_ERR_WRONG_STATE;
    // Measured by the frame that comes next, so the position is exactly 1 after the last frame. An
    // empty file gives 0 instead of a division by zero.
    const int64_t total = knownFrames();
    *position = total == 0 ? 0.0f : float(double(m_next) / double(total));
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::setCurrentFrame(uint32_t frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isFile())
        return RVPLAY_ERR_WRONG_STATE;
    // The frame must exist: unlike setPosition, this does not accept the place just past the end.
    if (int64_t(frame) >= knownFrames())
        return RVPLAY_ERR_BAD_ARGUMENT;
    m_next = frame;
    m_endReported = false;
    m_wake.notify_all();
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::refresh()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_playing)
        return RVPLAY_ERR_WRONG_STATE;
    // The picture shown last is shown once more.
    if (m_shown >= 0 && m_paused && m_steps == 0) {
        // The thread takes m_next for a forward step, then moves it on to the frame after.
        m_next = m_shown;
        m_steps = 1;
        m_wake.notify_all();
    }
    return RVPLAY_ERR_NONE;
}

// The function and its user value change under one lock, so deliver() cannot pair a new function
// with an old value. A call to the previous function may still be running when this returns.
uint32_t PlayPort::setDrawCallback(RVPLAY_DrawCallBack function, intptr_t user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_draw = function;
    m_drawUser = user;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::setDecodeCallback(RVPLAY_DecodeCallBack function)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_decode = function;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::setVisibleDecodeCallback(RVPLAY_DecodeCallBack function, intptr_t user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_visibleDecode = function;
    m_visibleUser = user;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::setFileEndCallback(RVPLAY_FileEndCallBack function, intptr_t user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fileEnd = function;
    m_fileEndUser = user;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::setFileRefCallback(RVPLAY_FileRefCallBack function, intptr_t user)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fileRef = function;
        m_fileRefUser = user;
        // Cleared so that a newly set function hears of a file that is already open, even if an
        // earlier one was told.
        m_indexReported = false;
        if (!m_source.isFile())
            return RVPLAY_ERR_NONE;
    }
    // The index of an open file is ready at once; the thread reports it.
    startThread();
    m_wake.notify_all();
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::setFileEndMessage(uint32_t window, uint32_t message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fileEndWindow = window;
    m_fileEndMessage = message;
    return RVPLAY_ERR_NONE;
}

// Bit 0 selects video: 1 and 3 send pictures to the decode callbacks and 2 holds them back. The
// draw callback is not affected.
uint32_t PlayPort::setDecodeStreams(uint32_t streams)
{
    if (streams < 1 || streams > 3)
        return RVPLAY_ERR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_decodeStreams = streams;
    return RVPLAY_ERR_NONE;
}

// Any ordinal other than RVPLAY_ORD_SetIVSTrack changes the fast-open switch.
uint32_t PlayPort::setSwitch(int which, bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    (which == RVPLAY_ORD_SetIVSTrack ? m_ivsTrack : m_fastOpen) = on;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::setDisplayFrames(uint32_t frames)
{
    if (frames < 1 || frames > 50)
        return RVPLAY_ERR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_displayFrames = frames;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::setRenderMode(uint32_t mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_renderMode = mode;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::setDisplayRegion(uint32_t region, const RVPLAY_Rect *rect, RVPLAY_Window window, bool enable)
{
    if (region >= std::size(m_regions) || (enable && !rect))
        return RVPLAY_ERR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_regions[region] = enable ? *rect : RVPLAY_Rect{};
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::refreshRegion(uint32_t region)
{
    return region < std::size(m_regions) ? RVPLAY_ERR_NONE : RVPLAY_ERR_BAD_ARGUMENT;
}

uint32_t PlayPort::colour(int32_t *values[4]) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // All four pointers are checked before the first write, so a failed call leaves the caller's
    // variables as they were.
    for (int i = 0; i < 4; ++i) {
        if (!values[i])
            return RVPLAY_ERR_BAD_ARGUMENT;
    }
    for (int i = 0; i < 4; ++i)
        *values[i] = m_colour[i];
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::setColour(const int32_t values[4])
{
    for (int i = 0; i < 4; ++i) {
        if (values[i] < 0 || values[i] > 128)
            return RVPLAY_ERR_BAD_ARGUMENT;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    std::copy_n(values, 4, m_colour);
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::pictureSize(int32_t *width, int32_t *height) const
{
    if (!width || !height)
        return RVPLAY_ERR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_source.width() == 0)
        return RVPLAY_ERR_WRONG_STATE;
    *width = m_source.width();
    *height = m_source.height();
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::capture(const char *path, uint32_t format) const
{
    if (!path || format > RVPLAY_PICTURE_JPEG)
        return RVPLAY_ERR_BAD_ARGUMENT;
    QImage picture;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // QImage shares its pixels between copies, so this is cheap, and the slow save below runs
        // without blocking playback.
        picture = m_surface.image;
    }
    if (picture.isNull())
        return RVPLAY_ERR_WRONG_STATE;
    return picture.save(QString::fromLocal8Bit(path), format == RVPLAY_PICTURE_JPEG ? "JPG" : "BMP")
               ? RVPLAY_ERR_NONE
               : RVPLAY_ERR_WRITE_FILE;
}

uint32_t PlayPort::resetBuffer(uint32_t type)
{
    if (type < RVPLAY_BUFFER_SOURCE || type > RVPLAY_BUFFER_DISPLAY)
        return RVPLAY_ERR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isOpen())
        return RVPLAY_ERR_WRONG_STATE;
    // The other types hold no data to drop, so they succeed without effect, as does the source
    // buffer of a file.
    if (type == RVPLAY_BUFFER_SOURCE && !m_source.isFile())
        m_source.clearPending();
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::bufferValue(uint32_t type, uint32_t *value) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    switch (type) {
    case RVPLAY_BUFFER_SOURCE: *value = uint32_t(m_source.pendingBytes()); break;
    case RVPLAY_BUFFER_VIDEO:
    case RVPLAY_BUFFER_AUDIO: *value = 0; break;   // frames are decoded as they are shown
    case RVPLAY_BUFFER_DISPLAY: *value = m_displayFrames; break;
    default: return RVPLAY_ERR_BAD_ARGUMENT;
    }
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::setVolume(uint32_t volume)
{
    // GetVolume adds a flag at bit 16, so the volume has to fit below it.
    if (volume > 0xffff)
        return RVPLAY_ERR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_volume = volume;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::volume() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_volume;
}

uint32_t PlayPort::fileSeconds(uint32_t *seconds) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isFile())
        return RVPLAY_ERR_WRONG_STATE;
    *seconds = uint32_t(m_source.seconds().size());
    return RVPLAY_ERR_NONE;
}

// Taken from the number of the frame shown last and not from a clock, so a seek changes it once a
// frame is shown.
uint32_t PlayPort::playedSeconds(uint32_t *seconds) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isOpen())
        return RVPLAY_ERR_WRONG_STATE;
    *seconds = uint32_t(std::max<int64_t>(0, m_shown) / fps);
    return RVPLAY_ERR_NONE;
}

// Counts deliveries: a frame shown again by refresh() or by a step back counts again.
uint32_t PlayPort::playedFrames(uint32_t *frames) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isOpen())
        return RVPLAY_ERR_WRONG_STATE;
    *frames = m_played;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::totalFrames(uint32_t *frames) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isFile())
        return RVPLAY_ERR_WRONG_STATE;
    *frames = uint32_t(knownFrames());
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::currentFrame(uint32_t *frame) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isOpen())
        return RVPLAY_ERR_WRONG_STATE;
    *frame = uint32_t(std::max<int64_t>(0, m_shown));
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::query(uint32_t type, char *buffer, int32_t size, int32_t *returned) const
{
    if (!buffer || !returned)
        return RVPLAY_ERR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isOpen())
        return RVPLAY_ERR_WRONG_STATE;
    // The answer is gathered here first, so a buffer that is too small is refused without being
    // written to.
    int32_t values[6] = {};
    int count = 0;
    switch (type) {
    case RVPLAY_QUERY_FRAME_RATE:
        values[count++] = fps;
        break;
    case RVPLAY_QUERY_TIME: {
        if (m_source.seconds().empty())
            return RVPLAY_ERR_WRONG_STATE;
        const size_t record = size_t(std::max<int64_t>(0, m_shown) / fps);
        // The test for an empty list above keeps size() - 1 from wrapping round.
        const time_t second = time_t(m_source.seconds().at(std::min(record, m_source.seconds().size() - 1)));
        std::tm local{};
        if (!localtime_r(&second, &local))
            return RVPLAY_ERR_FORMAT;
        // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
        const int32_t time[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                 local.tm_hour,        local.tm_min,     local.tm_sec};
        std::copy_n(time, 6, values);
        count = 6;
        break;
    }
    case RVPLAY_QUERY_PICTURE_SIZE:
        values[count++] = m_source.width();
        values[count++] = m_source.height();
        break;
    case RVPLAY_QUERY_FRAME_NUMBER:
        values[count++] = int32_t(std::max<int64_t>(0, m_shown));
        break;
    default:
        return RVPLAY_ERR_BAD_ARGUMENT;
    }
    // At four bytes a value, the time needs 24 bytes, the picture size 8 and the others 4.
    const int32_t bytes = int32_t(count * sizeof(int32_t));
    if (size < bytes)
        return RVPLAY_ERR_BAD_ARGUMENT;
    std::memcpy(buffer, values, size_t(bytes));
    *returned = bytes;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::startRecord(uint32_t, uint32_t)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isOpen() || m_source.isFile())
        return RVPLAY_ERR_WRONG_STATE;
    m_recording = true;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::stopRecord()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_recording)
        return RVPLAY_ERR_WRONG_STATE;
    m_recording = false;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::startConvert(uint32_t, uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0)
        return RVPLAY_ERR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_source.isOpen())
        return RVPLAY_ERR_WRONG_STATE;
    m_converting = true;
    return RVPLAY_ERR_NONE;
}

uint32_t PlayPort::stopConvert()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_converting)
        return RVPLAY_ERR_WRONG_STATE;
    m_converting = false;
    return RVPLAY_ERR_NONE;
}

// The caller must hold m_mutex. For a stream the number grows as available() parses more records.
int64_t PlayPort::knownFrames() const
{
    return int64_t(m_source.seconds().size()) * fps;
}

bool PlayPort::available(int64_t frame)
{
    if (frame < 0)
        return false;
    // A stream is parsed no further than the wanted frame needs. With 25 frames a record, frame 50
    // asks for 50 / 25 + 1 = 3 records.
    if (!m_source.isFile() && frame >= knownFrames())
        m_source.parseUpTo(size_t(frame / fps) + 1);
    return frame < knownFrames();
}

// A stream in real-time mode is shown as fast as its data arrives, and the top speed lifts the
// pacing from files too.
bool PlayPort::paced() const
{
    if (m_speed >= RVPLAY_SPEED_UNPACED)
        return false;
    return m_source.isFile() || m_openMode == RVPLAY_STREAM_FILE;
}

PlayPort::Clock::duration PlayPort::frameInterval() const
{
    const auto normal = std::chrono::microseconds(1000000 / fps);
    // Each speed step halves or doubles the interval. At 25 frames a second it is 40 ms, so speed
    // 2 gives 10 ms and speed -1 gives 80 ms.
    return m_speed >= 0 ? normal / (1 << m_speed) : normal * (1 << -m_speed);
}

// Entered and left with the lock held, but it is released in between, so the caller must look at
// the state afresh afterwards.
void PlayPort::deliver(std::unique_lock<std::mutex> &lock, int64_t frame)
{
    const int64_t second = m_source.seconds().at(size_t(frame / fps));
    m_surface.image = m_pattern.frame(m_source.width(), m_source.height(), second, int(frame % fps), fps);
    m_shown = frame;
    ++m_played;
    const RVPLAY_FrameInfo info{m_source.width(), m_source.height(), int32_t(frame), RVPLAY_FRAME_RGB32, fps};
    const bool video = m_decodeStreams & 1;
    const auto decode = video ? m_decode : nullptr;
    const auto visible = video ? m_visibleDecode : nullptr;
    const intptr_t visibleUser = m_visibleUser;
    const auto draw = m_draw;
    const intptr_t drawUser = m_drawUser;
    // The picture stays alive while the lock is released: only this thread replaces it.
    const char *bits = reinterpret_cast<const char *>(m_surface.image.constBits());
    const int32_t size = int32_t(m_surface.image.sizeInBytes());
    // The callbacks may call methods of this port, which take the same mutex and would otherwise
    // block for ever. The functions and user values were copied above because they may change from
    // here on.
    lock.unlock();
    if (decode)
        decode(m_number, bits, size, &info, 0, 0);
    if (visible)
        visible(m_number, bits, size, &info, visibleUser, 0);
    if (draw)
        draw(m_number, &m_surface, drawUser);
    lock.lock();
}

// After each wait or callback the loop starts again from the top, because the state may have
// changed while the lock was released.
void PlayPort::run(unsigned generation)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    Clock::time_point due = Clock::now();
    while (generation == m_generation) {
        if (m_fileRef && !m_indexReported && m_source.isFile()) {
            // Set before the lock is released, so a callback that sets a new function can clear it
            // and have the index reported again.
            m_indexReported = true;
            const auto report = m_fileRef;
            const intptr_t user = m_fileRefUser;
            lock.unlock();
            report(m_number, user);
            lock.lock();
            continue;
        }
        if (!m_playing || (m_paused && m_steps == 0)) {
            m_wake.wait(lock);
            // Timing starts afresh, so the time spent paused is not made up by a burst of frames.
            due = Clock::now();
            continue;
        }
        const int64_t frame = m_steps < 0 ? m_shown - 1 : m_next;
        if (!available(frame)) {
            // A step without a frame to show is given up, so the thread does not keep retrying it.
            m_steps = 0;
            if (m_source.isFile() && frame >= knownFrames() && !m_endReported) {
                m_endReported = true;
                const auto end = m_fileEnd;
                const intptr_t user = m_fileEndUser;
                if (end) {
                    lock.unlock();
                    end(m_number, user);
                    lock.lock();
                }
                // The callback may have moved the position. If nothing changed, the next turn
                // passes the test above and goes to sleep.
                continue;
            }
            m_wake.wait(lock);
            due = Clock::now();
            continue;
        }
        if (m_steps == 0 && paced()) {
            const auto now = Clock::now();
            if (now < due) {
                // The wake may come from a seek, a pause or a stop instead of the clock, so all
                // conditions are checked again.
                m_wake.wait_until(lock, due);
                continue;
            }
            // Counting from the previous due time keeps small delays from adding up, while the
            // second term limits the catching up after a stall. At 40 ms, due 1000 and now 1003
            // give 1040, but now 2000 gives 1960.
            due = std::max(due + frameInterval(), now - frameInterval());
        }
        // Both fields are settled before deliver(), so a step or seek requested by a callback is
        // not overwritten.
        m_steps = 0;
        m_next = frame + 1;
        deliver(lock, frame);
    }
}
