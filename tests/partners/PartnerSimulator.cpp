#include "PartnerSimulator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

bool openssl(const QString &folder, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(u"openssl"_s, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *error = u"openssl %1 failed: %2"_s.arg(
            arguments.join(u' '), QString::fromUtf8(process.readAllStandardError()));
        return false;
    }
    return true;
}

} // namespace

PartnerSimulator::PartnerSimulator() = default;

PartnerSimulator::~PartnerSimulator()
{
    stop();
}

QString PartnerSimulator::binaryPath()
{
    return QFileInfo(
        QCoreApplication::applicationDirPath() + u"/../tools/partner-sim/partner-sim"_s)
        .absoluteFilePath();
}

bool PartnerSimulator::makeCertificates(QString *error)
{
    const QString folder = m_dir.path();
    if (!writeAll(m_dir.filePath(u"server.ext"_s),
            "subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n"
            "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n")) {
        *error = u"cannot write the certificate extensions"_s;
        return false;
    }
    return openssl(folder,
               {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s,
                   u"ca.key"_s, u"-out"_s, u"ca.pem"_s, u"-days"_s, u"2"_s, u"-subj"_s,
                   u"/CN=Nesk Test CA"_s},
               error)
        && openssl(folder,
            {u"req"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, u"server.key"_s,
                u"-out"_s, u"server.csr"_s, u"-subj"_s, u"/CN=localhost"_s},
            error)
        && openssl(folder,
            {u"x509"_s, u"-req"_s, u"-in"_s, u"server.csr"_s, u"-CA"_s, u"ca.pem"_s, u"-CAkey"_s,
                u"ca.key"_s, u"-CAcreateserial"_s, u"-out"_s, u"server.pem"_s, u"-days"_s, u"2"_s,
                u"-extfile"_s, u"server.ext"_s},
            error);
}

bool PartnerSimulator::start(QString *error)
{
    const QString binary = binaryPath();
    if (!QFileInfo(binary).isExecutable()) {
        *error = u"partner simulator not found at %1; build the target partner-sim together "
                 "with the tests"_s.arg(binary);
        return false;
    }
    if (!makeCertificates(error))
        return false;
    setScript({});
    m_process.setStandardOutputFile(outputPath());
    m_process.setStandardErrorFile(m_dir.filePath(u"stderr.log"_s));
    m_process.start(binary,
        {u"--script"_s, scriptPath(), u"--journal"_s, journalPath(), u"--http-port"_s, u"0"_s,
            u"--https-port"_s, u"0"_s, u"--cert"_s, m_dir.filePath(u"server.pem"_s), u"--key"_s,
            m_dir.filePath(u"server.key"_s)});
    if (!m_process.waitForStarted(5000)) {
        *error = u"cannot start %1: %2"_s.arg(binary, m_process.errorString());
        return false;
    }
    static const QRegularExpression http(
        u"^http listening on [^\\n]*:(\\d+)$"_s, QRegularExpression::MultilineOption);
    static const QRegularExpression https(
        u"^https listening on [^\\n]*:(\\d+)$"_s, QRegularExpression::MultilineOption);
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QString output = QString::fromUtf8(readAll(outputPath()));
        if (output.contains(u"ready\n"_s)) {
            m_httpPort = quint16(http.match(output).captured(1).toUInt());
            m_httpsPort = quint16(https.match(output).captured(1).toUInt());
            return true;
        }
        if (m_process.waitForFinished(20)) {
            *error = u"simulator ended at start: "_s
                + QString::fromUtf8(readAll(m_dir.filePath(u"stderr.log"_s)));
            return false;
        }
    }
    *error = u"simulator did not report its ports"_s;
    return false;
}

void PartnerSimulator::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString PartnerSimulator::httpBase() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_httpPort);
}

QString PartnerSimulator::httpsBase() const
{
    return u"https://localhost:%1"_s.arg(m_httpsPort);
}

QString PartnerSimulator::httpsByIpBase() const
{
    return u"https://127.0.0.1:%1"_s.arg(m_httpsPort);
}

void PartnerSimulator::setScript(const QJsonObject &script)
{
    writeAll(scriptPath(), QJsonDocument(script).toJson());
}

QList<QJsonObject> PartnerSimulator::journal() const
{
    QList<QJsonObject> entries;
    for (const QByteArray &line : readAll(journalPath()).split('\n')) {
        if (!line.trimmed().isEmpty())
            entries << QJsonDocument::fromJson(line).object();
    }
    return entries;
}

void PartnerSimulator::clearJournal()
{
    // The simulator appends, so a truncated file simply grows again from the start.
    QFile(journalPath()).resize(0);
}
