/*
 * Streams cells into a scratch .xlsx file and hands it over only after checking it. write sends a
 * cell through sheetFor, which maps the running row number to a sheet and a row on it, while
 * addSheet starts further sheets from the remembered header and widths. saveAs depends on its
 * order: check the row streams, close the workbook, read the assembled zip back, then copy it to
 * the target. A null m_workbook or m_sheet marks an object that takes no cells.
 */
#include "widgets/Workbook.h"

#include "db/OwnerOnlyFile.h"
#include "widgets/WidgetsLogging.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QVector>

#include <xlsxwriter.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace {

// Zip stores its numbers lowest byte first: the bytes 0x16 0x00 give 22. The cast to quint8 keeps
// a byte above 0x7f from being sign-extended over the higher ones. Width may be at most 4.
quint32 littleEndian(const char *bytes, int width)
{
    quint32 value = 0;
    for (int index = width - 1; index >= 0; --index)
        value = (value << 8) | quint8(bytes[index]);
    return value;
}

// Whether the sheet's stream (one zip entry at the directory record) ends as the
// writer ends every sheet.
bool entryEndsTheSheet(QFile &file, const char *record)
{
    static const QByteArray kEnd = QByteArrayLiteral("</worksheet>");
    // Method and packed size come from the directory record, because a local header may leave its
    // sizes at zero.
    const quint32 method = littleEndian(record + 10, 2);
    const quint32 packed = littleEndian(record + 20, 4);
    if (packed == 0xffffffffu)
        return true; // a zip64 entry: not read here
    char local[30];
    if (!file.seek(littleEndian(record + 42, 4)) || file.read(local, 30) != 30)
        return false;
    // The local header has its own name and extra lengths, and the extra field may differ from the
    // directory's, so the data start is worked out from these two.
    file.seek(file.pos() + littleEndian(local + 26, 2) + littleEndian(local + 28, 2));
    QByteArray last;
    // Only the last 64 bytes are kept, enough for the 12 characters of the end tag and some white
    // space. Appending before trimming also finds a tag split between two output blocks.
    const auto keepLast = [&last](const char *bytes, int size) {
        last.append(bytes, size);
        if (last.size() > 64)
            last.remove(0, last.size() - 64);
    };
    if (method == 0) {
        // A stored entry needs no unpacking, so all but its end is skipped: of 1000 bytes, 936.
        file.seek(file.pos() + qMax<qint64>(0, qint64(packed) - 64));
        keepLast(file.read(qMin<quint32>(packed, 64)).constData(), qMin<int>(int(packed), 64));
        return last.trimmed().endsWith(kEnd);
    }
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // The negative window size asks zlib for raw deflate data, since zip entries carry no zlib
    // header.
    if (method != 8 || inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    QByteArray input;
    char output[1 << 16];
    quint32 left = packed;
    int state = Z_OK;
    // The loop ends at the end of the stream, on damaged data, or when the input runs out: inflate
    // then makes no progress and returns something other than Z_OK.
    while (state == Z_OK) {
        if (stream.avail_in == 0 && left > 0) {
            input = file.read(qMin<quint32>(left, 1u << 20));
            if (input.isEmpty())
                break;
            left -= quint32(input.size());
            stream.next_in = reinterpret_cast<Bytef *>(input.data());
            stream.avail_in = uInt(input.size());
        }
        stream.next_out = reinterpret_cast<Bytef *>(output);
        stream.avail_out = sizeof output;
        state = inflate(&stream, Z_NO_FLUSH);
        keepLast(output, int(sizeof output - stream.avail_out));
    }
    inflateEnd(&stream);
    // Both tests are needed: the packed stream can be whole although the sheet's text inside it
    // was cut short.
    return state == Z_STREAM_END && last.trimmed().endsWith(kEnd);
}

// Whether every one of the sheets inside an assembled workbook is there and
// ends as the writer ends every sheet. The writer does not check its own file
// writes: on a full disk a sheet is cut short and the workbook is still
// reported as made.
bool sheetsAreComplete(const QString &fileName, int sheets)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 22)
        return false;
    // The end record of the zip directory, found from the back.
    const qint64 tailSize = qMin<qint64>(file.size(), 65557);
    file.seek(file.size() - tailSize);
    const QByteArray tail = file.read(tailSize);
    const int endRecord = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (endRecord < 0 || endRecord + 22 > tail.size())
        return false;
    const quint32 entries = littleEndian(tail.constData() + endRecord + 10, 2);
    file.seek(littleEndian(tail.constData() + endRecord + 16, 4));
    const QByteArray directory = file.read(littleEndian(tail.constData() + endRecord + 12, 4));
    // Starts with no sheet found, so a sheet missing from the directory fails the check just as a
    // cut one does.
    QVector<bool> complete(sheets, false);
    int at = 0;
    for (quint32 entry = 0; entry < entries && at + 46 <= directory.size(); ++entry) {
        const char *record = directory.constData() + at;
        const int nameLength = int(littleEndian(record + 28, 2));
        // A record is 46 fixed bytes followed by name, extra field and comment; all three lengths
        // are needed to reach the next one.
        const int skip = 46 + nameLength + int(littleEndian(record + 30, 2)) + int(littleEndian(record + 32, 2));
        const QByteArray name = directory.mid(at + 46, nameLength);
        at += skip;
        static const QByteArray kPrefix = QByteArrayLiteral("xl/worksheets/sheet");
        static const QByteArray kSuffix = QByteArrayLiteral(".xml");
        if (!name.startsWith(kPrefix) || !name.endsWith(kSuffix))
            continue;
        bool numbered = false;
        // "xl/worksheets/sheet12.xml" leaves "12", which is marked at index 11.
        const int sheet = name.mid(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()).toInt(&numbered);
        if (!numbered || sheet < 1 || sheet > sheets)
            continue;
        if (!entryEndsTheSheet(file, record))
            return false;
        complete[sheet - 1] = true;
    }
    return !complete.contains(false);
}

// The rows of a constant-memory sheet go to a scratch stream whose write
// errors the writer never looks at.
bool rowsWritten(lxw_worksheet *sheet)
{
    // Flushing forces buffered rows out, so a full disk shows here; ferror also catches a write
    // that failed earlier. This has to happen before the workbook is closed, as closing frees the
    // sheets.
    for (FILE *stream : {sheet->file, sheet->optimize_tmpfile}) {
        if (stream && (std::fflush(stream) != 0 || std::ferror(stream)))
            return false;
    }
    return true;
}

} // namespace

namespace {

lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // A sheet holds numbers as doubles, so whole numbers beyond 2^53 may lose their last
        // digits.
        return worksheet_write_number(sheet, row, column, value.toDouble(), nullptr);
    case QMetaType::Bool:
        return worksheet_write_boolean(sheet, row, column, value.toBool(), nullptr);
    default: {
        const QByteArray text = value.toString().toUtf8();
        return worksheet_write_string(sheet, row, column, text.constData(), nullptr);
    }
    }
}

} // namespace

// The lower bound of 2 leaves room for the header and one data row; with 1, sheetFor would divide
// by zero.
Workbook::Workbook(int rowsPerSheet)
    : m_scratch(QDir::temp().filePath(QStringLiteral("talvex-workbook-XXXXXX.xlsx"))),
      m_rowsPerSheet(qBound(2, rowsPerSheet, kRowsPerSheet))
{
    if (!m_scratch.open()) {
        qCWarning(lcWidgets) << "No scratch file for a workbook:" << m_scratch.errorString();
        return;
    }
    // Closing gives up the handle but keeps the file and its name, which the writer then opens
    // itself. The file is removed along with m_scratch.
    m_scratch.close();
    // The options take a bare pointer, so the folder name lives in a member that lasts as long as
    // the workbook.
    m_scratchFolder = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_scratchFolder.data();
    m_workbook = workbook_new_opt(QFile::encodeName(m_scratch.fileName()).constData(), &options);
    if (m_workbook)
        m_sheet = addSheet();
}

lxw_worksheet *Workbook::addSheet()
{
    lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, nullptr);
    if (!sheet)
        return nullptr;
    ++m_sheetCount;
    m_sheets.append(sheet);
    for (auto it = m_widths.cbegin(); it != m_widths.cend(); ++it)
        worksheet_set_column(sheet, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr);
    // On the first sheet the header is still empty and write fills it cell by cell; further sheets
    // get the whole row here, before any data row.
    for (auto it = m_header.cbegin(); it != m_header.cend(); ++it) {
        if (writeCell(sheet, 0, lxw_col_t(it.key() - 1), it.value()) != LXW_NO_ERROR)
            return nullptr;
    }
    return sheet;
}

lxw_worksheet *Workbook::sheetFor(int row, int &sheetRow)
{
    // Header cells are accepted only while the first sheet is the only one, since later sheets
    // have already copied the header.
    if (row == 1) {
        sheetRow = 1;
        return m_sheetCount == 1 ? m_sheet : nullptr;
    }
    const int dataRowsPerSheet = m_rowsPerSheet - 1;
    // With 3 rows per sheet there are 2 data rows: rows 2 and 3 go to sheet 1, and row 4 gives (4
    // - 2) / 2 + 1 = 2 and lands on row 2 there, below the repeated header.
    const int sheet = (row - 2) / dataRowsPerSheet + 1;
    sheetRow = (row - 2) % dataRowsPerSheet + 2;
    // Rows come in order: the sheets before this one are finished.
    while (m_sheet && m_sheetCount < sheet)
        m_sheet = addSheet();
    return m_sheetCount == sheet ? m_sheet : nullptr;
}

Workbook::~Workbook()
{
    // An unsaved workbook is thrown away with its scratch file.
    if (m_workbook)
        workbook_close(m_workbook);
}

// Applies to the current sheet and, through m_widths, to those added later; sheets already
// finished keep their widths.
void Workbook::setColumnWidth(int column, double width)
{
    if (column >= 1)
        m_widths.insert(column, width);
    if (m_sheet && column >= 1)
        worksheet_set_column(m_sheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr);
}

bool Workbook::write(int row, int column, const QVariant &value)
{
    // A null value also returns false, so false alone does not prove that writing failed.
    if (!m_sheet || row < 1 || column < 1 || value.isNull())
        return false;
    int sheetRow = 0;
    lxw_worksheet *sheet = sheetFor(row, sheetRow);
    if (!sheet)
        return false;
    if (row == 1)
        m_header.insert(column, value);
    return writeCell(sheet, lxw_row_t(sheetRow - 1), lxw_col_t(column - 1), value) == LXW_NO_ERROR;
}

bool Workbook::saveAs(const QString &path)
{
    if (!m_workbook)
        return false;
    // Every sheet keeps its rows in a scratch stream of its own until the close.
    bool rowsComplete = true;
    // rowsWritten stands left of the && so that it runs for each sheet even after one has failed.
    for (lxw_worksheet *sheet : qAsConst(m_sheets))
        rowsComplete = rowsWritten(sheet) && rowsComplete;
    const lxw_error closed = workbook_close(m_workbook);
    // Closing frees the workbook and its sheets even when it reports an error, so the pointers are
    // dropped before the result is looked at; the destructor then does not close it again.
    m_workbook = nullptr;
    m_sheet = nullptr;
    m_sheets.clear();
    if (closed != LXW_NO_ERROR) {
        qCWarning(lcWidgets) << "The workbook could not be assembled:" << lxw_strerror(closed);
        return false;
    }
    if (!rowsComplete || !sheetsAreComplete(m_scratch.fileName(), m_sheetCount)) {
        qCWarning(lcWidgets) << "The workbook was cut short: its scratch files could not be written";
        return false;
    }
    QFile assembled(m_scratch.fileName());
    // QSaveFile collects the data in a temporary file and replaces the target only in commit.
    // After cancelWriting, commit returns false and a file already at path stays as it was.
    QSaveFile target(path);
    // An export holds the operator's records: readable by its owner only, like the stores.
    if (!assembled.open(QIODevice::ReadOnly) || !OwnerOnlyFile::open(target)) {
        qCWarning(lcWidgets) << "The workbook could not be saved as" << path;
        return false;
    }
    while (!assembled.atEnd()) {
        const QByteArray block = assembled.read(1 << 20);
        if (block.isEmpty() || target.write(block) != block.size()) {
            target.cancelWriting();
            break;
        }
    }
    return target.commit();
}
