#include "SimulatorProcess.h"

#include "booth/TYazarKasa.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

void writeJournal(const QString &path, const QList<QJsonObject> &entries)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QJsonObject &entry : entries)
        file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
}

QJsonObject receipt(const QJsonValue &zNo, const QJsonValue &toplam)
{
    return {{u"tur"_s, u"Fis"_s}, {u"durum"_s, u"Kapandi"_s}, {u"zNo"_s, zNo}, {u"fisNo"_s, 1},
        {u"toplam"_s, toplam}, {u"paraUstu"_s, 0},
        {u"odemeler"_s, QJsonArray {QJsonObject {{u"tip"_s, 0}, {u"tutar"_s, toplam}}}}};
}

// A journal no register could have written stops the simulator at its start with the line
// named, instead of overflowing its day totals and Z numbers in the reports.
TEST(SimulatorChecks, AJournalOutsideTheRegistersLimitsIsRefusedAtStart)
{
    const struct
    {
        const char *name;
        QJsonObject entry;
    } cases[] = {
        {"huge total", receipt(1, 1e300)},
        {"negative total", receipt(1, -5)},
        {"total as text", receipt(1, u"12"_s)},
        {"huge Z number", QJsonObject {{u"tur"_s, u"ZRaporu"_s}, {u"zNo"_s, 2147483647}}},
        {"Z number not whole", QJsonObject {{u"tur"_s, u"ZRaporu"_s}, {u"zNo"_s, 1.5}}},
        {"receipt of a huge Z", receipt(1e12, 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorProcess sim;
        writeJournal(sim.journalPath(), {receipt(1, 10), c.entry});
        QString error;
        EXPECT_FALSE(sim.start(&error));
        EXPECT_TRUE(error.contains(u"satır 2"_s)) << error.toStdString();
    }
}

TEST(SimulatorChecks, AFullFiscalMemoryRefusesTheZReportAndTheXReportStaysWithinRange)
{
    SimulatorProcess sim;
    writeJournal(sim.journalPath(),
        {QJsonObject {{u"tur"_s, u"ZRaporu"_s}, {u"zNo"_s, 9999}}, receipt(10000, 1)});
    QString error;
    ASSERT_FALSE(sim.start(&error)) << "a receipt after the last Z report the memory holds";

    SimulatorProcess full;
    writeJournal(full.journalPath(), {QJsonObject {{u"tur"_s, u"ZRaporu"_s}, {u"zNo"_s, 9999}}});
    ASSERT_TRUE(full.start(&error)) << error.toStdString();
    TYazarKasa yk {1500ms};
    ASSERT_TRUE(yk.Baglan(u"127.0.0.1"_s, full.port(), u"T1"_s).Basarili);
    ASSERT_TRUE(yk.KasiyerGiris(1, u"1234"_s).Basarili);
    const YazarKasaCevap x = yk.XRaporu();
    EXPECT_TRUE(x.Basarili) << x.Mesaj.toStdString();
    const YazarKasaCevap z = yk.ZRaporu();
    EXPECT_FALSE(z.Basarili);
    EXPECT_EQ(z.Kod, 30);
    EXPECT_TRUE(z.Mesaj.contains(u"Mali hafıza dolu"_s)) << z.Mesaj.toStdString();
}

TEST(SimulatorChecks, BaglanWithAPortOutOfRangeIsRefused)
{
    SimulatorProcess sim;
    QString error;
    ASSERT_TRUE(sim.start(&error)) << error.toStdString();
    for (const int port : {0, -1, 70000}) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, sim.port());
        ASSERT_TRUE(socket.waitForConnected(5000));
        const QJsonObject request {{u"id"_s, 1}, {u"op"_s, u"Baglan"_s},
            {u"args"_s,
                QJsonObject {{u"IpAdres"_s, u"127.0.0.1"_s}, {u"Port"_s, port},
                    {u"TerminalNo"_s, u"T1"_s}}}};
        socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        while (!socket.canReadLine() && socket.waitForReadyRead(5000))
            ;
        const QJsonObject answer = QJsonDocument::fromJson(socket.readLine()).object();
        EXPECT_EQ(answer.value(u"Kod"_s).toInt(-1), 2) << port;
    }
}

// The tools are run by hand: a bad command line is named, never a crash.
TEST(SimulatorChecks, CommandLinesWithBadPortsAreRefused)
{
    const QString partnerSim
        = QCoreApplication::applicationDirPath() + u"/../tools/partner-sim/partner-sim"_s;
    const struct
    {
        QString program;
        QStringList arguments;
    } cases[] = {
        {partnerSim,
            {u"--script"_s, u"s.json"_s, u"--journal"_s, u"j"_s, u"--http-port"_s, u"abc"_s}},
        {partnerSim,
            {u"--script"_s, u"s.json"_s, u"--journal"_s, u"j"_s, u"--http-port"_s, u"70000"_s}},
        {partnerSim,
            {u"--script"_s, u"s.json"_s, u"--journal"_s, u"j"_s, u"--http-port"_s, u"-1"_s}},
        {partnerSim,
            {u"--script"_s, u"s.json"_s, u"--journal"_s, u"j"_s, u"--https-port"_s,
                u"99999999999"_s}},
        {SimulatorProcess::binaryPath(), {u"--port"_s, u"abc"_s}},
        {SimulatorProcess::binaryPath(), {u"--port"_s, u"70000"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcess process;
        process.start(c.program, c.arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "it crashed";
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardError().contains("port")) << "the port is not named";
    }
}

} // namespace
