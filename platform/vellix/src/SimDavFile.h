#pragma once
// Our ".dav" recording file: a 256-byte header, one 1024-byte record per
// recorded second, and a 16-byte trailer "VXDAV:1". Every append writes the
// new record over the old trailer and the trailer after it in one write, so
// the file is complete and playable at every moment.

#include <QFile>
#include <QString>
#include <QVector>

struct SimDavHeader
{
    QString address;
    QString id;
    int channel = 0;       // 0-based
    int stream = 0;
    int width = 0;
    int height = 0;
    qint64 start = 0;      // recording time of the first second, s since 1970
    qint64 end = 0;        // recording time after the last second
};

class SimDavWriter
{
public:
    static constexpr int headerSize = 256;
    static constexpr int recordSize = 1024;
    static constexpr int trailerSize = 16;
    static constexpr int fileType = 1;

    ~SimDavWriter() { close(); }
    bool open(const QString &path, const SimDavHeader &header);
    // One recorded second; false when it could not be written (a full disk).
    bool append(qint64 recordingSecond);
    // After a failed append: cuts what it left and puts the trailer back after
    // the last whole second. False when the file cannot be made whole again.
    bool restore();
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    int records() const { return m_records; }
    const SimDavHeader &header() const { return m_header; }

    static QByteArray trailer();

private:
    bool writeHeader();

    QFile m_file;
    SimDavHeader m_header;
    int m_records = 0;
};

struct SimDavContent
{
    SimDavHeader header;
    QVector<qint64> seconds;
};

// Reads a file written by SimDavWriter; false when it is not one (or not of that type).
bool simReadDav(const QString &path, int type, SimDavContent *content);
