#include "SimulatorProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

SimulatorProcess::SimulatorProcess(QStringList arguments)
    : m_arguments(std::move(arguments))
{
}

SimulatorProcess::~SimulatorProcess()
{
    stop();
}

QString SimulatorProcess::binaryPath()
{
    return QFileInfo(QCoreApplication::applicationDirPath()
        + u"/../tools/fiscal-register-sim/fiscal-register-sim"_s)
        .absoluteFilePath();
}

quint16 SimulatorProcess::unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool SimulatorProcess::start(QString *error)
{
    const QString binary = binaryPath();
    if (!QFileInfo(binary).isExecutable()) {
        *error = u"register simulator not found at %1; build the target fiscal-register-sim "
                 "together with the tests"_s.arg(binary);
        return false;
    }
    QFile::remove(outputPath());
    m_process.setStandardOutputFile(outputPath());
    m_process.setStandardErrorFile(m_dir.filePath(u"stderr.log"_s));
    m_process.start(
        binary, QStringList {u"--port"_s, u"0"_s, u"--journal"_s, journalPath()} << m_arguments);
    if (!m_process.waitForStarted(5000)) {
        *error = u"cannot start %1: %2"_s.arg(binary, m_process.errorString());
        return false;
    }
    static const QRegularExpression listening(u"listening on [^\\n]*:(\\d+)\\n"_s);
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const auto match = listening.match(QString::fromUtf8(readAll(outputPath())));
        if (match.hasMatch()) {
            m_port = quint16(match.captured(1).toUInt());
            return true;
        }
        if (m_process.waitForFinished(20)) {
            *error = u"simulator ended at start: "_s
                + QString::fromUtf8(readAll(m_dir.filePath(u"stderr.log"_s)));
            return false;
        }
    }
    *error = u"simulator did not report its port"_s;
    return false;
}

void SimulatorProcess::stop()
{
    m_control.abort();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QList<QJsonObject> SimulatorProcess::journal() const
{
    QList<QJsonObject> entries;
    for (const QByteArray &line : readAll(journalPath()).split('\n')) {
        if (!line.trimmed().isEmpty())
            entries << QJsonDocument::fromJson(line).object();
    }
    return entries;
}

QStringList SimulatorProcess::operations() const
{
    QStringList ops;
    for (const QByteArray &line : readAll(outputPath()).split('\n')) {
        if (!line.startsWith("<< "))
            continue;
        const QString op = QJsonDocument::fromJson(line.mid(line.indexOf('{')))
                               .object()
                               .value(u"op"_s)
                               .toString();
        if (op != u"SimulatorFault"_s)
            ops << op;
    }
    return ops;
}

void SimulatorProcess::setFault(const QString &mode, QJsonObject arguments)
{
    if (m_control.state() != QAbstractSocket::ConnectedState) {
        m_control.abort();
        m_control.connectToHost(QHostAddress::LocalHost, m_port);
        ASSERT_TRUE(m_control.waitForConnected(5000))
            << "control connection failed: " << m_control.errorString().toStdString();
    }
    arguments.insert(u"mode"_s, mode);
    const QJsonObject request {
        {u"id"_s, 1}, {u"op"_s, u"SimulatorFault"_s}, {u"args"_s, arguments}};
    m_control.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    const QDeadlineTimer deadline(5000);
    while (!m_control.canReadLine() && m_control.waitForReadyRead(int(deadline.remainingTime())))
        ;
    const QJsonObject answer = QJsonDocument::fromJson(m_control.readLine()).object();
    ASSERT_TRUE(answer.value(u"Basarili"_s).toBool())
        << "simulator refused fault mode " << mode.toStdString();
}
