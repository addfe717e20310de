/*
 * Puts the simulated card reader library into a booth's folder and rewrites the text file that
 * holds the reader's state. Both steps throw std::runtime_error when the file cannot be copied or
 * opened.
 */
#include "ReaderFixture.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

using namespace Qt::StringLiterals;

void SimulatedReader::installInto(const QString &folder)
{
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(u"libUSB14MLib.so"_s);
    // QFile::copy does not overwrite an existing file, so an earlier copy has to go first.
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(NESK_CARD_READER_SIM), target))
        throw std::runtime_error(
            "cannot copy the card reader simulator to " + target.toStdString());
}

void SimulatedReader::set(const QString &folder, bool connected, const QString &card, bool pulled)
{
    QFile file(QDir(folder).filePath(u"USB14MLib.state"_s));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
    file.write(u"connected=%1\ncard=%2\npulled=%3\n"_s.arg(connected ? 1 : 0)
                   .arg(card)
                   .arg(pulled ? 1 : 0)
                   .toUtf8());
}
