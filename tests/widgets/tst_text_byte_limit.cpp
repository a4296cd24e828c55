// Text boxes held to a field's bytes of UTF-8: the rule on single edits,
// seeded random edits (keys, pastes over selections, deletions, texts set by
// the program) on a line edit and a text edit, checked after every step, and
// the operator's paste past the limit: its head goes in, the box says it is
// full, and one undo brings back the text before the paste.

#include "widgets/TextByteLimit.h"
#include "widgets/TextFullNote.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

namespace {

// Whether every character of part appears in whole, in order.
bool isSubsequence(const QString &part, const QString &whole)
{
    // The search is greedy: each character is looked for from just behind the last match, which
    // finds a subsequence whenever there is one. "ace" in "abcde" matches at 0, 2 and 4. An empty
    // part is in every text. The comparison goes by UTF-16 units, so the halves of an emoji count
    // as two.
    int at = 0;
    for (const QChar character : part) {
        at = whole.indexOf(character, at);
        if (at < 0)
            return false;
        // Steps past the match so that one character cannot serve twice: "aa" is not in "ab".
        ++at;
    }
    return true;
}

// The pieces take 1, 1, 3, 2, 4 and 1 bytes in UTF-8, so a limit can fall at any offset within a
// character. The emoji is also the one piece that fills two QChars, which is what puts surrogate
// pairs into the texts.
const QString kPieces[] = {QStringLiteral("a"), QStringLiteral("b"), QString(QChar(0x738B)), QStringLiteral("\u00e9"),
                           QString::fromUcs4(U"\U0001F600"), QStringLiteral("\n")};

// The count is of pieces, not of QChars or bytes: 7 pieces can be up to 14 QChars and 28 bytes.
QString randomText(QRandomGenerator &random, int pieces)
{
    QString text;
    for (int i = 0; i < pieces; ++i)
        text += kPieces[random.bounded(int(std::size(kPieces)))];
    return text;
}

bool hasLoneSurrogate(const QString &text)
{
    // A high surrogate followed by a low one is stepped over as a pair. Whatever surrogate is met
    // after that has no partner, be it a low one on its own or a high one at the end of the text.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return true;
    }
    return false;
}

// The longest head of the text within maxBytes, never splitting a character.
QString headThatFits(const QString &text, int maxBytes)
{
    // It stops at the first character that does not fit, even if a narrower one follows: of "a", a
    // three-byte character and "b", a limit of 3 keeps "a" and not "ab". A limit of zero gives an
    // empty head.
    QString head;
    for (int i = 0; i < text.size(); ++i) {
        const int width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString longer = head + text.mid(i, width);
        if (longer.toUtf8().size() > maxBytes)
            break;
        head = longer;
        // The loop adds one itself, so only the second half of a pair is skipped here.
        i += width - 1;
    }
    return head;
}

// The seeds of a run: a fixed series, or the one TALVEX_TEXT_LIMIT_SEED names to replay it.
QList<quint32> seeds()
{
    bool onlyOne = false;
    // toUInt sets the flag only for a text that is a number. With the variable unset or unreadable
    // the whole series runs, 200 consecutive seeds.
    const quint32 chosen = qEnvironmentVariable("TALVEX_TEXT_LIMIT_SEED").toUInt(&onlyOne);
    if (onlyOne)
        return {chosen};
    QList<quint32> series;
    for (quint32 seed = 20261216u; seed < 20261216u + 200; ++seed)
        series << seed;
    return series;
}

// A position between characters, never inside a surrogate pair.
int randomPosition(QRandomGenerator &random, const QString &text)
{
    // bounded excludes its upper end, so the + 1 makes the end of the text a possible position,
    // and keeps the call valid for an empty text.
    int position = random.bounded(text.size() + 1);
    if (position > 0 && position < text.size() && text.at(position).isLowSurrogate())
        --position;
    return position;
}

} // namespace

// Two levels are tested. fitEdit is checked as a plain function of the text before, the text after
// and the limit; the other tests attach limitBytes to real boxes and edit through them. The boxes
// are checked against headThatFits, a second and simpler reckoning of what should go in, so a
// mistake in the rule is not repeated in the expectation.
class TestTextByteLimit : public QObject
{
    Q_OBJECT
private slots:
    void fitEdit_data();
    void fitEdit();
    void randomEditsOnBoxes_data();
    void randomEditsOnBoxes();
    void pastePastTheLimitIsUndone_data();
    void pastePastTheLimitIsUndone();
};

void TestTextByteLimit::fitEdit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("kept");
    // The cursor counts places in the string, not bytes, and is -1 where fitEdit has nothing to
    // cut and leaves the caller's variable alone.
    QTest::addColumn<int>("cursor");
    const QString wang(QChar(0x738B));
    QTest::newRow("fits") << "abc" << "abcd" << 4 << "abcd" << -1;
    QTest::newRow("a key past the limit") << "abcd" << "abcde" << 4 << "abcd" << 4;
    QTest::newRow("a Chinese key past the limit") << "ab" << "ab" + wang << 4 << "ab" << 2;
    // The whole would be 2 + 9 + 2 = 13 bytes. "ab" and "yz" stay and take 4 of the 10, the
    // remaining 6 hold two of the three characters, and the cursor stands behind them at 2 + 2 =
    // 4.
    QTest::newRow("a paste in the middle keeps what follows") << "abyz" << "ab" + wang.repeated(3) + "yz" << 10
                                                                << "ab" + wang.repeated(2) + "yz" << 4;
    // The selected "XX" is gone either way, so 8 - 4 = 4 bytes are free: one three-byte character
    // goes in and the last byte stays unused.
    QTest::newRow("a paste over a selection") << "abXXyz" << "ab" + wang.repeated(3) + "yz" << 8
                                               << "ab" + wang + "yz" << 3;
    QTest::newRow("a program's text into an empty box") << "" << wang.repeated(11) << 31 << wang.repeated(10) << 10;
    QTest::newRow("an emoji is never split") << "a" << "a" + QString::fromUcs4(U"\U0001F600") << 4 << "a" << 1;
    // The text before is already 9 bytes against a limit of 7, so here even old text is cut, down
    // to two characters or 6 bytes.
    QTest::newRow("what was there already did not fit") << wang.repeated(3) << wang.repeated(4) << 7
                                                        << wang.repeated(2) << 2;
}

void TestTextByteLimit::fitEdit()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, maxBytes);
    QFETCH(QString, kept);
    QFETCH(int, cursor);
    int at = -1;
    QCOMPARE(TextByteLimit::fitEdit(before, after, maxBytes, &at), kept);
    QCOMPARE(at, cursor);
}

void TestTextByteLimit::randomEditsOnBoxes_data()
{
    QTest::addColumn<bool>("lineEdit");
    QTest::newRow("line edit") << true;
    QTest::newRow("text edit") << false;
}

void TestTextByteLimit::randomEditsOnBoxes()
{
    QFETCH(bool, lineEdit);
    constexpr int kMaxBytes = 20;
    for (const quint32 seed : seeds()) {
        QRandomGenerator random(seed);
        // New boxes for each seed, so a failing seed can be replayed alone and gives the same
        // steps.
        QLineEdit line;
        QTextEdit area;
        if (lineEdit)
            TextByteLimit::limitBytes(&line, kMaxBytes);
        else
            TextByteLimit::limitBytes(&area, kMaxBytes);
        const auto text = [&] { return lineEdit ? line.text() : area.toPlainText(); };
        QStringList steps;
        for (int step = 0; step < 25; ++step) {
            const QString before = text();
            // 0 types one piece, 1 puts several pieces over a random selection, 2 deletes
            // backwards and 3 sets the whole text from the program.
            const int kind = random.bounded(4);
            const int position = randomPosition(random, before);
            // The second position is drawn from the rest of the text and shifted back, so end lies
            // between position and the end of the text. It may equal position, which makes the
            // step a plain insertion.
            const int end = kind == 1 ? randomPosition(random, before.mid(position)) + position : position;
            // A deletion takes the character before the position, a pair of surrogates whole.
            int from = kind == 2 ? std::max(0, position - 1) : position;
            // With "a" and an emoji, position 3 gives from = 2, the low half; one more step back
            // takes the pair from 1 to 3. At position 0 the deletion has an empty range and
            // changes nothing.
            if (kind == 2 && from > 0 && before.at(from).isLowSurrogate())
                --from;
            const int to = kind == 2 ? position : end;
            const QString inserted = kind == 2 ? QString() : randomText(random, kind == 0 ? 1 : random.bounded(1, 8));
            const QString whole = randomText(random, random.bounded(1, 12));
            QString after;
            if (kind == 3) {
                steps << QStringLiteral("set \"%1\"").arg(whole);
                after = whole;
                if (lineEdit)
                    line.setText(whole);
                else
                    area.setPlainText(whole);
            } else {
                steps << QStringLiteral("replace %1..%2 by \"%3\"").arg(from).arg(to).arg(inserted);
                // This is what the box would hold without a limit, the measure for the checks
                // below.
                after = before.left(from) + inserted + before.mid(to);
                if (lineEdit) {
                    // A selection is made only for a real range. The same condition guards del()
                    // below, which without a selection would delete the character to the right of
                    // the cursor.
                    if (to > from)
                        line.setSelection(from, to - from);
                    else
                        line.setCursorPosition(from);
                    if (!inserted.isEmpty())
                        line.insert(inserted);
                    else if (to > from)
                        line.del();
                } else {
                    // Through the box's own cursor, as keys and pastes edit.
                    QTextCursor cursor = area.textCursor();
                    cursor.setPosition(from);
                    cursor.setPosition(to, QTextCursor::KeepAnchor);
                    // textCursor() hands out a copy, so the selection takes effect in the box only
                    // once the cursor is set back.
                    area.setTextCursor(cursor);
                    if (inserted.isEmpty())
                        area.textCursor().removeSelectedText();
                    else
                        area.insertPlainText(inserted);
                }
            }
            const QString shown = text();
            const QString context = QStringLiteral("seed %1 (TALVEX_TEXT_LIMIT_SEED=%1 replays it), steps:\n  %2")
                                        .arg(seed)
                                        .arg(steps.join("\n  "));
            QVERIFY2(TextByteLimit::fits(shown, kMaxBytes), qPrintable(context));
            // An edit that fits must pass untouched; the limit may not alter a text that needs no
            // cutting.
            if (TextByteLimit::fits(after, kMaxBytes))
                QVERIFY2(shown == after, qPrintable(context));
            QVERIFY2(isSubsequence(shown, after), qPrintable(context));
            // What was there and the edit left alone stays, but for a text the program set whole.
            if (kind != 3)
                QVERIFY2(isSubsequence(before.left(from) + before.mid(to), shown), qPrintable(context));
            // Of the new text, exactly the head that still fits went in, where it was put.
            const QString kept = before.left(from) + before.mid(to);
            // The room cannot be negative, since the kept text is part of a text that passed the
            // limit in the step before. With 16 bytes kept and two emojis inserted, 4 bytes are
            // free and exactly one goes in.
            const QString expected =
                before.left(from) + headThatFits(inserted, kMaxBytes - kept.toUtf8().size()) + before.mid(to);
            QVERIFY2(kind == 3 || shown == expected, qPrintable(context + QStringLiteral("\n  shown \"%1\", expected \"%2\"")
                                                                 .arg(shown, expected)));
            QVERIFY2(!hasLoneSurrogate(shown), qPrintable(context));
        }
    }
}

void TestTextByteLimit::pastePastTheLimitIsUndone_data()
{
    QTest::addColumn<bool>("lineEdit");
    QTest::addColumn<QString>("typed");
    // The number of presses of Right after Home; selectLength is the number of presses with Shift
    // that follow, and 0 leaves a bare cursor.
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    const QString wang(QChar(0x738B));
    // 12 bytes: room for "ab" + four Chinese characters, or twelve letters.
    QTest::newRow("line edit, Chinese at the end") << true << "ab" << 2 << 0 << wang.repeated(6) << "ab" + wang.repeated(3);
    // Without the selected "bc", "adef" keeps 4 of the 12 bytes, so the first 8 of the ten digits
    // go in between "a" and "def".
    QTest::newRow("line edit, over a selection") << true << "abcdef" << 1 << 2 << "0123456789"
                                                 << "a01234567def";
    // "ab" and three characters are 2 + 9 = 11 bytes; a fourth would make 14, so the last byte
    // stays free.
    QTest::newRow("text edit, Chinese at the end") << false << "ab" << 2 << 0 << wang.repeated(6)
                                                   << "ab" + wang.repeated(3);
    QTest::newRow("text edit, over a selection") << false << "abcdef" << 1 << 2 << "0123456789"
                                                 << "a01234567def";
}

void TestTextByteLimit::pastePastTheLimitIsUndone()
{
    QFETCH(bool, lineEdit);
    QFETCH(QString, typed);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    constexpr int kMaxBytes = 12;
    QLineEdit line;
    QTextEdit area;
    QWidget *box = lineEdit ? static_cast<QWidget *>(&line) : &area;
    if (lineEdit)
        TextByteLimit::limitBytes(&line, kMaxBytes);
    else
        TextByteLimit::limitBytes(&area, kMaxBytes);
    const auto text = [&] { return lineEdit ? line.text() : area.toPlainText(); };
    // The box has to be shown, active and focused before keys are sent, as typing, selecting and
    // pasting all go through its own key handling.
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    box->activateWindow();
    box->setFocus();
    QTest::keyClicks(box, typed);
    QCOMPARE(text(), typed);
    // Typing within the limit must not bring up the note, so the one seen later is due to the
    // paste.
    QCOMPARE(TextFullNote::shownAt(box), QString());

    // The operator selects with the keyboard and pastes.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < selectFrom; ++i)
        QTest::keyClick(box, Qt::Key_Right);
    for (int i = 0; i < selectLength; ++i)
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text(), shown);
    // The box says why, and keeps saying it past the key's release.
    QCOMPARE(TextFullNote::shownAt(box), TextByteLimit::fullNote(kMaxBytes));
    // Both figures come from the 12 bytes: one byte for a letter, three for a Chinese character.
    QVERIFY(TextFullNote::shownAt(box).contains(QStringLiteral("12 letters, or 4 Chinese")));

    // Replacing the selection, inserting and cutting to the limit must form one undo step. If the
    // cut were a step of its own, the first undo would stop at a text between the two, and the
    // replaced letters would not be back.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text(), typed);
}

QTEST_MAIN(TestTextByteLimit)
#include "tst_text_byte_limit.moc"
